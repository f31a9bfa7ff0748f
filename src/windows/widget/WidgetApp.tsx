import { type ReactNode, useEffect, useMemo } from "react";
import type { ApiClient } from "../../shared/api";
import type { HubState } from "../../shared/hub-rpc";
import type { NowMode } from "../../shared/model";
import { createKvStore, type KvStore } from "../../shared/platform/kv-store";
import {
  ErrorBoundary,
  useHubState,
  useNow,
  usePageAppearance,
  usePageLocale,
  usePageShown,
} from "../../shared/setup";
import { strings } from "../../shared/strings";
import { MascotContext, useApi } from "../../shared/ui";
import { type PixelSize, serverWidgetKinds, type WidgetKind } from "../../shared/widgets";
import { CheckinWidget } from "./checkin/CheckinWidget";
import { BrainDumpWidget, CaptureWidget } from "./capture/CaptureWidget";
import { FocusWidget } from "./focus/FocusWidget";
import { WidgetFrame } from "./frame/WidgetFrame";
import { NowNextWidget } from "./nownext/NowNextWidget";
import { ReminderWidget } from "./reminder/ReminderWidget";
import { TodayWidget } from "./today/TodayWidget";
import type { FramedWidgetProps, WidgetHub } from "./widget-props";
import { zoomFollower } from "./zoom";

/** What the page does to its own window. */
export interface WidgetWindow {
  /** Saves the window's position after it moved; gives the function that stops watching. */
  watchMoves(): () => void;
  zoom(scale: number, base: PixelSize): Promise<void>;
  /** How much of the whole window shows (the shell blends it where a compositing manager runs). */
  setOpacity(opacity: number): Promise<void>;
  startDragging(): Promise<void>;
}

export interface WidgetAppProps {
  kind: WidgetKind;
  hub: WidgetHub;
  window: WidgetWindow;
  /** The page's server client for the hub's `paired` flag (the UI kit's by default). */
  useClient?: (paired: boolean) => ApiClient | null;
  /** The pages' shared store (the origin's local storage by default). */
  kv?: KvStore;
}

const sharedKv = createKvStore();

const framed: Record<Exclude<WidgetKind, "nownext">, (props: FramedWidgetProps) => ReactNode> = {
  today: TodayWidget,
  focus: FocusWidget,
  capture: CaptureWidget,
  braindump: BrainDumpWidget,
  checkin: CheckinWidget,
  reminder: ReminderWidget,
};

/** The page of every widget window: the one kind it shows, live from the hub. */
export function WidgetApp({ kind, hub, window, useClient = useApi, kv = sharedKv }: WidgetAppProps) {
  const state = useHubState<HubState>(hub);
  const locale = usePageLocale(state);
  const appearance = usePageAppearance(state);
  // A kind that never calls the server makes no client, and so loads no schema.
  const api = useClient((state?.paired ?? false) && serverWidgetKinds.includes(kind));
  // The framed kinds follow the time each second while shown; the now/next strip keeps a clock of its own.
  const shown = usePageShown();
  const now = useNow(kind !== "nownext" && shown ? 1000 : null);
  // Kept across a locale change: the window's zoom outlives the widget it shows.
  const follow = useMemo(() => zoomFollower(window.zoom), [window]);

  useEffect(() => window.watchMoves(), [window]);
  // The window shows nothing until the first state: then it takes the chosen opacity, whole.
  const opacity = state?.opacity;
  useEffect(() => {
    if (opacity === undefined) return;
    window.setOpacity(opacity).catch((err: unknown) => console.error("widget opacity not set", err));
  }, [opacity, window]);
  // Read while rendering, in the page's locale.
  const title = strings.widgetNames[kind];
  useEffect(() => {
    document.title = title;
  }, [title]);

  if (!state) return null;
  // A new locale, or another sign-in (or none), starts the widget over: nothing
  // of the previous account's lists survives.
  const generation = `${locale}|${state.paired}|${state.serverUrl ?? ""}`;
  const size = state.widgets[kind].size;

  if (kind === "nownext") {
    return (
      <ErrorBoundary key={generation} name="the nownext widget">
        <NowNext
          state={state}
          hub={hub}
          onModeChange={(mode) => follow(mode, size)}
          startDragging={window.startDragging}
        />
      </ErrorBoundary>
    );
  }
  const Widget = framed[kind];
  return (
    <MascotContext.Provider value={appearance.mascot}>
      <WidgetFrame
        key={generation}
        kind={kind}
        size={size}
        openMain={hub.openMain}
        startDragging={window.startDragging}
      >
        {/* Inside the frame, so that a widget that fails to render can still be moved and opened. */}
        <ErrorBoundary name={`the ${kind} widget`}>
          <Widget api={api} state={state} size={size} now={now} hub={hub} kv={kv} />
        </ErrorBoundary>
      </WidgetFrame>
    </MascotContext.Provider>
  );
}

interface NowNextProps {
  state: HubState;
  hub: WidgetHub;
  onModeChange(mode: NowMode): void;
  startDragging(): Promise<void>;
}

function NowNext({ state, hub, onModeChange, startDragging }: NowNextProps) {
  const handlers = useMemo(
    () => ({
      onNowAction: hub.nowAction,
      onAck: hub.ack,
      onEndFocus: hub.endFocus,
      onBreakdown: async (taskId: string, title: string) => {
        await hub.setBreakdownRequest({ taskId, title });
        await hub.openMain({ view: "tasks" });
      },
      onOpenMain: () => hub.openMain({ view: "home" }),
    }),
    [hub],
  );
  return (
    <NowNextWidget
      paired={state.paired}
      live={state.live}
      snoozeShortMin={state.snoozeShortMin}
      size={state.widgets.nownext.size}
      {...handlers}
      onModeChange={onModeChange}
      startDragging={startDragging}
    />
  );
}
