import { describe, expect, it } from "vitest";
import { parseRepeatRule } from ".";

const start = "DTSTART;TZID=Asia/Jerusalem:20250603T090000";
const rule = (rrule: string, first = start) => `${first}\n${rrule}`;

describe("parseRepeatRule reads", () => {
  it("a full weekly rule", () => {
    expect(parseRepeatRule(rule("RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=10"))).toEqual({
      freq: "WEEKLY",
      interval: 2,
      byDay: [
        { day: 1, nth: null },
        { day: 3, nth: null },
      ],
      byMonthDay: [],
      until: null,
      count: 10,
      start: { date: "2025-06-03", time: "09:00", timeZone: "Asia/Jerusalem" },
    });
  });

  it.each([
    [
      "the last Friday of a monthly rule",
      rule("RRULE:FREQ=MONTHLY;BYDAY=-1FR"),
      { byDay: [{ day: 5, nth: -1 }] },
    ],
    ["month days", rule("RRULE:FREQ=MONTHLY;BYMONTHDAY=1,15,31"), { byMonthDay: [1, 15, 31] }],
    [
      "a start time without its seconds",
      rule("RRULE:FREQ=DAILY", "DTSTART;TZID=UTC:20250603T093045"),
      { start: { date: "2025-06-03", time: "09:30", timeZone: "UTC" } },
    ],
    [
      "an end as a UTC timestamp",
      rule("RRULE:FREQ=DAILY;UNTIL=20251231T235959Z"),
      { until: "2025-12-31T23:59:59.000Z" },
    ],
    ["the default interval", rule("RRULE:FREQ=DAILY"), { interval: 1, count: null, until: null }],
    [
      "a time zone with an offset sign",
      rule("RRULE:FREQ=DAILY", "DTSTART;TZID=Etc/GMT+2:20250603T090000"),
      { start: { date: "2025-06-03", time: "09:00", timeZone: "Etc/GMT+2" } },
    ],
    [
      "29 February of a leap year",
      rule("RRULE:FREQ=DAILY", "DTSTART;TZID=UTC:20240229T090000"),
      { start: { date: "2024-02-29", time: "09:00", timeZone: "UTC" } },
    ],
    [
      "blank lines and blanks around the two lines",
      `\n  ${start}  \n\n RRULE:FREQ=DAILY \n\n`,
      { freq: "DAILY" },
    ],
    ["CR LF line breaks", `${start}\r\nRRULE:FREQ=WEEKLY;BYDAY=TU\r\n`, { byDay: [{ day: 2, nth: null }] }],
  ])("%s", (_name, text, expected) => {
    expect(parseRepeatRule(text)).toMatchObject(expected);
  });
});

describe("parseRepeatRule refuses", () => {
  it.each([
    ["no text", null],
    ["one line", start],
    ["three lines", `${start}\nRRULE:FREQ=DAILY\nRRULE:FREQ=DAILY`],
    ["lines split by a lone CR", `${start}\rRRULE:FREQ=DAILY`],
    ["a yearly rule", rule("RRULE:FREQ=YEARLY")],
    ["no FREQ", rule("RRULE:INTERVAL=2")],
    ["an unknown key", rule("RRULE:FREQ=WEEKLY;WKST=MO")],
    ["a repeated key", rule("RRULE:FREQ=DAILY;FREQ=DAILY")],
    ["a part without =", rule("RRULE:FREQ=DAILY;COUNT")],
    ["a part with two =", rule("RRULE:FREQ=DAILY;COUNT=2=3")],
    ["an empty key", rule("RRULE:FREQ=DAILY;=3")],
    ["a trailing ;", rule("RRULE:FREQ=DAILY;")],
    ["lower-case keys", rule("RRULE:freq=DAILY")],
    ["INTERVAL=100", rule("RRULE:FREQ=DAILY;INTERVAL=100")],
    ["INTERVAL=0", rule("RRULE:FREQ=DAILY;INTERVAL=0")],
    ["INTERVAL=1.5", rule("RRULE:FREQ=DAILY;INTERVAL=1.5")],
    ["COUNT=1001", rule("RRULE:FREQ=DAILY;COUNT=1001")],
    ["an ordinal in a weekly rule", rule("RRULE:FREQ=WEEKLY;BYDAY=2MO")],
    ["ordinal 6", rule("RRULE:FREQ=MONTHLY;BYDAY=6MO")],
    ["an unknown weekday", rule("RRULE:FREQ=WEEKLY;BYDAY=XX")],
    ["month days in a weekly rule", rule("RRULE:FREQ=WEEKLY;BYMONTHDAY=15")],
    ["month day 32", rule("RRULE:FREQ=MONTHLY;BYMONTHDAY=32")],
    ["month day 0", rule("RRULE:FREQ=MONTHLY;BYMONTHDAY=0")],
    ["an end without Z", rule("RRULE:FREQ=DAILY;UNTIL=20250101T000000")],
    ["a start hour of 24", rule("RRULE:FREQ=DAILY", "DTSTART;TZID=UTC:20250603T240000")],
    ["a start minute of 60", rule("RRULE:FREQ=DAILY", "DTSTART;TZID=UTC:20250603T096000")],
    ["no time zone", rule("RRULE:FREQ=DAILY", "DTSTART:20250603T090000")],
    ["a time zone with a blank", rule("RRULE:FREQ=DAILY", "DTSTART;TZID=New York:20250603T090000")],
    // A date that does not exist would show as "undefined" or roll over into another date.
    ["start month 13", rule("RRULE:FREQ=MONTHLY", "DTSTART;TZID=UTC:20251301T090000")],
    ["start month 00", rule("RRULE:FREQ=MONTHLY", "DTSTART;TZID=UTC:20250001T090000")],
    ["start day 00", rule("RRULE:FREQ=MONTHLY", "DTSTART;TZID=UTC:20250600T090000")],
    ["31 April", rule("RRULE:FREQ=MONTHLY", "DTSTART;TZID=UTC:20250431T090000")],
    ["29 February of a common year", rule("RRULE:FREQ=DAILY", "DTSTART;TZID=UTC:20250229T090000")],
    ["29 February 1900", rule("RRULE:FREQ=DAILY", "DTSTART;TZID=UTC:19000229T090000")],
    ["an end in month 13", rule("RRULE:FREQ=DAILY;UNTIL=20251301T000000Z")],
    ["an end on 30 February", rule("RRULE:FREQ=DAILY;UNTIL=20260230T000000Z")],
    ["an end at hour 25", rule("RRULE:FREQ=DAILY;UNTIL=20251231T250000Z")],
  ])("%s", (_name, text) => {
    expect(parseRepeatRule(text)).toBeNull();
  });
});
