import type { EventOf, NowNext, ServerEvent } from "../model";
import { actionsFor, defaultAckActions, needsAlert, openReminderAlert } from "./alert";
import { withEntry, withNewestEntry, withoutEntry } from "./maps";
import { pruneResolved } from "./resolved";
import type { LiveAction, LiveState } from "./types";

/**
 * How many reminders' announced actions the state keeps. An entry normally goes with its
 * reminder's `reminder.resolved`; one the hub missed (it was offline then) would stay for
 * good and ride in every broadcast, so the oldest go first past this bound. A reminder whose
 * entry went offers the default actions.
 */
export const KNOWN_ACTIONS_LIMIT = 50;

/** The next live state; never changes its input. */
export function reduceLive(state: LiveState, action: LiveAction, now: Date): LiveState {
  const pruned: LiveState = { ...state, resolved: pruneResolved(state.resolved, now) };
  switch (action.kind) {
    case "connected":
      // Changes made while the socket was closed were never announced: count
      // one, so every view and widget loads again and shows the server's state.
      return {
        ...pruned,
        connected: true,
        downSince: null,
        awaitingGreeting: true,
        changes: pruned.changes + 1,
      };
    case "disconnected":
      // An outage keeps the time of its first disconnection.
      return { ...pruned, connected: false, downSince: pruned.downSince ?? now.toISOString() };
    case "acked":
      return handled(pruned, action.reminderId, now);
    case "focusAnswered":
      return pruned.focusQuestion?.sessionId === action.sessionId
        ? { ...pruned, focusQuestion: null }
        : pruned;
    case "now":
      return applyNowNext(pruned, action.state, now, false);
    case "event":
      return reduceServerEvent(pruned, action.event, now);
  }
}

/** One server event; `state` is already pruned. */
export function reduceServerEvent(state: LiveState, event: ServerEvent, now: Date): LiveState {
  switch (event.type) {
    case "now_next.updated":
      return applyNowNext({ ...state, awaitingGreeting: false }, event.payload, now, state.awaitingGreeting);
    case "reminder.fired":
      return reminderFired(state, event.payload);
    case "reminder.escalated":
      return reminderEscalated(state, event.payload);
    case "reminder.resolved": {
      const { reminderId } = event.payload;
      return handled(
        { ...state, knownActions: withoutEntry(state.knownActions, reminderId) },
        reminderId,
        now,
      );
    }
    case "entity.changed":
      return { ...state, changes: state.changes + 1 };
    case "focus.ended":
      return { ...state, focusQuestion: { sessionId: event.payload.sessionId, title: event.payload.title } };
    case "focus.tick":
    case "system.notice":
      return { ...state };
  }
}

/**
 * Folds a summary in. Under the greeting rule (the first summary after a
 * connection opened) an alert the summary no longer backs is cleared; a
 * summary the hub fetched itself leaves the alert alone.
 */
export function applyNowNext(state: LiveState, summary: NowNext, now: Date, greeting: boolean): LiveState {
  const question = state.focusQuestion;
  const focusQuestion =
    summary.focus && question && question.sessionId !== summary.focus.sessionId ? null : question;
  const next: LiveState = { ...state, focusQuestion, nowNext: summary, syncedAt: now.toISOString() };
  const candidate = openReminderAlert(next);
  if (candidate && needsAlert(candidate.level, candidate.step)) {
    // The alert on show is not refreshed from the summary.
    if (next.alert?.reminderId !== candidate.reminderId) next.alert = candidate;
  } else if (greeting && next.alert && next.alert.reminderId !== candidate?.reminderId) {
    next.alert = null;
  }
  return next;
}

function reminderFired(
  state: LiveState,
  { reminder, actions }: EventOf<"reminder.fired">["payload"],
): LiveState {
  const announced = actions.length > 0 ? [...actions] : [...defaultAckActions];
  const next: LiveState = {
    ...state,
    // A reminder that fires again may alert again.
    resolved: withoutEntry(state.resolved, reminder.id),
    knownActions: withNewestEntry(state.knownActions, reminder.id, announced, KNOWN_ACTIONS_LIMIT),
  };
  const { id, message, level, step } = reminder;
  if (needsAlert(level, step)) {
    next.alert = { reminderId: id, message, level, step, actions: announced };
  } else if (level === "important") {
    next.pulse = state.pulse + 1;
  }
  return next;
}

function reminderEscalated(state: LiveState, payload: EventOf<"reminder.escalated">["payload"]): LiveState {
  const { level, step } = payload;
  const { id, message } = payload.reminder;
  const next: LiveState = { ...state, resolved: withoutEntry(state.resolved, id) };
  // Below the threshold an escalation neither sets nor clears the alert.
  if (needsAlert(level, step))
    next.alert = { reminderId: id, message, level, step, actions: actionsFor(state, id) };
  return next;
}

/** The reminder was dealt with: remembered as resolved, and its alert goes. */
function handled(state: LiveState, reminderId: string, now: Date): LiveState {
  return {
    ...state,
    resolved: withEntry(state.resolved, reminderId, now.getTime()),
    alert: state.alert?.reminderId === reminderId ? null : state.alert,
  };
}
