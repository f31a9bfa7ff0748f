import type { AckAction, NowNext, ReminderLevel, ServerEvent } from "../model";

/** The reminder the alert window shows. */
export interface LiveAlert {
  reminderId: string;
  message: string;
  level: ReminderLevel;
  step: number;
  /** Never empty; the first is the main button. */
  actions: AckAction[];
}

/** A focus session that ended and waits for its outcome. */
export interface FocusQuestion {
  sessionId: string;
  title: string | null;
}

/**
 * The hub's picture of the moment. It travels as JSON inside `hub:state`, so
 * maps are plain objects keyed by reminder id and times are ISO texts.
 */
export interface LiveState {
  nowNext: NowNext | null;
  /** When the last summary was folded in, by the hub's clock. */
  syncedAt: string | null;
  connected: boolean;
  /** The first disconnection of the current outage. */
  downSince: string | null;
  /** The next `now_next.updated` is the first since the connection opened. */
  awaitingGreeting: boolean;
  alert: LiveAlert | null;
  /** The actions `reminder.fired` announced, per reminder. */
  knownActions: Record<string, AckAction[]>;
  /** Reminders handled lately, with the epoch milliseconds of it. */
  resolved: Record<string, number>;
  /** Rises with every `important` reminder that fired below the alert threshold. */
  pulse: number;
  /** Rises with every `entity.changed`, and when the connection opens (what it missed). */
  changes: number;
  focusQuestion: FocusQuestion | null;
}

/** Everything that moves the live state; the hub builds each of them. */
export type LiveAction =
  | { kind: "connected" }
  | { kind: "disconnected" }
  | { kind: "acked"; reminderId: string }
  | { kind: "focusAnswered"; sessionId: string }
  | { kind: "now"; state: NowNext }
  | { kind: "event"; event: ServerEvent };
