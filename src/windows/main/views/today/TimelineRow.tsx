import type { AgendaItem } from "../../../../shared/model";
import { strings } from "../../../../shared/strings";
import { useAction } from "../../context";
import { SnoozePicker } from "../../reminders";
import { useLock } from "../../../../shared/ui";
import { type SnoozableItem, snoozeChange, snoozeTarget } from "../tasks/snooze";
import { reminderChipText, timeText } from "./timeline";

export interface TimelineRowProps {
  item: AgendaItem;
  /** The now line stands right above this row. */
  nowBefore: boolean;
}

/** One item of the day: an event is fixed; a task or reminder can be done or snoozed. */
export function TimelineRow({ item, nowBefore }: TimelineRowProps) {
  const { performAction } = useAction();
  // One change of the row at a time: a double press sends once.
  const { busy, run } = useLock();
  const isEvent = item.kind === "event";
  const classes = ["tl-row", `kind-${item.kind}`, isEvent ? "fixed" : "movable"];
  if (nowBefore) classes.push("after-now");

  const snoozable: SnoozableItem =
    item.kind === "reminder"
      ? { kind: "reminder", id: item.id }
      : { kind: "task", id: item.id, reminders: item.reminders };

  const done = () =>
    run(() =>
      performAction((api) =>
        item.kind === "task"
          ? api.updateTask(item.id, { status: "done" })
          : api.ack(item.id, { action: "done" }),
      ),
    );

  return (
    <li className={classes.join(" ")} data-focus-row="">
      <span className="tl-time ltr">{timeText(item)}</span>
      <span className="tl-title">
        {isEvent && <span className="sr-only">{`${strings.fixedLabel}: `}</span>}
        <bdi className="tl-text">{item.title}</bdi>
        {item.rolledOver && <span className="chip rolled">{strings.rolledOver}</span>}
        {item.kind === "reminder" && <span className="chip bell">🔔</span>}
        {item.reminders.map((reminder) => (
          <span key={reminder.id} className="chip bell ltr">
            {reminderChipText(item.at, reminder.fireAt)}
          </span>
        ))}
      </span>
      <span className="tl-actions">
        {isEvent ? (
          <span className="pin" title={strings.fixedLabel} aria-hidden="true">
            📌
          </span>
        ) : (
          <>
            <button
              type="button"
              className="icon"
              title={strings.btnDone}
              aria-label={strings.btnDone}
              disabled={busy}
              onClick={done}
            >
              ✓
            </button>
            <SnoozePicker
              disabled={busy}
              onSnooze={(choice) => run(() => performAction(snoozeChange(snoozeTarget(snoozable), choice)))}
            />
          </>
        )}
      </span>
    </li>
  );
}
