// The shell of a signed-in user: sidebar, top bar, the current view, the
// shortcuts, the command palette and the hub's requests to show something.

import { type MutableRefObject, useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { ApiClient } from "../../../shared/api";
import type { HubState } from "../../../shared/hub-rpc";
import type { KvStore } from "../../../shared/platform/kv-store";
import { ErrorBoundary, useNow } from "../../../shared/setup";
import {
  ActionBar,
  ActionProvider,
  type MainHub,
  type Navigation,
  NavigationContext,
  type ViewInputs,
} from "../context";
import { BellSlot } from "./bell-slot";
import { BreakdownPanel } from "./BreakdownPanel";
import { CommandPalette } from "./CommandPalette";
import { nextRegionEntry, regionStep, useFocusKeeper, viewHeading } from "../focus";
import { SkipLink } from "./SkipLink";
import { useDebounced } from "../../../shared/ui";
import { breakdownArrived, type RequestMemory, requestStep } from "./main-request";
import { viewRegistry } from "./registry";
import { Sidebar } from "./Sidebar";
import { shortcutOf } from "./shortcuts";
import { TopBar } from "./TopBar";
import { type ViewId, isViewId, mapLegacyTab } from "./views";

export const mainTabKey = "mainTab";
export const minuteMs = 60_000;
export const reloadDebounceMs = 250;

interface MainShellProps {
  hub: MainHub;
  state: HubState;
  api: ApiClient | null;
  kv: KvStore;
  /** What was handled of the hub's requests; lives as long as the page. */
  requests: MutableRefObject<RequestMemory>;
}

export function MainShell({ hub, state, api, kv, requests }: MainShellProps) {
  const [view, setView] = useState<ViewId>(() => mapLegacyTab(kv.get(mainTabKey)));
  const [localChanges, setLocalChanges] = useState(0);
  // Questions for the coach, sent one after the other, the first when the coach is free.
  const [coachQueue, setCoachQueue] = useState<readonly string[]>([]);
  const [planSeq, setPlanSeq] = useState(() => requests.current.plans);
  const [paletteOpen, setPaletteOpen] = useState(false);
  const now = useNow(minuteMs);
  const reloadKey = useDebounced(state.live.changes + localChanges, reloadDebounceMs);
  const changed = useCallback(() => setLocalChanges((n) => n + 1), []);
  const viewArea = useRef<HTMLElement>(null);
  useFocusKeeper(viewArea);

  const navigation = useMemo<Navigation>(() => {
    const go = (next: ViewId) => {
      // Only the window's own places: anything else leaves the view as it is.
      if (!isViewId(next)) return;
      setView(next);
      kv.set(mainTabKey, next);
    };
    return {
      go,
      askCoach: (text: string) => {
        setCoachQueue((queue) => [...queue, text]);
        go("coach");
      },
    };
  }, [kv]);

  const request = state.mainRequest;
  // biome-ignore lint/correctness/useExhaustiveDependencies: a request is handled when its number moves
  useEffect(() => {
    const memory = requests.current;
    const step = requestStep(request, memory.last);
    if (!step) return;
    memory.last = step.handled;
    setPaletteOpen(false);
    if (step.kind === "ask") navigation.askCoach(step.text);
    else if (step.view) navigation.go(step.view);
    if (step.plan) {
      memory.plans += 1;
      setPlanSeq(memory.plans);
    }
  }, [request?.run, request?.seq]);

  const breakdown = state.breakdownRequest;
  const breakdownTask = breakdown?.taskId ?? null;
  // A new break-down request (another task) brings the tasks view, without storing it.
  // biome-ignore lint/correctness/useExhaustiveDependencies: the page's memory is a ref
  useEffect(() => {
    const arrived = breakdownArrived(breakdownTask, requests.current.breakdownTask);
    requests.current.breakdownTask = breakdownTask;
    if (arrived) setView("tasks");
  }, [breakdownTask]);

  // Another view, not chosen in the sidebar: its heading takes the focus, unless the view took it itself.
  const firstView = useRef(true);
  // biome-ignore lint/correctness/useExhaustiveDependencies: a new view moves the focus
  useEffect(() => {
    if (firstView.current) {
      firstView.current = false;
      return;
    }
    const active = document.activeElement;
    if (active?.closest(".sidebar, main.view, [role=dialog]")) return;
    viewHeading(viewArea.current)?.focus();
  }, [view]);

  useEffect(() => {
    if (paletteOpen) return;
    const onKey = (event: KeyboardEvent) => {
      const step = regionStep(event);
      if (!step) return;
      const entry = nextRegionEntry(document, document.activeElement, step === "backwards");
      if (!entry) return;
      event.preventDefault();
      entry.focus();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [paletteOpen]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const shortcut = shortcutOf(event);
      if (!shortcut) return;
      event.preventDefault();
      if (shortcut.kind === "palette") setPaletteOpen(true);
      else navigation.go(shortcut.view);
    };
    // Capturing, so that a field that handles its own keys still lets the shortcuts through.
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [navigation]);

  const closeBreakdown = useCallback(() => {
    hub.setBreakdownRequest(null).catch(() => undefined);
  }, [hub]);

  // The first question went out: the next one waits its turn.
  const nextCoachMessage = useCallback(() => setCoachQueue((queue) => queue.slice(1)), []);
  const inputs: ViewInputs = {
    api,
    hub,
    state,
    kv,
    now,
    reloadKey,
    planSeq,
    onChanged: changed,
    coachMessage: coachQueue[0] ?? null,
    onCoachMessageSent: nextCoachMessage,
  };
  const View = viewRegistry[view];

  const fill = view === "coach" && !breakdown;
  const closePalette = useCallback(() => setPaletteOpen(false), []);
  return (
    <ActionProvider api={api} snoozeShortMin={state.snoozeShortMin} onChanged={changed} placesBar>
      <NavigationContext.Provider value={navigation}>
        <div className="main-shell">
          {/* While the palette is open, it alone takes the keyboard and the pointer. */}
          <SkipLink view={viewArea} inert={paletteOpen} />
          {/* Each part of the frame fails alone, as a view does: the rest of the window keeps working. */}
          <ErrorBoundary name="the sidebar" className="sidebar">
            <Sidebar current={view} onGo={navigation.go} inert={paletteOpen} />
          </ErrorBoundary>
          <div className="main-column" inert={paletteOpen}>
            <TopBar
              onOpenPalette={() => setPaletteOpen(true)}
              bell={
                <ErrorBoundary name="the notification bell" className="inline">
                  <BellSlot api={api} now={now} reloadKey={reloadKey} />
                </ErrorBoundary>
              }
              live={state.live}
            />
            <main ref={viewArea} id="view" className={fill ? "view view-fill" : "view"} data-focus-region="">
              {breakdown ? (
                <ErrorBoundary key={breakdown.taskId} name="the break-down panel">
                  <BreakdownPanel api={api} request={breakdown} onClose={closeBreakdown} />
                </ErrorBoundary>
              ) : null}
              {/* A view that fails to render fails alone: the sidebar, top bar and undo bar stay. */}
              <ErrorBoundary key={view} name={`the ${view} view`}>
                <View {...inputs} />
              </ErrorBoundary>
            </main>
            <ErrorBoundary name="the undo bar" className="inline">
              <ActionBar />
            </ErrorBoundary>
          </div>
          {paletteOpen ? <CommandPalette hub={hub} onClose={closePalette} /> : null}
        </div>
      </NavigationContext.Provider>
    </ActionProvider>
  );
}
