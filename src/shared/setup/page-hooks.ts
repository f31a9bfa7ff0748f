import { useEffect, useLayoutEffect, useReducer, useRef, useState } from "react";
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

/**
 * The current time, read again from the clock every `intervalMs`; with null no timer runs, and
 * when one starts again the time is read at once, before the page is painted.
 */
export function useNow(intervalMs: number | null = 1000, clock: Clock = sharedClock): Date {
  const [now, setNow] = useState(() => clock.now());
  const stopped = useRef(false);
  useLayoutEffect(() => {
    if (intervalMs === null) {
      stopped.current = true;
      return;
    }
    if (stopped.current) {
      stopped.current = false;
      setNow(clock.now());
    }
    const timer = setInterval(() => setNow(clock.now()), intervalMs);
    return () => clearInterval(timer);
  }, [intervalMs, clock]);
  return now;
}

/** Renders again once the clock has passed `at` (milliseconds since the epoch); null waits for nothing. */
export function useRenderAfter(at: number | null, clock: Clock = sharedClock): void {
  const [, renderAgain] = useReducer((n: number) => n + 1, 0);
  useEffect(() => {
    if (at === null) return;
    const wait = at - clock.now().getTime();
    if (wait < 0) return;
    const timer = setTimeout(renderAgain, wait + 1);
    return () => clearTimeout(timer);
  }, [at, clock]);
}

/** Whether the page is shown: false while its window is hidden or minimised. */
export function usePageShown(): boolean {
  const [shown, setShown] = useState(() => document.visibilityState !== "hidden");
  useEffect(() => {
    const follow = () => setShown(document.visibilityState !== "hidden");
    document.addEventListener("visibilitychange", follow);
    follow();
    return () => document.removeEventListener("visibilitychange", follow);
  }, []);
  return shown;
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
