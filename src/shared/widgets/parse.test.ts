import { describe, expect, it } from "vitest";
import { type WidgetsConfig, defaultWidgets, mergeWidgets, parseWidgets, widgetKinds, widgetLabel } from ".";

const defaults = (): WidgetsConfig => structuredClone(defaultWidgets) as WidgetsConfig;
const withKind = (kind: keyof WidgetsConfig, config: WidgetsConfig[keyof WidgetsConfig]) => ({
  ...defaults(),
  [kind]: config,
});

describe("parseWidgets", () => {
  it.each<[string, string | null | undefined, WidgetsConfig]>([
    ["absent", null, defaults()],
    ["undefined", undefined, defaults()],
    ["empty", "", defaults()],
    ["not JSON", "{widgets", defaults()],
    ["JSON null", "null", defaults()],
    ["a list", '[{"enabled":true}]', defaults()],
    ["a number", "42", defaults()],
    ["a string", '"nownext"', defaults()],
    ["true", "true", defaults()],
    ["a kind that is not a record", '{"today":true,"focus":[1],"capture":"x"}', defaults()],
    [
      "a bad size keeps the good fields",
      '{"today":{"enabled":true,"size":"huge","layer":"top"}}',
      withKind("today", { enabled: true, size: "medium", layer: "top" }),
    ],
    ["fields of the wrong type", '{"nownext":{"enabled":"yes","size":2,"layer":null}}', defaults()],
    [
      "a kind missing takes its defaults; foreign keys and fields are dropped",
      '{"focus":{"enabled":true,"size":"expanded","layer":"top","opacity":0.5},"weather":{"enabled":true}}',
      withKind("focus", { enabled: true, size: "expanded", layer: "top" }),
    ],
    [
      "inherited names are not kinds or fields",
      '{"__proto__":{"enabled":false},"constructor":{}}',
      defaults(),
    ],
    [
      "a stored complete config",
      JSON.stringify(withKind("reminder", { enabled: true, size: "compact", layer: "desktop" })),
      withKind("reminder", { enabled: true, size: "compact", layer: "desktop" }),
    ],
  ])("%s", (_, text, expected) => {
    const parsed = parseWidgets(text);
    expect(parsed).toEqual(expected);
    expect(Object.keys(parsed)).toEqual([...widgetKinds]);
  });

  it("gives a fresh record each time", () => {
    const a = parseWidgets(null);
    a.nownext.enabled = false;
    expect(parseWidgets(null).nownext.enabled).toBe(true);
    expect(defaultWidgets.nownext.enabled).toBe(true);
  });
});

describe("mergeWidgets (the hub's setWidgets)", () => {
  const current = withKind("today", { enabled: true, size: "expanded", layer: "desktop" });
  it.each<[string, unknown, WidgetsConfig]>([
    [
      "one member of one kind",
      { today: { layer: "top" } },
      withKind("today", { enabled: true, size: "expanded", layer: "top" }),
    ],
    [
      "several kinds",
      { nownext: { enabled: false }, focus: { enabled: true, size: "compact" } },
      {
        ...current,
        nownext: { enabled: false, size: "medium", layer: "top" },
        focus: { enabled: true, size: "compact", layer: "desktop" },
      },
    ],
    ["an empty patch", {}, current],
    ["a kind that is not a WidgetKind", { weather: { enabled: true } }, current],
    ["a kind's patch that is not a record", { today: null, focus: 3 }, current],
    [
      "a value that fails its test takes the default, not the current value",
      { today: { size: "huge" } },
      withKind("today", { enabled: true, size: "medium", layer: "desktop" }),
    ],
    ["foreign members are dropped", { today: { colour: "red" } }, current],
    ["not a record at all", null, current],
    ["a list", [{ enabled: false }], current],
  ])("%s", (_, patch, expected) => {
    expect(mergeWidgets(current, patch)).toEqual(expected);
  });

  it("leaves the current configuration untouched", () => {
    const before = structuredClone(current);
    mergeWidgets(current, { today: { enabled: false } });
    expect(current).toEqual(before);
  });
});

describe("widgetLabel", () => {
  it.each([
    ["nownext", "widget"],
    ["today", "widget-today"],
    ["checkin", "widget-checkin"],
  ] as const)("%s is %s", (kind, label) => {
    expect(widgetLabel(kind)).toBe(label);
  });
});
