// The calendar connection: approval happens in the browser, so after Connect
// the status is asked again every few seconds, for a while.

import { useEffect, useState } from "react";
import type { ApiClient } from "../../../../shared/api";
import type { CalendarStatus } from "../../../../shared/model";
import { formatTime } from "../../../../shared/platform/format";
import { openUrl } from "../../../../shared/platform/shell-bridge";
import { notSavedText } from "../../../../shared/hub-rpc";
import { strings } from "../../../../shared/strings";
import { clock } from "../../../../shared/theme";
import { useLock, useQuery } from "../../../../shared/ui";
import { isWebAddress } from "./rules";
import { Section } from "./Section";
import { usePoll } from "./use-poll";

export const calendarPollMs = 3000;
export const calendarWaitMs = 300_000;

/** The status line; null when the failure line stands instead. */
export function calendarLine(status: CalendarStatus, waiting: boolean): string {
  if (!status.configured) return strings.calendarNotConfigured;
  if (status.connected) {
    if (status.lastError) return strings.calendarSyncFailed;
    if (status.lastSyncAt) return strings.calendarSyncedAt(formatTime(status.lastSyncAt));
    return strings.calendarConnected;
  }
  if (waiting) return strings.calendarWaiting;
  if (status.lastError === "auth") return strings.calendarReconnect;
  return strings.calendarNotConnected;
}

const loadStatus = (client: ApiClient) => client.calendarStatus();

interface CalendarSectionProps {
  api: ApiClient | null;
  reloadKey: number;
  /** In onboarding the control stands without its frame and legend. */
  bare?: boolean;
}

export function CalendarSection({ api, reloadKey, bare = false }: CalendarSectionProps) {
  const query = useQuery(api, loadStatus, reloadKey);
  const { busy, run: runLocked } = useLock();
  const [failure, setFailure] = useState<string | null>(null);
  const [waitingSince, setWaitingSince] = useState<number | null>(null);
  const status = query.data;
  const connected = status?.connected ?? false;
  const waiting = waitingSince !== null && !connected;

  useEffect(() => {
    if (connected) setWaitingSince(null);
  }, [connected]);

  usePoll(waiting, calendarPollMs, () => {
    if (waitingSince !== null && clock.now().getTime() - waitingSince >= calendarWaitMs)
      setWaitingSince(null);
    else query.reload();
  });

  if (!api || !status) return null;

  const run = async (step: (client: ApiClient) => Promise<void>) => {
    const ran = await runLocked(async () => {
      setFailure(null);
      try {
        await step(api);
      } catch (err) {
        setFailure(err instanceof BadAddress ? strings.calendarBadUrl : notSavedText(err));
      }
      return true;
    });
    if (ran) query.reload();
  };

  const connect = async (client: ApiClient) => {
    const { url } = await client.calendarConnect();
    // Only a web page goes to the browser: another scheme could start any program.
    if (!isWebAddress(url)) throw new BadAddress();
    await openUrl(url);
    setWaitingSince(clock.now().getTime());
  };

  const body = (
    <div className="calendar-control">
      <p
        className={failure ? "error" : connected ? "calendar-status ok" : "calendar-status"}
        role={failure ? "alert" : "status"}
      >
        {failure ?? calendarLine(status, waiting)}
      </p>
      <div className="settings-actions">
        {status.configured && !connected ? (
          <button type="button" className="primary" disabled={busy} onClick={() => void run(connect)}>
            {strings.calendarConnect}
          </button>
        ) : null}
        {connected ? (
          <>
            <button
              type="button"
              className="ghost"
              disabled={busy}
              onClick={() => void run(async (c) => void (await c.calendarSync()))}
            >
              {strings.calendarSyncNow}
            </button>
            <button
              type="button"
              className="ghost"
              disabled={busy}
              onClick={() => void run(async (c) => void (await c.calendarDisconnect()))}
            >
              {strings.calendarDisconnect}
            </button>
          </>
        ) : null}
      </div>
    </div>
  );
  return bare ? body : <Section title={strings.calendarTitle}>{body}</Section>;
}

class BadAddress extends Error {}
