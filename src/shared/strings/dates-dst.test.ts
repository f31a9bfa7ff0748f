import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { en } from "./en";
import { he } from "./he";

// Date texts follow the local calendar day, also on the days the clocks move
// (Israel: forward on Friday 28 March 2025 at 02:00, back on Sunday 26 October at 02:00).
let savedZone: string | undefined;
beforeAll(() => {
  savedZone = process.env.TZ;
  process.env.TZ = "Asia/Jerusalem";
});
afterAll(() => {
  if (savedZone === undefined) delete process.env.TZ;
  else process.env.TZ = savedZone;
});

describe("date texts across a change of the clocks", () => {
  it.each([
    // instant (UTC), local time it shows, English, Hebrew
    ["2025-03-27T21:59:00Z", "23:59", "on 27 Mar 23:59", "ב-27/03 23:59", /^Thursday,? 27 March$/, 4],
    ["2025-03-27T22:30:00Z", "00:30", "on 28 Mar 00:30", "ב-28/03 00:30", /^Friday,? 28 March$/, 5],
    ["2025-03-28T00:30:00Z", "03:30", "on 28 Mar 03:30", "ב-28/03 03:30", /^Friday,? 28 March$/, 5],
    ["2025-03-28T21:30:00Z", "00:30", "on 29 Mar 00:30", "ב-29/03 00:30", /^Saturday,? 29 March$/, 6],
    ["2025-10-25T21:30:00Z", "00:30", "on 26 Oct 00:30", "ב-26/10 00:30", /^Sunday,? 26 October$/, 0],
    ["2025-10-25T23:30:00Z", "01:30", "on 26 Oct 01:30", "ב-26/10 01:30", /^Sunday,? 26 October$/, 0],
    ["2025-10-26T21:59:00Z", "23:59", "on 26 Oct 23:59", "ב-26/10 23:59", /^Sunday,? 26 October$/, 0],
    ["2025-10-26T22:00:00Z", "00:00", "on 27 Oct 00:00", "ב-27/10 00:00", /^Monday,? 27 October$/, 1],
  ])("%s", (iso, time, english, hebrew, line, weekday) => {
    const date = new Date(iso);
    expect(`${String(date.getHours()).padStart(2, "0")}:${String(date.getMinutes()).padStart(2, "0")}`).toBe(
      time,
    );
    expect(en.onDate(date, time)).toBe(english);
    expect(he.onDate(date, time)).toBe(hebrew);
    expect(en.dateLine(date)).toMatch(line);
    expect(date.getDay()).toBe(weekday);
    expect(en.onDay(date.getDay(), time)).toBe(`on ${en.weekdays[weekday]} ${time}`);
    expect(he.onDay(date.getDay(), time)).toBe(`ביום ${he.weekdays[weekday]} ${time}`);
  });
});
