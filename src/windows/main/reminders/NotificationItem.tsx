import { type FormEvent, useState } from "react";
import type { AckRequest } from "../../../shared/contracts";
import type { Reminder } from "../../../shared/model";
import { strings } from "../../../shared/strings";
import { type Change, useAction } from "../context";
import { relativeWhen } from "../../../shared/lists";
import { defaultRescheduleInput, rescheduleMinutes } from "./reschedule";
import { type SnoozeChoice, snoozeAck } from "./snooze-choice";
import { SnoozePicker } from "./SnoozePicker";
import { useLock } from "../../../shared/ui";

export interface NotificationItemProps {
  reminder: Reminder;
  /** The minute clock. */
  now: Date;
  /** A focus session was started on the reminder's task. */
  onStarted(): void;
}

/** One waiting reminder in the bell's list, with its answers. */
export function NotificationItem({ reminder, now, onStarted }: NotificationItemProps) {
  const { performAction } = useAction();
  const { busy, run } = useLock();
  const [rescheduling, setRescheduling] = useState(false);
  // Taken when the item is first shown; kept while the item lives.
  const [timeText, setTimeText] = useState(() => defaultRescheduleInput(now));
  const change = (task: Change) => run(() => performAction(task));
  const ack = (body: AckRequest) => change((api) => api.ack(reminder.id, body));

  const taskId = reminder.targetType === "task" ? reminder.targetId : null;
  const start = async () => {
    if (taskId === null) return;
    const started = await change(async (api) => {
      await api.ack(reminder.id, { action: "on_my_way" });
      await api.startFocus({ taskId });
    });
    if (started) onStarted();
  };

  const minutes = rescheduleMinutes(timeText, now);
  const saveReschedule = async (event: FormEvent) => {
    event.preventDefault();
    if (minutes === null || busy) return;
    if (await ack({ action: "snooze", minutes })) setRescheduling(false);
  };

  return (
    <li className={`notif-item level-${reminder.level}`} aria-label={reminder.message} data-focus-row="">
      <div className="notif-item-text">
        <bdi className="notif-item-message">{reminder.message}</bdi>
        <span className="muted">{relativeWhen(reminder.fireAt, now)}</span>
      </div>
      {rescheduling ? (
        <form className="notif-reschedule" aria-label={strings.btnReschedule} onSubmit={saveReschedule}>
          <input
            type="datetime-local"
            className="ltr"
            aria-label={strings.timeLabel}
            value={timeText}
            data-empty={timeText === "" || undefined}
            onChange={(event) => setTimeText(event.target.value)}
          />
          <button type="submit" className="primary" disabled={busy || minutes === null}>
            {strings.save}
          </button>
          <button type="button" onClick={() => setRescheduling(false)}>
            {strings.cancel}
          </button>
        </form>
      ) : (
        <div className="notif-item-actions">
          <button
            type="button"
            className="primary"
            disabled={busy}
            onClick={() => void ack({ action: "done" })}
          >
            {strings.btnDone}
          </button>
          <SnoozePicker disabled={busy} onSnooze={(choice: SnoozeChoice) => ack(snoozeAck(choice))} />
          <button type="button" disabled={busy} onClick={() => setRescheduling(true)}>
            {strings.btnReschedule}
          </button>
          {taskId !== null && (
            <button type="button" disabled={busy} onClick={() => void start()}>
              {strings.btnStart}
            </button>
          )}
        </div>
      )}
    </li>
  );
}
