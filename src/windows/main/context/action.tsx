// The one way a view changes the server: `performAction` runs the change, then
// offers undo in the bar at the foot of the window; a failure shows a short
// notice instead, saying why the change was not saved. Nothing is retried.

import {
  type ReactNode,
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useRef,
  useState,
} from "react";
import type { ApiClient } from "../../../shared/api";
import { notSavedText } from "../../../shared/hub-rpc";
import { strings } from "../../../shared/strings";
import { useLock } from "../../../shared/ui";

export const undoBarMs = 6000;
export const noticeMs = 2500;
export const defaultSnoozeShortMin = 15;

/** One server change; what it yields is not looked at. */
export type Change = (api: ApiClient) => Promise<unknown>;

export interface ActionContextValue {
  /** Runs the change; true when it succeeded. */
  performAction(change: Change): Promise<boolean>;
  /** Shows the text in the bar for a moment. */
  showNotice(text: string): void;
  /** Minutes of the short snooze. */
  snoozeShortMin: number;
}

export const ActionContext = createContext<ActionContextValue>({
  performAction: async () => false,
  showNotice: () => undefined,
  snoozeShortMin: defaultSnoozeShortMin,
});

export function useAction(): ActionContextValue {
  return useContext(ActionContext);
}

export type ActionSlot = { kind: "undo" } | { kind: "notice"; text: string } | null;

/** What the bar shows, numbered so that each entry is a new one for the focus rule. */
type ShownSlot = NonNullable<ActionSlot> & { seq: number };

interface ActionBarState {
  slot: ShownSlot | null;
  undoing: boolean;
  onUndo(): void;
  /** While true the bar stays; once let go it stays its full time again. */
  hold(held: boolean): void;
}

const ActionBarContext = createContext<ActionBarState | null>(null);

interface ActionProviderProps {
  api: ApiClient | null;
  snoozeShortMin: number;
  /** After every successful change and undo: the lists reload. */
  onChanged(): void;
  /** The owner shows `<ActionBar />` itself; otherwise the bar follows the children. */
  placesBar?: boolean;
  children?: ReactNode;
}

export function ActionProvider({
  api,
  snoozeShortMin,
  onChanged,
  placesBar = false,
  children,
}: ActionProviderProps) {
  const [slot, setSlot] = useState<ShownSlot | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const shown = useRef({ seq: 0, ms: 0, held: false, showing: false });
  // Changes that finish after a re-render use the client and callback of that moment.
  const latest = useRef({ api, onChanged });
  latest.current = { api, onChanged };

  const stopTimer = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  }, []);
  const startTimer = useCallback(() => {
    stopTimer();
    timer.current = setTimeout(() => {
      timer.current = null;
      shown.current.showing = false;
      setSlot(null);
    }, shown.current.ms);
  }, [stopTimer]);

  // The newest entry always wins: its own timer replaces the running one. While the
  // bar holds the focus or the pointer, it waits.
  const show = useCallback(
    (next: NonNullable<ActionSlot>, ms: number) => {
      const memory = shown.current;
      memory.seq += 1;
      memory.ms = ms;
      memory.showing = true;
      setSlot({ ...next, seq: memory.seq });
      if (memory.held) stopTimer();
      else startTimer();
    },
    [startTimer, stopTimer],
  );

  const hold = useCallback(
    (held: boolean) => {
      const memory = shown.current;
      if (memory.held === held) return;
      memory.held = held;
      if (held) stopTimer();
      else if (memory.showing) startTimer();
    },
    [startTimer, stopTimer],
  );

  useEffect(() => stopTimer, [stopTimer]);

  const showNotice = useCallback((text: string) => show({ kind: "notice", text }, noticeMs), [show]);

  const performAction = useCallback(
    async (change: Change) => {
      const client = latest.current.api;
      if (!client) return false;
      try {
        await change(client);
      } catch (err) {
        showNotice(notSavedText(err));
        return false;
      }
      show({ kind: "undo" }, undoBarMs);
      latest.current.onChanged();
      return true;
    },
    [show, showNotice],
  );

  // One undo at a time: a second press while one runs would revert an earlier, unrelated change.
  const { busy: undoing, run } = useLock();
  const undo = useCallback(async () => {
    const client = latest.current.api;
    if (!client) return;
    await run(async () => {
      let undone = false;
      try {
        undone = (await client.undo()).undone;
      } catch (err) {
        showNotice(notSavedText(err));
        return;
      }
      // "Undone" only when the server reverted something.
      if (!undone) {
        showNotice(strings.actionFailed);
        return;
      }
      showNotice(strings.undone);
      latest.current.onChanged();
    });
  }, [run, showNotice]);

  const value = useMemo(
    () => ({ performAction, showNotice, snoozeShortMin }),
    [performAction, showNotice, snoozeShortMin],
  );
  const bar = useMemo(() => ({ slot, undoing, onUndo: undo, hold }), [slot, undoing, undo, hold]);
  return (
    <ActionContext.Provider value={value}>
      <ActionBarContext.Provider value={bar}>
        {children}
        {placesBar ? null : <ActionBar />}
      </ActionBarContext.Provider>
    </ActionContext.Provider>
  );
}

/**
 * The bar under the view: undo after a change, or a short notice. It stays while
 * it has the focus or the pointer. The region is always in the page, so that
 * assistive technology hears what appears in it; F6 reaches it (a window region).
 */
export function ActionBar() {
  const state = useContext(ActionBarContext);
  const region = useRef<HTMLDivElement>(null);
  const [pointer, setPointer] = useState(false);
  const [focus, setFocus] = useState(false);
  const slot = state?.slot ?? null;
  const hold = state?.hold;

  useEffect(() => {
    const look = () => setFocus(!!region.current?.contains(document.activeElement));
    const later = () => setTimeout(look, 0);
    document.addEventListener("focusin", look);
    document.addEventListener("focusout", later);
    return () => {
      document.removeEventListener("focusin", look);
      document.removeEventListener("focusout", later);
    };
  }, []);
  // A new entry may have taken the focused button away without any focus event.
  // biome-ignore lint/correctness/useExhaustiveDependencies: looked at again with each entry
  useEffect(() => setFocus(!!region.current?.contains(document.activeElement)), [slot]);
  useEffect(() => hold?.(focus || pointer), [hold, focus, pointer]);

  if (!state) return null;
  return (
    <div
      ref={region}
      className={slot ? "undo-bar" : "undo-bar-empty"}
      role="status"
      aria-live="polite"
      data-focus-region=""
      onPointerEnter={() => setPointer(true)}
      onPointerLeave={() => setPointer(false)}
    >
      {slot?.kind === "undo" ? (
        <span key={slot.seq} className="undo-bar-content" data-focus-scope="">
          <span>{strings.undoQuestion}</span>
          <button type="button" className="link" disabled={state.undoing} onClick={state.onUndo}>
            {strings.undo}
          </button>
        </span>
      ) : slot?.kind === "notice" ? (
        <span key={slot.seq}>{slot.text}</span>
      ) : null}
    </div>
  );
}
