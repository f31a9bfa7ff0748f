// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import {
  currentLocale,
  detectLocale,
  isLocale,
  joinList,
  ordinal,
  snoozeChoices,
  strings,
  switchLocale,
} from ".";
import { en } from "./en";
import { he } from "./he";
import { joinListHebrew } from "./grammar";

afterEach(() => switchLocale("he"));

describe("detectLocale", () => {
  it.each([
    [undefined, "he"],
    [null, "he"],
    ["", "he"],
    ["   ", "he"],
    ["he", "he"],
    ["HE", "he"],
    ["he-IL", "he"], // what the web view reports under LANG=he_IL.UTF-8
    [" he-IL ", "he"],
    ["iw", "he"],
    ["iw-IL", "he"],
    ["he_IL", "en"], // an underscore continues the word
    ["hebrew", "en"],
    ["en-US", "en"], // also what it reports when the system locale is not installed
    ["en-GB", "en"],
    ["C", "en"], // under LANG=C.UTF-8
    ["fr", "en"],
  ])("%j gives %s", (tag, locale) => {
    expect(detectLocale(tag)).toBe(locale);
  });
});

describe("isLocale", () => {
  it.each([
    ["he", true],
    ["en", true],
    ["HE", false],
    ["fr", false],
    [null, false],
    [undefined, false],
    [1, false],
  ])("%j gives %s", (value, expected) => {
    expect(isLocale(value)).toBe(expected);
  });
});

describe("ordinal and list joining", () => {
  it.each([
    [1, "1st"],
    [2, "2nd"],
    [3, "3rd"],
    [4, "4th"],
    [11, "11th"],
    [12, "12th"],
    [13, "13th"],
    [21, "21st"],
    [22, "22nd"],
    [23, "23rd"],
    [111, "111th"],
    [-1, "-1st"],
  ])("ordinal(%i) is %s", (n, text) => {
    expect(ordinal(n)).toBe(text);
  });

  it.each([
    [[], "", ""],
    [["Mon"], "Mon", "שני"],
    [["Mon", "Wed"], "Mon and Wed", "שני ורביעי"],
    [["Mon", "Wed", "Fri"], "Mon, Wed and Fri", "שני, רביעי ושישי"],
  ])("%j joins as %j", (items, english, hebrew) => {
    expect(joinList(items)).toBe(english);
    const hebrewItems = items.map((d) => ({ Mon: "שני", Wed: "רביעי", Fri: "שישי" })[d]!);
    expect(joinListHebrew(hebrewItems)).toBe(hebrew);
  });
});

describe("switching the locale", () => {
  it("starts in Hebrew", () => {
    expect(currentLocale()).toBe("he");
    expect(strings.dir).toBe("rtl");
  });

  it("sets the page's language and direction and answers in the new language", () => {
    switchLocale("en");
    expect([document.documentElement.lang, document.documentElement.dir]).toEqual(["en", "ltr"]);
    expect(strings.btnDone).toBe("Done");
    switchLocale("he");
    expect([document.documentElement.lang, document.documentElement.dir]).toEqual(["he", "rtl"]);
    expect(strings.btnDone).toBe("בוצע");
  });

  it("leaves a text read before the switch in its old language", () => {
    const before = strings.cancel;
    const notifOpen = strings.notifOpen;
    switchLocale("en");
    expect(before).toBe("ביטול");
    expect(notifOpen(2)).toBe("2 תזכורות מחכות");
    expect(strings.notifOpen(2)).toBe("2 reminders waiting");
  });

  it("reads a key the dictionary lacks as absent", () => {
    expect((strings as unknown as Record<string, unknown>).noSuchKey).toBeUndefined();
    expect("noSuchKey" in strings).toBe(false);
    expect("btnDone" in strings).toBe(true);
    expect(Object.keys(strings)).toEqual(Object.keys(he));
  });
});

