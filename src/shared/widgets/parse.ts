// Reading a stored or patched widget configuration: whatever comes in, the
// result holds the seven kinds with valid values.

import {
  type WidgetConfig,
  type WidgetsConfig,
  defaultWidgets,
  widgetKinds,
  widgetLayers,
  widgetSizes,
} from "./kinds";

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function oneOf<T extends string>(values: readonly T[], value: unknown, fallback: T): T {
  return values.includes(value as T) ? (value as T) : fallback;
}

function ownValue(record: Record<string, unknown>, key: string): unknown {
  return Object.hasOwn(record, key) ? record[key] : undefined;
}

/** Each field that fails its test takes the kind's default; other keys are dropped. */
function configOf(stored: unknown, fallback: Readonly<WidgetConfig>): WidgetConfig {
  const value = isRecord(stored) ? stored : {};
  const enabled = ownValue(value, "enabled");
  return {
    enabled: typeof enabled === "boolean" ? enabled : fallback.enabled,
    size: oneOf(widgetSizes, ownValue(value, "size"), fallback.size),
    layer: oneOf(widgetLayers, ownValue(value, "layer"), fallback.layer),
  };
}

/**
 * A complete configuration from stored text. Absent, empty or non-JSON text,
 * and JSON that is not an object (null, a list, a number), read as an empty
 * record: the defaults.
 */
export function parseWidgets(text: string | null | undefined): WidgetsConfig {
  let stored: unknown = null;
  if (text) {
    try {
      stored = JSON.parse(text);
    } catch {
      // Not JSON: the defaults stand.
    }
  }
  const record = isRecord(stored) ? stored : {};
  return Object.fromEntries(
    widgetKinds.map((kind) => [kind, configOf(ownValue(record, kind), defaultWidgets[kind])]),
  ) as WidgetsConfig;
}

/**
 * `current` with the patch's members replaced for each kind it names, then
 * normalised as a stored value would be. The patch comes from another window:
 * anything that is not an object changes nothing.
 */
export function mergeWidgets(current: WidgetsConfig, patch: unknown): WidgetsConfig {
  const changes = isRecord(patch) ? patch : {};
  const merged: Record<string, unknown> = {};
  for (const kind of widgetKinds) {
    const change = ownValue(changes, kind);
    merged[kind] = isRecord(change) ? { ...current[kind], ...change } : current[kind];
  }
  return parseWidgets(JSON.stringify(merged));
}
