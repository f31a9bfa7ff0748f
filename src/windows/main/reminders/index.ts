// The reminder controls that the main window's views share: the snooze picker,
// one reminder's bell and panel, and the top bar's bell of waiting reminders.
import "./reminders.css";
export { SnoozePicker, type SnoozePickerProps } from "./SnoozePicker";
export { ReminderBell, type ReminderBellProps } from "./ReminderBell";
export { ReminderPanel, type ReminderPanelProps } from "./ReminderPanel";
export { NotificationBell, type NotificationBellProps } from "./NotificationBell";
export { NotificationItem, type NotificationItemProps } from "./NotificationItem";
export { type SnoozeChoice, snoozeAck, readCustomSnooze } from "./snooze-choice";
export { fromLocalInput } from "./local-time";
