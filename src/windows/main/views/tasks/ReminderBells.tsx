import type { Reminder } from "../../../../shared/model";
import { useKeptState } from "../../context";
import { ReminderBell } from "../../reminders";

/** Which of the reminders has its panel open: one at a time. */
export function useOpenReminder(reminders: readonly Reminder[]) {
  const [openId, setOpenId] = useKeptState<string | null>("openReminder", null);
  return {
    openId,
    open: reminders.find((r) => r.id === openId),
    toggle: (id: string) => setOpenId((current) => (current === id ? null : id)),
    close: () => setOpenId(null),
  };
}

export interface ReminderBellsProps {
  reminders: readonly Reminder[];
  now: Date;
  /** The time the row shows; null in the task panel. */
  rowTime: string | null;
  openId: string | null;
  onToggle(id: string): void;
}

/** One bell per reminder. */
export function ReminderBells({ reminders, now, rowTime, openId, onToggle }: ReminderBellsProps) {
  return reminders.map((reminder) => (
    <ReminderBell
      key={reminder.id}
      reminder={reminder}
      now={now}
      rowTime={rowTime}
      open={reminder.id === openId}
      onToggle={() => onToggle(reminder.id)}
    />
  ));
}
