import { describe, expect, it } from "vitest";
import { parseRepeatRule } from "../repeat-rule";
import { en } from "./en";
import { he } from "./he";

const at = (date: string, time = "090000", zone = "Asia/Jerusalem") => `DTSTART;TZID=${zone}:${date}T${time}`;

// From the server's rule text to what a task row shows; null: no repeat tag.
describe("a repeat rule as shown", () => {
  it.each([
    ["daily", `${at("20250603")}\nRRULE:FREQ=DAILY`, "every day 09:00", "כל יום 09:00"],
    [
      "every 3 days",
      `${at("20250603")}\nRRULE:FREQ=DAILY;INTERVAL=3`,
      "every 3 days 09:00",
      "כל 3 ימים 09:00",
    ],
    [
      "every 2 weeks on Mon and Wed",
      `${at("20250603")}\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE`,
      "every 2 weeks on Mon and Wed 09:00",
      "כל שבועיים בשני ורביעי 09:00",
    ],
    [
      "weekly on the start's weekday (a Tuesday)",
      `${at("20250603")}\nRRULE:FREQ=WEEKLY`,
      "every Tue 09:00",
      "כל שלישי 09:00",
    ],
    [
      "weekly on three days",
      `${at("20250603")}\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR`,
      "every Mon, Wed and Fri 09:00",
      "כל שני, רביעי ושישי 09:00",
    ],
    [
      "every 3 weeks",
      `${at("20250603")}\nRRULE:FREQ=WEEKLY;INTERVAL=3;BYDAY=SU`,
      "every 3 weeks on Sun 09:00",
      "כל 3 שבועות בראשון 09:00",
    ],
    [
      "the last Friday",
      `${at("20250627", "180000")}\nRRULE:FREQ=MONTHLY;BYDAY=-1FR`,
      "every month on the last Fri 18:00",
      "כל חודש ביום שישי האחרון 18:00",
    ],
    [
      "the 2nd Monday",
      `${at("20250609")}\nRRULE:FREQ=MONTHLY;BYDAY=2MO`,
      "every month on the 2nd Mon 09:00",
      "כל חודש ביום שני ה-2 09:00",
    ],
    [
      "every 3 months on the 1st and 15th",
      `${at("20250601", "083000")}\nRRULE:FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=1,15`,
      "every 3 months on the 1st and 15th 08:30",
      "כל 3 חודשים ב-1, 15 08:30",
    ],
    [
      "monthly on the start day",
      `${at("20250622", "100000")}\nRRULE:FREQ=MONTHLY`,
      "every month on the 22nd 10:00",
      "כל חודש ב-22 10:00",
    ],
    // The start weekday is the calendar date's, whatever the zone: 1 June 2025 is a Sunday everywhere.
    [
      "weekly from a date in a zone far from UTC",
      `${at("20250601", "003000", "Pacific/Kiritimati")}\nRRULE:FREQ=WEEKLY`,
      "every Sun 00:30",
      "כל ראשון 00:30",
    ],
    [
      "count and end are not shown",
      `${at("20250603")}\nRRULE:FREQ=DAILY;COUNT=5;UNTIL=20251231T235959Z`,
      "every day 09:00",
      "כל יום 09:00",
    ],
    [
      "Windows line breaks",
      `${at("20250603")}\r\nRRULE:FREQ=WEEKLY;BYDAY=TH\r\n`,
      "every Thu 09:00",
      "כל חמישי 09:00",
    ],
    ["a start in month 13", `${at("20251303")}\nRRULE:FREQ=WEEKLY`, null, null],
    ["a start on 31 June", `${at("20250631")}\nRRULE:FREQ=MONTHLY`, null, null],
    ["a start on 29 February 2025", `${at("20250229")}\nRRULE:FREQ=WEEKLY`, null, null],
    ["a yearly rule", `${at("20250603")}\nRRULE:FREQ=YEARLY`, null, null],
  ])("%s", (_name, text, english, hebrew) => {
    const parsed = parseRepeatRule(text);
    expect(parsed && en.repeatText(parsed)).toBe(english);
    expect(parsed && he.repeatText(parsed)).toBe(hebrew);
  });
});
