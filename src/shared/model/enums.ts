import "./zod-setup";
import { z } from "zod";
import { areas, focusPresets, locales } from "./vocabulary";

// Every enumeration in its stored order: choice lists show the values in this order, and
// `Schema.options` is that list.

export const CaptureChannel = z.enum(["telegram", "desktop", "mobile", "api", "import"]);
export const TaskStatus = z.enum(["inbox", "todo", "doing", "done", "snoozed", "dropped"]);
export const Area = z.enum(areas);
export const EnergyLevel = z.enum(["low", "medium", "high"]);
export const ActivationCost = z.enum(["low", "medium", "high"]);
export const ReminderLevel = z.enum(["normal", "important", "critical"]);
export const ReminderTargetType = z.enum(["task", "event", "free"]);
export const ReminderState = z.enum(["pending", "sent", "escalating", "acked", "expired", "cancelled"]);
export const CallMode = z.enum(["auto", "always", "never"]);
export const CallFromLevel = z.enum(["critical", "important", "off"]);
export const AckAction = z.enum(["done", "snooze", "on_my_way", "cancel"]);
export const SnoozePreset = z.enum(["short", "15m", "1h", "tonight", "tomorrow"]);
export const NoteSource = z.enum([
  "capture",
  "import_keep",
  "import_apple",
  "import_whatsapp",
  "import_file",
  "manual",
]);
export const FocusOutcome = z.enum(["done", "continue", "break", "interrupted"]);
export const MemoryCategory = z.enum(["preference", "routine", "health", "people", "work", "other"]);
export const Locale = z.enum(locales);
export const Plan = z.enum(["free", "paid"]);
export const DeviceKind = z.enum(["desktop", "telegram", "ios"]);
export const NowMode = z.enum(["normal", "approaching", "focus", "important", "critical", "offline"]);

export { focusPresets };

export type CaptureChannel = z.output<typeof CaptureChannel>;
export type TaskStatus = z.output<typeof TaskStatus>;
export type Area = z.output<typeof Area>;
export type EnergyLevel = z.output<typeof EnergyLevel>;
export type ActivationCost = z.output<typeof ActivationCost>;
export type ReminderLevel = z.output<typeof ReminderLevel>;
export type ReminderTargetType = z.output<typeof ReminderTargetType>;
export type ReminderState = z.output<typeof ReminderState>;
export type CallMode = z.output<typeof CallMode>;
export type CallFromLevel = z.output<typeof CallFromLevel>;
export type AckAction = z.output<typeof AckAction>;
export type SnoozePreset = z.output<typeof SnoozePreset>;
export type NoteSource = z.output<typeof NoteSource>;
export type FocusOutcome = z.output<typeof FocusOutcome>;
export type MemoryCategory = z.output<typeof MemoryCategory>;
export type Locale = z.output<typeof Locale>;
export type Plan = z.output<typeof Plan>;
export type DeviceKind = z.output<typeof DeviceKind>;
export type NowMode = z.output<typeof NowMode>;
