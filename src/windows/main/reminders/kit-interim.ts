// Until the shared list helpers and query hook land: the few this folder uses,
// written to the same contract so that switching is an import change.

import { useEffect, useRef, useState } from "react";
import type { ApiClient } from "../../../shared/api";
import type { Reminder } from "../../../shared/model";
import { formatTime } from "../../../shared/platform/format";
import { strings } from "../../../shared/strings";

const dayMs = 86_400_000;

function localMidnight(time: Date): number {
  return new Date(time.getFullYear(), time.getMonth(), time.getDate()).getTime();
}

export function relativeWhen(iso: string, now: Date): string {
  const time = new Date(iso);
  const clockText = formatTime(iso);
  const days = Math.round((localMidnight(time) - localMidnight(now)) / dayMs);
  if (days === 0) return `${strings.today} ${clockText}`;
  if (days === 1) return `${strings.tomorrow} ${clockText}`;
  if (days === -1) return `${strings.yesterday} ${clockText}`;
  if (days >= 2 && days <= 6) return strings.onDay(time.getDay(), clockText);
  return strings.onDate(time, clockText);
}

const two = (n: number) => String(n).padStart(2, "0");

export function toLocalInput(iso: string | null | undefined): string {
  if (!iso) return "";
  const t = new Date(iso);
  return `${t.getFullYear()}-${two(t.getMonth() + 1)}-${two(t.getDate())}T${two(t.getHours())}:${two(t.getMinutes())}`;
}

export function minutesUntil(target: Date, now: Date): number | null {
  const difference = target.getTime() - now.getTime();
  if (!Number.isFinite(difference) || difference <= 0) return null;
  const minutes = Math.ceil(difference / 60_000);
  return minutes <= 10080 ? minutes : null;
}

export function isWaitingReminder(reminder: Reminder): boolean {
  return reminder.state === "sent" || reminder.state === "escalating";
}

export function waitingReminders(reminders: readonly Reminder[]): Reminder[] {
  const rank = (r: Reminder) => (r.level === "critical" ? 0 : 1);
  return reminders
    .filter(isWaitingReminder)
    .sort((a, b) => rank(a) - rank(b) || Date.parse(b.fireAt) - Date.parse(a.fireAt));
}

export interface QueryState<T> {
  data?: T;
  loading: boolean;
  failed: boolean;
  reload(): void;
}

export function useQuery<T>(
  api: ApiClient | null,
  fetcher: (api: ApiClient) => Promise<T>,
  key: string | number,
): QueryState<T> {
  const [state, setState] = useState<{ data?: T; loading: boolean; failed: boolean }>({
    loading: true,
    failed: false,
  });
  const [counter, setCounter] = useState(0);
  const latestFetcher = useRef(fetcher);
  latestFetcher.current = fetcher;
  // biome-ignore lint/correctness/useExhaustiveDependencies: the key and the counter name the data
  useEffect(() => {
    if (!api) return;
    let current = true;
    setState((s) => ({ ...s, loading: true }));
    latestFetcher.current(api).then(
      (data) => current && setState({ data, loading: false, failed: false }),
      () => current && setState((s) => ({ ...s, loading: false, failed: true })),
    );
    return () => {
      current = false;
    };
  }, [api, key, counter]);
  return { ...state, reload: () => setCounter((c) => c + 1) };
}
