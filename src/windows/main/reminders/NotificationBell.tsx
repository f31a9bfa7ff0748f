import { useEffect, useId, useRef, useState } from "react";
import type { ApiClient } from "../../../shared/api";
import { strings } from "../../../shared/strings";
import { waitingReminders } from "../../../shared/lists";
import { useQuery } from "../../../shared/ui";
import { LoadState } from "../context";
import { NotificationItem } from "./NotificationItem";

export interface NotificationBellProps {
  api: ApiClient | null;
  /** The minute clock. */
  now: Date;
  reloadKey: number;
  /** A focus session was started from a reminder. */
  onStarted(): void;
}

const loadOpen = (api: ApiClient) => api.reminders("open");

/** The top bar's bell: how many reminders wait for an answer, and a list to answer them from. */
export function NotificationBell({ api, now, reloadKey, onStarted }: NotificationBellProps) {
  const query = useQuery(api, loadOpen, reloadKey);
  const waiting = query.data ? waitingReminders(query.data.items) : [];
  const [open, setOpen] = useState(false);
  const bell = useRef<HTMLButtonElement>(null);
  const panel = useRef<HTMLDivElement>(null);
  const headingId = useId();

  useEffect(() => {
    if (!open) return;
    const first = panel.current?.querySelector<HTMLElement>("button:not(:disabled)");
    (first ?? panel.current)?.focus();
    // Escape anywhere in the window closes the list; a click elsewhere does not.
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      setOpen(false);
      bell.current?.focus();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [open]);

  const count = waiting.length;
  return (
    <div className="notif">
      <button
        ref={bell}
        type="button"
        className="notif-bell"
        aria-label={strings.notifOpen(count)}
        title={strings.notifTitle}
        aria-expanded={open}
        aria-haspopup="dialog"
        onClick={() => setOpen((o) => !o)}
      >
        <span aria-hidden="true">🔔</span>
        {count > 0 && (
          <span className="notif-badge" aria-hidden="true">
            {count}
          </span>
        )}
      </button>
      {open && (
        <div ref={panel} className="notif-panel" role="dialog" aria-labelledby={headingId} tabIndex={-1}>
          <h2 id={headingId} className="notif-title">
            {strings.notifTitle}
          </h2>
          <LoadState
            loading={query.loading}
            failed={query.failed}
            empty={count === 0}
            emptyText={strings.notifEmpty}
          />
          {count === 0 ? null : (
            <ul className="notif-list" data-focus-rows="">
              {waiting.map((reminder) => (
                <NotificationItem key={reminder.id} reminder={reminder} now={now} onStarted={onStarted} />
              ))}
            </ul>
          )}
        </div>
      )}
    </div>
  );
}
