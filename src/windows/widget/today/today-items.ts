import type { AgendaItem } from "../../../shared/model";
import type { WidgetSize } from "../../../shared/widgets";

/** How many of the day's items each size lists. */
export const todayItemsShown: Readonly<Record<WidgetSize, number>> = { compact: 2, medium: 4, expanded: 7 };

/**
 * What is left of the day, in the server's order: all-day items, items that have
 * not ended before `now`, and every task (the agenda holds no done tasks, so a
 * task whose time passed is still to do today).
 */
export function remainingToday(items: readonly AgendaItem[], now: Date): AgendaItem[] {
  const t = now.getTime();
  return items.filter(
    (item) => item.kind === "task" || item.allDay || Date.parse(item.endsAt ?? item.at) >= t,
  );
}
