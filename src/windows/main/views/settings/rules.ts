// The settings view's pure rules: the stored section, the number and phone
// fields, the messenger code's life and the calendar's approval address.

import type { IssuedLinkCode } from "../../../../shared/api";
import { Phone } from "../../../../shared/model";
import type { FieldCommit } from "../../../../shared/ui";

export const settingsSections = [
  "general",
  "widgets",
  "appearance",
  "account",
  "telegram",
  "reminders",
  "calendar",
  "memory",
  "data",
  "about",
] as const;
export type SettingsSection = (typeof settingsSections)[number];

export const sectionIcons: Readonly<Record<SettingsSection, string>> = {
  general: "⚙️",
  widgets: "🧩",
  appearance: "🎨",
  account: "👤",
  telegram: "✈️",
  reminders: "🔔",
  calendar: "📅",
  memory: "🧠",
  data: "💾",
  about: "ℹ️",
};

export const settingsSectionKey = "settingsSection";

/** The stored section; anything else, or nothing, is the general one. */
export function readSection(stored: string | null): SettingsSection {
  return (settingsSections as readonly string[]).includes(stored ?? "")
    ? (stored as SettingsSection)
    : "general";
}

export const opacityMin = 40;
export const opacityMax = 100;
export const opacityStep = 5;

/** The hub's 0.4 .. 1 as the slider's whole percentage. */
export function opacityPercent(opacity: number): number {
  return Math.min(opacityMax, Math.max(opacityMin, Math.round(opacity * 100)));
}

/** A number field's text: a whole number within min .. max, sent only when it differs; else the stored number again. */
export function readSettingNumber(
  text: string,
  stored: number,
  min: number,
  max: number,
): FieldCommit<number> {
  const trimmed = text.trim();
  if (!/^[+-]?\d+$/.test(trimmed)) return { kind: "revert" };
  const value = Number(trimmed);
  if (!Number.isSafeInteger(value) || value < min || value > max) return { kind: "revert" };
  return value === stored ? { kind: "keep" } : { kind: "send", value };
}

/** A phone field's text without blanks and hyphens; empty is no number. A wrong number stays to be mended. */
export function readPhone(text: string, stored: string | null): FieldCommit<string | null> {
  const cleaned = text.replace(/[\s-]/g, "");
  const value = cleaned === "" ? null : cleaned;
  if (value !== null && !Phone.safeParse(value).success) return { kind: "invalid" };
  return value === stored ? { kind: "keep" } : { kind: "send", value };
}

/**
 * When a link code stops working, by this computer's clock: its life by the
 * server's own clock (`expiresAt` less the time of issue), counted from when it
 * arrived here, so a clock ahead of the server's or behind it neither cuts the
 * code short nor stretches it. Without a time of issue, `expiresAt` as it stands.
 */
export function codeExpiry(
  { expiresAt, issuedAt }: Pick<IssuedLinkCode, "expiresAt" | "issuedAt">,
  receivedAt: number,
): number {
  const expires = Date.parse(expiresAt);
  return issuedAt === null ? expires : receivedAt + (expires - issuedAt);
}

/** Whole minutes a code stays valid from now, at least 1 while it is alive; 0 once expired. */
export function minutesLeft(expiry: number, now: number): number {
  const ms = expiry - now;
  if (!(ms > 0)) return 0;
  return Math.max(1, Math.round(ms / 60_000));
}

/** Only web pages open from the calendar's approval address. */
export function isWebAddress(url: string): boolean {
  try {
    const { protocol } = new URL(url);
    return protocol === "http:" || protocol === "https:";
  } catch {
    return false;
  }
}
