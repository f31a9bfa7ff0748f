export const themes = ["system", "light", "dark"] as const;
export type Theme = (typeof themes)[number];

export const motions = ["system", "reduce", "full"] as const;
export type Motion = (typeof motions)[number];

/** The user's appearance choice, stored as JSON under the key-value key `appearance`. */
export interface AppearancePrefs {
  readonly theme: Theme;
  readonly motion: Motion;
  readonly mascot: boolean;
}

export const defaultAppearance: AppearancePrefs = Object.freeze({
  theme: "system",
  motion: "system",
  mascot: true,
});

function oneOf<T extends string>(values: readonly T[], value: unknown, fallback: T): T {
  return values.includes(value as T) ? (value as T) : fallback;
}

/** Reads stored preferences field by field; absent, broken or foreign text gives the defaults. */
export function parseAppearance(text: string | null | undefined): AppearancePrefs {
  let stored: Record<string, unknown> = {};
  if (text) {
    try {
      const value: unknown = JSON.parse(text);
      if (typeof value === "object" && value !== null && !Array.isArray(value))
        stored = value as Record<string, unknown>;
    } catch {
      // Not JSON: the defaults stand.
    }
  }
  return {
    theme: oneOf(themes, stored.theme, defaultAppearance.theme),
    motion: oneOf(motions, stored.motion, defaultAppearance.motion),
    mascot: typeof stored.mascot === "boolean" ? stored.mascot : defaultAppearance.mascot,
  };
}

function pageRoot(): Element | undefined {
  return typeof document === "undefined" ? undefined : document.documentElement;
}

/**
 * Marks the element (the page root unless told otherwise) with `data-theme`
 * and `data-motion`; "system" removes the mark so the page follows the system.
 */
export function applyAppearance(
  prefs: AppearancePrefs,
  element: Element | null | undefined = pageRoot(),
): void {
  if (!element) return;
  mark(element, "data-theme", prefs.theme);
  mark(element, "data-motion", prefs.motion);
}

function mark(element: Element, attribute: string, value: string): void {
  if (value === "system") element.removeAttribute(attribute);
  else if (element.getAttribute(attribute) !== value) element.setAttribute(attribute, value);
}
