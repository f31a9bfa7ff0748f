import { describe, expect, it } from "vitest";
import type { AgendaItem, NowNext } from "../../../../shared/model";
import { agendaTasks, homeSuggestion, partOfDay, scheduleItems, upcomingReminders } from "./home";

const now = new Date(2026, 11, 16, 12, 0, 0);
const at = (minutes: number) => new Date(now.getTime() + minutes * 60_000).toISOString();

let n = 0;
function item(kind: AgendaItem["kind"], title: string, fields: Partial<AgendaItem> = {}): AgendaItem {
  n += 1;
  return {
    kind,
    id: `01J${String(n).padStart(23, "0")}`,
    title,
    at: at(0),
    timing: kind === "event" ? "starts" : kind === "reminder" ? "fires" : "scheduled",
    endsAt: null,
    allDay: false,
    rolledOver: false,
    importance: null,
    reminders: [],
    ...fields,
  };
}

const nowTask: NowNext = {
  now: {
    kind: "task",
    id: "01J00000000000000000000099",
    title: "Pay rent",
    startsAt: null,
    leaveAt: null,
    estimateMin: null,
  },
  next: null,
  focus: null,
} as NowNext;

describe("partOfDay", () => {
  it.each([
    [4, 59, "night"],
    [5, 0, "morning"],
    [11, 59, "morning"],
    [12, 0, "afternoon"],
    [16, 59, "afternoon"],
    [17, 0, "evening"],
    [21, 59, "evening"],
    [22, 0, "night"],
    [0, 0, "night"],
  ])("%i:%i is %s", (hour, minute, part) => {
    expect(partOfDay(new Date(2026, 11, 16, hour, minute))).toBe(part);
  });
});

describe("homeSuggestion", () => {
  const cases: [string, AgendaItem[] | null, NowNext | null, ReturnType<typeof homeSuggestion>][] = [
    [
      "an event 120 minutes ahead",
      [item("event", "Dentist", { at: at(120) })],
      null,
      { kind: "nextEvent", minutes: 120, title: "Dentist" },
    ],
    [
      "an event 121 minutes ahead, with a now task",
      [item("event", "Dentist", { at: at(121) })],
      nowTask,
      { kind: "now", title: "Pay rent" },
    ],
    [
      "a far first event hides a near later one",
      [item("event", "Far", { at: at(121) }), item("event", "Near", { at: at(30) })],
      null,
      { kind: "free" },
    ],
    [
      "an event 20 seconds ahead",
      [item("event", "Call", { at: new Date(now.getTime() + 20_000).toISOString() })],
      null,
      { kind: "nextEvent", minutes: 0, title: "Call" },
    ],
    ["an all-day event", [item("event", "Holiday", { at: at(30), allDay: true })], null, { kind: "free" }],
    [
      "a started event, then a coming one",
      [item("event", "Past", { at: at(-5) }), item("event", "Next", { at: at(45) })],
      null,
      { kind: "nextEvent", minutes: 45, title: "Next" },
    ],
    ["a task is no event", [item("task", "Task", { at: at(10) })], null, { kind: "free" }],
    // An agenda that is loading or could not load claims no free moment.
    ["no agenda loaded, a now task", null, nowTask, { kind: "now", title: "Pay rent" }],
    ["no agenda loaded, nothing on now", null, null, null],
  ];
  it.each(cases)("%s", (_name, items, nowNext, expected) => {
    expect(homeSuggestion(items, nowNext, now)).toEqual(expected);
  });
});

describe("card selection", () => {
  it("today's card takes the tasks in agenda order", () => {
    const items = [
      item("event", "E"),
      item("task", "A"),
      item("reminder", "R"),
      item("task", "B", { allDay: true }),
    ];
    expect(agendaTasks(items).map((i) => i.title)).toEqual(["A", "B"]);
  });

  it.each([
    [
      "started an hour ago, ends in ten minutes",
      item("event", "Meeting", { at: at(-60), endsAt: at(10) }),
      true,
    ],
    ["ended a minute ago", item("event", "Meeting", { at: at(-60), endsAt: at(-1) }), false],
    ["no end, started a minute ago", item("task", "Call", { at: at(-1) }), false],
    ["no end, starts now", item("task", "Call", { at: at(0) }), true],
    ["all day", item("event", "Holiday", { allDay: true, at: at(60) }), false],
  ])("the schedule card: an item %s is kept: %s", (_name, entry, kept) => {
    expect(scheduleItems([entry], now)).toHaveLength(kept ? 1 : 0);
  });

  it("the schedule card keeps at most four, in agenda order", () => {
    const items = ["1", "2", "3", "4", "5"].map((t, i) => item("event", t, { at: at(10 * (i + 1)) }));
    expect(scheduleItems(items, now).map((i) => i.title)).toEqual(["1", "2", "3", "4"]);
  });

  it("the reminders card: reminder items and every attached reminder, from now on, earliest first, four at most", () => {
    const task = item("task", "Pay rent", {
      reminders: [
        { id: "01J0000000000000000000R001", fireAt: at(30), level: "important", state: "pending" },
        { id: "01J0000000000000000000R002", fireAt: at(5), level: "normal", state: "acked" },
        { id: "01J0000000000000000000R003", fireAt: at(-5), level: "normal", state: "sent" },
      ],
    });
    const items = [
      item("reminder", "Water plants", { at: at(20) }),
      item("reminder", "Call mum", { at: at(90), importance: "critical" }),
      task,
      item("reminder", "Late", { at: at(200) }),
    ];
    expect(upcomingReminders(items, now).map((e) => [e.title, e.level])).toEqual([
      ["Pay rent", "normal"],
      ["Water plants", "normal"],
      ["Pay rent", "important"],
      ["Call mum", "critical"],
    ]);
  });
});
