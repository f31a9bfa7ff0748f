import { type FormEvent, type KeyboardEvent, useState } from "react";
import type { CallMode, Reminder, ReminderLevel } from "../../../shared/model";
import { strings } from "../../../shared/strings";
import { type Change, useAction, useKeptState } from "../context";
import { isWaitingReminder, relativeWhen, toLocalInput } from "../../../shared/lists";
import { fromLocalInput } from "./local-time";
import { useLatest, useLock } from "../../../shared/ui";

export interface ReminderPanelProps {
  reminder: Reminder;
  /** The minute clock. */
  now: Date;
  /** Escape pressed inside the panel: the holder closes it. */
  onClose?(): void;
}

const levelOrder: readonly ReminderLevel[] = ["normal", "important", "critical"];
const callOrder: readonly CallMode[] = ["auto", "always", "never"];

/** A value the user chose on the record as it was loaded then. */
interface Chosen<T> {
  value: T;
  on: Reminder;
}

interface SelectorProps<T extends string> {
  label: string;
  options: readonly T[];
  labels: Readonly<Record<T, string>>;
  value: T;
  disabled: boolean;
  onChange(value: T): unknown;
}

/** One of the panel's choices, sent as soon as it changes. */
function Selector<T extends string>({ label, options, labels, value, disabled, onChange }: SelectorProps<T>) {
  return (
    <select
      aria-label={label}
      title={label}
      disabled={disabled}
      value={value}
      onChange={(event) => void onChange(event.target.value as T)}
    >
      {options.map((option) => (
        <option key={option} value={option}>
          {labels[option]}
        </option>
      ))}
    </select>
  );
}

/**
 * Changes one reminder's time, level and phone-call mode, or cancels it. The
 * holder keys it by its reminder, so another reminder's panel starts clean; the
 * time being typed stays when the panel is drawn again elsewhere.
 */
export function ReminderPanel({ reminder, now, onClose }: ReminderPanelProps) {
  const { performAction } = useAction();
  const { busy, run } = useLock();
  const [editing, setEditing] = useKeptState(`${reminder.id}.editing`, false);
  // Taken once, when the bell opens the panel: later loads do not replace what is being typed.
  const [timeText, setTimeText] = useKeptState(`${reminder.id}.time`, () => toLocalInput(reminder.fireAt));
  // A choice stays shown while it is sent and until the next load of the reminder
  // (a new record) says what is stored; a failure shows the stored value again.
  const [chosenLevel, setChosenLevel] = useState<Chosen<ReminderLevel> | null>(null);
  const [chosenCall, setChosenCall] = useState<Chosen<CallMode> | null>(null);
  if (chosenLevel !== null && chosenLevel.on !== reminder) setChosenLevel(null);
  if (chosenCall !== null && chosenCall.on !== reminder) setChosenCall(null);

  const change = (task: Change) => run(() => performAction(task));

  const changeLevel = async (level: ReminderLevel) => {
    setChosenLevel({ value: level, on: reminder });
    if (!(await change((api) => api.updateReminder(reminder.id, { level })))) setChosenLevel(null);
  };
  const changeCall = async (call: CallMode) => {
    setChosenCall({ value: call, on: reminder });
    if (!(await change((api) => api.updateReminder(reminder.id, { call })))) setChosenCall(null);
  };
  const fireAt = fromLocalInput(timeText);
  // The time as typed last: one typed while a save runs is not what it saved.
  const typed = useLatest(timeText);
  const saveTime = async (event: FormEvent) => {
    event.preventDefault();
    if (fireAt === null || busy) return;
    const sent = timeText;
    // A failure keeps the form and the typed time; so does a time typed while it was saved.
    if ((await change((api) => api.updateReminder(reminder.id, { fireAt }))) && typed.current === sent)
      setEditing(false);
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === "Escape" && onClose) {
      event.stopPropagation();
      onClose();
    }
  };

  if (editing) {
    return (
      <form
        className="reminder-panel editing"
        aria-label={strings.changeTime}
        onSubmit={saveTime}
        onKeyDown={onKeyDown}
      >
        <span aria-hidden="true">🔔</span>
        <input
          type="datetime-local"
          className="ltr"
          aria-label={strings.timeLabel}
          // biome-ignore lint/a11y/noAutofocus: the user asked to change the time
          autoFocus
          value={timeText}
          data-empty={timeText === "" || undefined}
          onChange={(event) => setTimeText(event.target.value)}
        />
        <button type="submit" className="primary" disabled={busy || fireAt === null}>
          {strings.save}
        </button>
        <button
          type="button"
          onClick={() => {
            setTimeText(toLocalInput(reminder.fireAt));
            setEditing(false);
          }}
        >
          {strings.cancel}
        </button>
      </form>
    );
  }

  const waiting = isWaitingReminder(reminder);
  return (
    <fieldset className="reminder-panel" aria-label={reminder.message} onKeyDown={onKeyDown}>
      <span className="reminder-panel-when">🔔 {relativeWhen(reminder.fireAt, now)}</span>
      {!waiting && (
        <>
          <Selector
            label={strings.levelLabel}
            options={levelOrder}
            labels={strings.levels}
            value={chosenLevel?.value ?? reminder.level}
            disabled={busy}
            onChange={changeLevel}
          />
          <Selector
            label={strings.callLabel}
            options={callOrder}
            labels={strings.callModes}
            value={chosenCall?.value ?? reminder.call}
            disabled={busy}
            onChange={changeCall}
          />
        </>
      )}
      <button type="button" disabled={busy} onClick={() => setEditing(true)}>
        🕒 {strings.changeTime}
      </button>
      <button
        type="button"
        className="quiet-danger"
        disabled={busy}
        onClick={() => void change((api) => api.ack(reminder.id, { action: "cancel" }))}
      >
        {strings.cancelReminder}
      </button>
    </fieldset>
  );
}
