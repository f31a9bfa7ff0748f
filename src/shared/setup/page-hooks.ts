import { useEffect, useLayoutEffect, useRef, useState } from "react";
import {
  applyAppearance,
  clock as sharedClock,
  defaultAppearance,
  type AppearancePrefs,
  type Clock,
} from "../theme";
import { currentLocale, isLocale, switchLocale, type Locale } from "../strings";

/** The part of the hub state that every page follows. */
export interface PageLookState {
  readonly locale?: unknown;
  readonly appearance?: AppearancePrefs | null;
}

/** The current time, read again from the clock every `intervalMs`. */
export function useNow(intervalMs = 1000, clock: Clock = sharedClock): Date {
  const [now, setNow] = useState(() => clock.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(clock.now()), intervalMs);
    return () => clearInterval(timer);
  }, [intervalMs, clock]);
  return now;
}

/**
 * The page's locale: the hub's when it has sent one, else the page's current
 * one. It is switched during render, before the caller reads any text.
 */
export function usePageLocale(state: PageLookState | null | undefined): Locale {
  const locale = isLocale(state?.locale) ? state.locale : currentLocale();
  switchLocale(locale);
  return locale;
}

/** The hub's appearance (the defaults until the first hub state), applied to the page root. */
export function usePageAppearance(state: PageLookState | null | undefined): AppearancePrefs {
  const prefs = state?.appearance ?? defaultAppearance;
  const applied = useRef<AppearancePrefs | null>(null);
  // Before paint, so a page never flashes in the other theme.
  useLayoutEffect(() => {
    const last = applied.current;
    if (last && last.theme === prefs.theme && last.motion === prefs.motion) return;
    applyAppearance(prefs);
    applied.current = prefs;
  });
  return prefs;
}