describe("text functions", () => {
  const at = new Date(2025, 5, 3, 9, 5); // Tuesday 3 June 2025, local time
  it.each<[string, (d: typeof en) => unknown, unknown, unknown]>([
    ["leaveAt", (d) => d.leaveAt("08:40"), "Leave at 08:40", "צא ב-08:40"],
    ["leaveIn", (d) => d.leaveIn(7), "Leave in 7 min", "צא בעוד 7 דק'"],
    ["snoozeLabel short", (d) => d.snoozeLabel("short", 20), "20 min", "20 דק'"],
    ["snoozeLabel 1h", (d) => d.snoozeLabel("1h", 20), "1 hour", "שעה"],
    ["snoozeLabel other", (d) => d.snoozeLabel("tonight", 20), "Tomorrow", "מחר"],
    ["focusMinutes", (d) => d.focusMinutes(25), "25 min", "25 דק'"],
    ["focusMinutes estimate", (d) => d.focusMinutes(25, true), "25 min (estimate)", "25 דק' (הערכה)"],
    ["focusEndQuestion", (d) => d.focusEndQuestion("Taxes"), "⏱ Time’s up: Taxes", "⏱ הזמן נגמר: Taxes"],
    ["focusEndQuestion untitled", (d) => d.focusEndQuestion(null), "⏱ Time’s up", "⏱ הזמן נגמר"],
    [
      "captureRefused",
      (d) => d.captureRefused("buy milk"),
      "The server refused a saved capture; it is kept on this computer: “buy milk”",
      "השרת דחה רישום ששמרנו; הוא נשאר במחשב הזה: „buy milk”",
    ],
    ["ack done", (d) => d.ack("done", 15), "✅ Done", "✅ בוצע"],
    ["ack snooze", (d) => d.ack("snooze", 15), "⏰ 15 min", "⏰ 15 דק'"],
    ["ack other", (d) => d.ack("skip", 15), undefined, undefined],
    ["activationChip", (d) => d.activationChip("medium"), "A bit hard to start", "קצת קשה להתחיל"],
    ["activationChip other", (d) => d.activationChip("extreme"), undefined, undefined],
    ["planEnergy", (d) => d.planEnergy("low"), "For low energy", "לפי אנרגיה נמוכה"],
    ["planEnergy other", (d) => d.planEnergy("none"), undefined, undefined],
    ["cmdFocus", (d) => d.cmdFocus(25), "Start a 25-minute focus", "להתחיל 25 דק' פוקוס"],
    ["cmdFocus plain", (d) => d.cmdFocus(null), "Start a focus session", "להתחיל פוקוס"],
    ["trayTooltip", (d) => d.trayTooltip("Call mum"), "Now: Call mum", "עכשיו: Call mum"],
    ["trayTooltip idle", (d) => d.trayTooltip(null), "Korvane", "Korvane"],
    ["notifOpen 0", (d) => d.notifOpen(0), "Reminders", "תזכורות"],
    ["notifOpen 1", (d) => d.notifOpen(1), "1 reminder waiting", "1 תזכורת מחכה"],
    ["notifOpen 2", (d) => d.notifOpen(2), "2 reminders waiting", "2 תזכורות מחכות"],
    ["inboxWaiting 1", (d) => d.inboxWaiting(1), "One item to sort", "פריט אחד למיון"],
    ["inboxWaiting 4", (d) => d.inboxWaiting(4), "4 items to sort", "4 פריטים למיון"],
    ["widgetLeftToday 0", (d) => d.widgetLeftToday(0), "Nothing left today ✓", "לא נשאר כלום היום ✓"],
    ["widgetLeftToday 3", (d) => d.widgetLeftToday(3), "3 left today", "נשארו 3 להיום"],
    ["widgetMoreToday 3", (d) => d.widgetMoreToday(3), "+ 3 more", "ועוד 3"],
    ["greeting", (d) => d.greeting("morning", "Dana"), "Good morning, Dana", "בוקר טוב, Dana"],
    ["greeting no name", (d) => d.greeting("morning", null), "Good morning", "בוקר טוב"],
    ["greeting empty name", (d) => d.greeting("morning", ""), "Good morning", "בוקר טוב"],
    ["focusPausedLine", (d) => d.focusPausedLine("Taxes", 12), "Taxes — 12 min left", "Taxes — נשארו 12 דק'"],
    ["focusPausedLine untitled", (d) => d.focusPausedLine(null, 12), "12 min left", "נשארו 12 דק'"],
    [
      "coachEasier",
      (d) => d.coachEasier("Taxes"),
      'How can I make "Taxes" easier to start? Give me a 2-minute first step.',
      'איך להקל על ההתחלה של "Taxes"? צעד ראשון של 2 דקות.',
    ],
    [
      "coachNextMove",
      (d) => d.coachNextMove("Forms"),
      'I’m stuck on "Forms". What’s the next move, small and clear?',
      'נתקעתי ב"Forms". מה הצעד הבא, קטן וברור?',
    ],
    [
      "suggestNextEvent",
      (d) => d.suggestNextEvent(10, "Standup"),
      "10 minutes until Standup.",
      "עוד 10 דק' — Standup.",
    ],
    ["onbStep", (d) => d.onbStep(2, 4), "Step 2 of 4", "שלב 2 מתוך 4"],
    [
      "reminderBell",
      (d) => d.reminderBell("Today 09:00", "Urgent"),
      "Reminder Today 09:00 · Urgent",
      "תזכורת Today 09:00 · Urgent",
    ],
    ["onDay", (d) => d.onDay(at.getDay(), "09:05"), "on Tuesday 09:05", "ביום שלישי 09:05"],
    ["onDate", (d) => d.onDate(at, "09:05"), "on 3 Jun 09:05", "ב-03/06 09:05"],
    ["callPhoneInvalid", (d) => d.callPhoneInvalid, "For example +972501234567", "למשל \u200E+972501234567"],
  ])("%s", (_name, read, english, hebrew) => {
    expect(read(en)).toBe(english);
    expect(read(he)).toBe(hebrew);
  });

  it("writes the date line by each locale's own rules", () => {
    expect(en.dateLine(new Date(2025, 5, 3, 12))).toMatch(/^Tuesday,? 3 June$/);
    expect(he.dateLine(new Date(2025, 5, 3, 12))).toMatch(/^יום שלישי,? 3 ביוני$/);
  });

  it("offers the snooze presets in order", () => {
    expect(snoozeChoices).toEqual(["short", "1h", "tomorrow"]);
  });

  it("takes the tagline and product name from the branding record", async () => {
    const { branding } = await import("../branding");
    expect([en.brandName, he.brandName]).toEqual([branding.name.en, branding.name.he]);
    expect([en.tagline, he.tagline]).toEqual([branding.tagline.en, branding.tagline.he]);
  });
});
