import { afterEach, describe, expect, it } from "vitest";
import { dictionaries, switchLocale } from "../strings";
import { describeCommand } from "./describe";
import { type ParsedCommand, commandMinutes, parseCommand, viewAliases } from "./parse";

const focus = (minutes: number | null): ParsedCommand => ({ kind: "focus", minutes });
const open = (view: string) => ({ kind: "open", view });
const ask = (text: string) => ({ kind: "ask", text });
const capture = (text: string) => ({ kind: "capture", text });
const stop: ParsedCommand = { kind: "stopFocus" };
const plan: ParsedCommand = { kind: "plan" };

describe("parseCommand", () => {
  it.each<[string, object]>([
    // normalising
    ["  buy   milk\t\ttomorrow  ", capture("buy milk tomorrow")],
    ["focus\u00a0 25", focus(25)],
    // slash commands
    ["/focus", focus(null)],
    ["/focus 45", focus(45)],
    ["/focus for about 30 or 40 minutes", focus(30)],
    ["/focus 300", focus(null)],
    ["/focus 99999999999999999999", focus(null)],
    ["/FOCUS 20", focus(20)],
    ["/פוקוס 20", focus(20)],
    ["/Plan", plan],
    ["/תכנון", plan],
    ["/ask", open("coach")],
    ["/ask what now", ask("what now")],
    ["/שאלה מה עכשיו", ask("מה עכשיו")],
    ["/Home", open("home")],
    ["/dump", open("braindump")],
    ["/chat", open("coach")],
    ["/הגדרות", open("settings")],
    ["/today extra words", open("today")],
    ["/unknown thing", capture("/unknown thing")],
    ["/unknown?", ask("/unknown?")],
    ["/constructor", capture("/constructor")],
    ["/", capture("/")],
    ["/ focus", capture("/ focus")],
    // English focus phrases
    ["focus", focus(null)],
    ["Focus 25", focus(25)],
    ["focus for 45 minutes", focus(45)],
    ["focus session 30 min", focus(30)],
    ["start a 25-minute focus session", focus(25)],
    ["Start an focus", focus(null)],
    ["25 min focus", focus(25)],
    ["25 focus", focus(25)],
    ["25--mins--focus", focus(25)],
    ["10 min focus for 20", focus(10)],
    ["focus 1", focus(1)],
    ["focus 240", focus(240)],
    ["focus 0", focus(null)],
    ["focus 241", focus(null)],
    ["focus 1000", capture("focus 1000")],
    ["focus25", capture("focus25")],
    ["focused work", capture("focused work")],
    // Hebrew focus phrases
    ["פוקוס", focus(null)],
    ["פוקוס 25", focus(25)],
    ["ריכוז של 40 דקות", focus(40)],
    ["להתחיל פוקוס 15 דק'", focus(15)],
    ["התחל ריכוז 15דק׳", focus(15)],
    ["25 דקות של פוקוס", focus(25)],
    ["להתחיל 25 דק' פוקוס", focus(25)],
    ["25 פוקוס", capture("25 פוקוס")],
    ["פוקוס 500", focus(null)],
    // stop phrases
    ["stop focus", stop],
    ["End the focus session", stop],
    ["stop focusing", capture("stop focusing")],
    ["לעצור את הפוקוס", stop],
    ["לסיים ריכוז", stop],
    ["עצור הפוקוס", stop],
    // plan phrases
    ["plan my day", plan],
    ["Help me plan my day", plan],
    ["plan my week", capture("plan my week")],
    ["לתכנן את היום", plan],
    ["תכנון יום", plan],
    ["עזרה בתכנון היום", plan],
    ["תעזור לי לתכנן את היום", plan],
    ["לעזור לי לתכנן יום", plan],
    // questions
    ["what's next", ask("what's next")],
    ["Why not", ask("Why not")],
    ["how", ask("how")],
    ["can you remind me", ask("can you remind me")],
    ["I dont know what to do", ask("I dont know what to do")],
    ["i don’t know", ask("i don’t know")],
    ["whatever", capture("whatever")],
    ["when_ready", capture("when_ready")],
    ["call mom?", ask("call mom?")],
    ["מה עכשיו", ask("מה עכשיו")],
    ["מה", ask("מה")],
    ["מהר לחנות", capture("מהר לחנות")],
    ["אני לא יודעת מה לעשות", ask("אני לא יודעת מה לעשות")],
    ["כדאי לישון?", ask("כדאי לישון?")],
    // mixed scripts and everything else
    ["focus של 25", capture("focus של 25")],
    ["פוקוס 25 minutes", capture("פוקוס 25 minutes")],
    ["call דנה tomorrow", capture("call דנה tomorrow")],
    ["להתקשר ל-Dana מחר", capture("להתקשר ל-Dana מחר")],
  ])("%j", (text, expected) => {
    expect(parseCommand(text)).toEqual(expected);
  });

  it("opens the view of every alias, whatever its letter case", () => {
    for (const [word, view] of Object.entries(viewAliases)) {
      expect(parseCommand(`/${word.toUpperCase()}`)).toEqual(open(view));
    }
  });
});

describe("commandMinutes", () => {
  it.each<[(number | null | undefined)[], number | null]>([
    [[], null],
    [[undefined, null], null],
    [[25], 25],
    [[undefined, 30], 30],
    [[10, 20], 10],
    [[0, 20], null],
    [[241], null],
    [[2.5], null],
    [[Number.NaN], null],
  ])("%j → %j", (numbers, minutes) => {
    expect(commandMinutes(...numbers)).toBe(minutes);
  });
});

describe("the texts the command line shows read back as what they describe", () => {
  afterEach(() => switchLocale("he"));

  it.each(["he", "en"] as const)("%s", (locale) => {
    switchLocale(locale);
    const described: ParsedCommand[] = [focus(25), focus(null), stop, plan];
    for (const command of described) expect(parseCommand(describeCommand(command))).toEqual(command);

    const examples = dictionaries[locale].commandExamples
      .replace(/^[^"]*/, "")
      .split(" · ")
      .map((example) => example.replace(/"/g, ""));
    expect(examples.map((example) => parseCommand(example).kind)).toEqual(["capture", "focus", "plan"]);
    expect(parseCommand(examples[1]!)).toEqual(focus(25));
  });
});
