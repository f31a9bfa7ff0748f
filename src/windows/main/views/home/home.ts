// What the home view's header and cards pick from today's agenda, the live
// summary and the lists. Nothing here reads the clock: callers pass `now`.
import type { AgendaItem, NowNext, ReminderLevel } from "../../../../shared/model";
import type { DayPart } from "../../../../shared/strings";

export const cardLimits = { today: 6, schedule: 4, reminders: 4, inbox: 3, notes: 3 } as const;
export const defaultFocusMin = 25;
/** How far ahead a timed event still makes the suggestion. */
export const suggestionWindowMin = 120;

/** The greeting's part of the day, from the local hour. */
export function partOfDay(now: Date): DayPart {
  const hour = now.getHours();
  if (hour >= 5 && hour <= 11) return "morning";
  if (hour >= 12 && hour <= 16) return "afternoon";
  if (hour >= 17 && hour <= 21) return "evening";
  return "night";
}

export type HomeSuggestion =
  { kind: "nextEvent"; minutes: number; title: string } | { kind: "now"; title: string } | { kind: "free" };

/**
 * The first future timed event when it is near; else what is on now; else a
 * free moment. A far first event hides any later one on purpose: the agenda is
 * in time order, so a later one lies further still. An agenda not loaded yet
 * (null: loading, or its load failed) claims no free moment: null unless
 * something is on now.
 */
export function homeSuggestion(
  items: readonly AgendaItem[] | null,
  nowNext: NowNext | null,
  now: Date,
): HomeSuggestion | null {
  const t = now.getTime();
  const event = items?.find((i) => i.kind === "event" && !i.allDay && Date.parse(i.at) > t);
  if (event) {
    const minutes = Math.round((Date.parse(event.at) - t) / 60_000);
    if (minutes <= suggestionWindowMin) return { kind: "nextEvent", minutes, title: event.title };
  }
  if (nowNext?.now) return { kind: "now", title: nowNext.now.title };
  return items === null ? null : { kind: "free" };
}

/** Today's tasks, in agenda order. */
export function agendaTasks(items: readonly AgendaItem[]): AgendaItem[] {
  return items.filter((i) => i.kind === "task");
}

/** Timed items not yet over (an item without an end is over once it starts), in agenda order. */
export function scheduleItems(
  items: readonly AgendaItem[],
  now: Date,
  limit: number = cardLimits.schedule,
): AgendaItem[] {
  const t = now.getTime();
  return items.filter((i) => !i.allDay && Date.parse(i.endsAt ?? i.at) >= t).slice(0, limit);
}

export interface UpcomingReminder {
  id: string;
  title: string;
  at: string;
  level: ReminderLevel;
}

/** Reminder items and every reminder attached to another item, from now on, earliest first. */
export function upcomingReminders(
  items: readonly AgendaItem[],
  now: Date,
  limit: number = cardLimits.reminders,
): UpcomingReminder[] {
  const entries: UpcomingReminder[] = [];
  for (const item of items) {
    if (item.kind === "reminder") {
      entries.push({ id: item.id, title: item.title, at: item.at, level: item.importance ?? "normal" });
      continue;
    }
    for (const r of item.reminders)
      entries.push({ id: r.id, title: item.title, at: r.fireAt, level: r.level });
  }
  const t = now.getTime();
  return entries
    .filter((e) => Date.parse(e.at) >= t)
    .sort((a, b) => Date.parse(a.at) - Date.parse(b.at))
    .slice(0, limit);
}
