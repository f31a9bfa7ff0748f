import type { RepeatRule } from "../repeat-rule";
import { englishShortWeekdays, hebrewWeekdays, joinList, joinListHebrew, ordinal } from "./grammar";

/** Weekday of the rule's start date as a calendar date (no time-zone shift). */
function startWeekday(rule: RepeatRule): number {
  const [year, month, day] = rule.start.date.split("-").map(Number) as [number, number, number];
  return new Date(Date.UTC(year, month - 1, day)).getUTCDay();
}

function startDay(rule: RepeatRule): number {
  return Number(rule.start.date.slice(8, 10));
}

function weeklyDays(rule: RepeatRule): number[] {
  return rule.byDay.length > 0 ? rule.byDay.map((d) => d.day) : [startWeekday(rule)];
}

export function englishRepeatText(rule: RepeatRule): string {
  const n = rule.interval;
  const t = rule.start.time;
  switch (rule.freq) {
    case "DAILY":
      return n === 1 ? `every day ${t}` : `every ${n} days ${t}`;
    case "WEEKLY": {
      const days = joinList(weeklyDays(rule).map((d) => englishShortWeekdays[d]!));
      return n === 1 ? `every ${days} ${t}` : `every ${n} weeks on ${days} ${t}`;
    }
    case "MONTHLY": {
      const every = n === 1 ? "every month" : `every ${n} months`;
      if (rule.byMonthDay.length > 0) return `${every} on the ${joinList(rule.byMonthDay.map(ordinal))} ${t}`;
      const first = rule.byDay[0];
      if (first) {
        const prefix = first.nth === -1 ? "last " : first.nth === null ? "" : `${ordinal(first.nth)} `;
        return `${every} on the ${prefix}${englishShortWeekdays[first.day]} ${t}`;
      }
      return `${every} on the ${ordinal(startDay(rule))} ${t}`;
    }
  }
}

export function hebrewRepeatText(rule: RepeatRule): string {
  const n = rule.interval;
  const t = rule.start.time;
  switch (rule.freq) {
    case "DAILY":
      return n === 1 ? `כל יום ${t}` : `כל ${n} ימים ${t}`;
    case "WEEKLY": {
      const days = joinListHebrew(weeklyDays(rule).map((d) => hebrewWeekdays[d]!));
      if (n === 1) return `כל ${days} ${t}`;
      if (n === 2) return `כל שבועיים ב${days} ${t}`;
      return `כל ${n} שבועות ב${days} ${t}`;
    }
    case "MONTHLY": {
      const every = n === 1 ? "כל חודש" : `כל ${n} חודשים`;
      if (rule.byMonthDay.length > 0) return `${every} ב-${rule.byMonthDay.join(", ")} ${t}`;
      const first = rule.byDay[0];
      if (first) {
        const suffix = first.nth === -1 ? " האחרון" : first.nth === null ? "" : ` ה-${first.nth}`;
        return `${every} ביום ${hebrewWeekdays[first.day]}${suffix} ${t}`;
      }
      return `${every} ב-${startDay(rule)} ${t}`;
    }
  }
}
