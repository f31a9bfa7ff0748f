// Text formatters shared by the widgets and the main window.

import type { NowItem, NowNext } from "../model";
import { focusPresets } from "../model/vocabulary";
import { type LineWithUserText, lineText, strings } from "../strings";

const timeFormats = new Map<string, Intl.DateTimeFormat>();

function timeFormat(timeZone: string | undefined): Intl.DateTimeFormat {
  const key = timeZone ?? "";
  let format = timeFormats.get(key);
  if (!format) {
    // en-GB in both UI languages: two-digit 24-hour time with Western digits.
    format = new Intl.DateTimeFormat("en-GB", {
      hour: "2-digit",
      minute: "2-digit",
      hourCycle: "h23",
      timeZone,
    });
    timeFormats.set(key, format);
  }
  return format;
}

/** "09:15": the instant's time of day, in `timeZone` or the machine's zone. Fails on a text that is not a time. */
export function formatTime(iso: string, timeZone?: string): string {
  return timeFormat(timeZone).format(new Date(iso));
}

/** "0:59", "12:05", "1:00:00": whole seconds, never negative. */
export function formatDuration(seconds: number): string {
  const t = Math.max(0, Math.floor(seconds));
  const h = Math.floor(t / 3600);
  const m = Math.floor((t % 3600) / 60);
  const s = String(t % 60).padStart(2, "0");
  return h > 0 ? `${h}:${String(m).padStart(2, "0")}:${s}` : `${m}:${s}`;
}

/** The chip beside the now line: a running focus, a leave time within 30 minutes, or time since the start. */
export interface FocusChip {
  kind: "focus" | "leave" | "elapsed";
  text: string;
}

const leaveWindowMs = 30 * 60_000;

/** The chip for the summary at `now`, or null when there is nothing to count. */
export function focusChip(nowNext: NowNext, now: Date): FocusChip | null {
  const t = now.getTime();
  if (nowNext.focus) {
    return { kind: "focus", text: formatDuration((Date.parse(nowNext.focus.plannedEndAt) - t) / 1000) };
  }
  for (const item of [nowNext.now, nowNext.next]) {
    if (!item?.leaveAt) continue;
    const ahead = Date.parse(item.leaveAt) - t;
    if (ahead > 0 && ahead <= leaveWindowMs)
      return { kind: "leave", text: strings.leaveIn(Math.ceil(ahead / 60_000)) };
  }
  const startsAt = nowNext.now?.startsAt;
  if (startsAt && Date.parse(startsAt) <= t) {
    return { kind: "elapsed", text: formatDuration((t - Date.parse(startsAt)) / 1000) };
  }
  return null;
}

/** Whether `focusChip` may count anything for the summary, now or later: only then does a clock tick. */
export function mayCount(nowNext: NowNext): boolean {
  return Boolean(nowNext.focus || nowNext.now?.leaveAt || nowNext.next?.leaveAt || nowNext.now?.startsAt);
}

/** One offered focus length; `estimate` marks the task's own estimate. */
export interface FocusChoice {
  minutes: number;
  estimate: boolean;
}

const longestEstimateOffered = 240;

/**
 * The focus presets, led by the task's estimate when it is a usable length of
 * its own (absent, 0 or less, over 240 minutes, or equal to a preset: the
 * presets alone, the equal one marked).
 */
export function focusChoices(estimate: number | null): FocusChoice[] {
  const presets = focusPresets.map((minutes) => ({ minutes, estimate: minutes === estimate }));
  if (
    estimate === null ||
    estimate <= 0 ||
    estimate > longestEstimateOffered ||
    presets.some((p) => p.estimate)
  ) {
    return presets;
  }
  return [{ minutes: estimate, estimate: true }, ...presets];
}

/** "Next: Standup 09:30 · Leave at 09:10", or null without an item. */
export function nextLine(item: NowItem | null, timeZone?: string): string | null {
  const parts = nextLineParts(item, timeZone);
  return parts && lineText(parts);
}

/** The next line with the item's title apart from the page's words around it. */
export function nextLineParts(item: NowItem | null, timeZone?: string): LineWithUserText | null {
  if (!item) return null;
  let after = "";
  if (item.startsAt) after += ` ${formatTime(item.startsAt, timeZone)}`;
  if (item.leaveAt && item.leaveAt !== item.startsAt)
    after += ` · ${strings.leaveAt(formatTime(item.leaveAt, timeZone))}`;
  return { before: `${strings.next} `, user: item.title, after };
}
