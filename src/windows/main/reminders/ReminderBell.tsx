import { useEffect, useRef } from "react";
import type { Reminder } from "../../../shared/model";
import { bellLabel, bellText } from "./bell";

export interface ReminderBellProps {
  reminder: Reminder;
  /** The minute clock. */
  now: Date;
  /** The time the row shows, or null where there is none (the task panel). */
  rowTime: string | null;
  /** Whether this bell's panel is shown. */
  open: boolean;
  onToggle(): void;
}

/** The bell of one reminder: when it fires, or that it waits for an answer; opens its panel. */
export function ReminderBell({ reminder, now, rowTime, open, onToggle }: ReminderBellProps) {
  const button = useRef<HTMLButtonElement>(null);
  const wasOpen = useRef(open);

  // When the panel closes with the focus inside it, the focus would fall to the page: it comes back here.
  useEffect(() => {
    if (wasOpen.current && !open) {
      const active = document.activeElement;
      if (active === null || active === document.body) button.current?.focus();
    }
    wasOpen.current = open;
  }, [open]);

  const label = bellLabel(reminder, now);
  return (
    <button
      ref={button}
      type="button"
      className={`bell level-${reminder.level}`}
      aria-expanded={open}
      aria-label={label}
      title={label}
      onClick={onToggle}
    >
      {bellText(reminder, now, rowTime)}
    </button>
  );
}
