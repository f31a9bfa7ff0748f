import { Fragment } from "react";
import { strings } from "../../../shared/strings";
import { relativeWhen, waitingReminders } from "../../../shared/lists";
import { useQuery } from "../../../shared/ui";
import { useFrameActions } from "../frame/actions";
import type { FramedWidgetProps } from "../widget-props";
import { reminderButtons } from "./reminder-view";

/** The most urgent reminder that fired and waits for an answer. */
export function ReminderWidget({ api, state, size, now, hub }: FramedWidgetProps) {
  const actions = useFrameActions();
  const open = useQuery(api, (client) => client.reminders("open"), state.live.changes);
  const reminder = api ? waitingReminders(open.data?.items ?? [])[0] : undefined;
  if (!reminder) return <p className="reminder-empty">{strings.notifEmpty}</p>;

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
