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

interface ActionProviderProps {
  api: ApiClient | null;
  snoozeShortMin: number;
  /** After every successful change and undo: the lists reload. */
  onChanged(): void;
  children?: ReactNode;
}

export function ActionProvider({ api, snoozeShortMin, onChanged, children }: ActionProviderProps) {
  const [slot, setSlot] = useState<ActionSlot>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  // Changes that finish after a re-render use the client and callback of that moment.
  const latest = useRef({ api, onChanged });
  latest.current = { api, onChanged };

  // The newest entry always wins: its own timer replaces the running one.
  const show = useCallback((next: NonNullable<ActionSlot>, ms: number) => {
    if (timer.current !== null) clearTimeout(timer.current);
    setSlot(next);
    timer.current = setTimeout(() => {
      timer.current = null;
      setSlot(null);
    }, ms);
  }, []);

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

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
      } catch {
        undone = false;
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
  return (
    <ActionContext.Provider value={value}>
      {children}
      <UndoBar slot={slot} undoing={undoing} onUndo={undo} />
    </ActionContext.Provider>
  );
}

/** The bar at the foot of the window: undo after a change, or a short notice. */
export function UndoBar({ slot, undoing, onUndo }: { slot: ActionSlot; undoing: boolean; onUndo(): void }) {
  // The region stays in the page so that assistive technology hears what appears in it.
  return (
    <div className={slot ? "undo-bar" : "undo-bar-empty"} role="status" aria-live="polite">
      {slot?.kind === "undo" ? (
        <>
          <span>{strings.undoQuestion}</span>
          <button type="button" className="link" disabled={undoing} onClick={onUndo}>
            {strings.undo}
          </button>
        </>
      ) : slot?.kind === "notice" ? (
        <span>{slot.text}</span>
      ) : null}
    </div>
  );
}
