import { Fragment } from "react";
import { strings } from "../../../shared/strings";
import { relativeWhen, waitingReminders } from "../../../shared/lists";
import { loadStateText, useQuery } from "../../../shared/ui";
import { useFrameActions } from "../frame/actions";
import type { FramedWidgetProps } from "../widget-props";
import { reminderButtons } from "./reminder-view";

/** The most urgent reminder that fired and waits for an answer. */
export function ReminderWidget({ api, state, size, now, hub }: FramedWidgetProps) {
  const actions = useFrameActions();
  const open = useQuery(api, (client) => client.reminders("open"), state.live.changes);
  const reminder = api ? waitingReminders(open.data?.items ?? [])[0] : undefined;
  // "Nothing waiting" only after a load that succeeded; signed out there is no line at all.
  const status = api ? loadStateText({ ...open, empty: !reminder, emptyText: strings.notifEmpty }) : null;
  const statusLine =
    status === null ? null : (
      <p className={open.failed ? "reminder-empty wframe-failed" : "reminder-empty"}>{status}</p>
    );
  if (!reminder) return statusLine;

  const { id, targetId } = reminder;
  const run = (action: () => Promise<unknown>) => void actions.run(action);
  const buttons = {
    done: (
      <button
        type="button"
        className="primary"
        disabled={actions.busy}
        onClick={() => run(() => hub.ack(id, "done"))}
      >
        {strings.btnDone}
      </button>
    ),
    snooze: (
      <button type="button" disabled={actions.busy} onClick={() => run(() => hub.ack(id, "snooze"))}>
        {strings.ack("snooze", state.snoozeShortMin)}
      </button>
    ),
    start: (
      <button
        type="button"
        disabled={actions.busy}
        onClick={() =>
          run(async () => {
            if (!api || !targetId) return;
            await api.ack(id, { action: "on_my_way" });
            await api.startFocus({ taskId: targetId });
          })
        }
      >
        {strings.btnStart}
      </button>
    ),
    reschedule: (
      <button
        type="button"
        className="ghost"
        onClick={() => actions.report(() => hub.openMain({ view: "tasks" }))}
      >
        {strings.btnReschedule}
      </button>
    ),
  };

  return (
    <div className="reminder-card">
      {statusLine}
      <p className="reminder-message" dir="auto">
        <strong>{reminder.message}</strong>
      </p>
      {size === "compact" ? null : <p className="widget-hint">{relativeWhen(reminder.fireAt, now)}</p>}
      <div className="widget-buttons">
        {reminderButtons(reminder, size, api !== null).map((key) => (
          <Fragment key={key}>{buttons[key]}</Fragment>
        ))}
      </div>
    </div>
  );
}
