import { memo } from "react";
import { relativeWhen, rowReminders, type TaskListRow } from "../../../../shared/lists";
import { parseRepeatRule } from "../../../../shared/repeat-rule";
import { strings } from "../../../../shared/strings";
import { AreaChip, useLock } from "../../../../shared/ui";
import { type Change, KeptScope, useAction, useKeptState } from "../../context";
import { ReminderPanel, SnoozePicker } from "../../reminders";
import { ReminderBells, useOpenReminder } from "./ReminderBells";
import { rowLevel } from "./rows";
import { snoozeChange, snoozeTarget } from "./snooze";
import { TaskRowEditor } from "./TaskRowEditor";
import { useBreakdown } from "./use-breakdown";

export interface TaskRowProps {
  row: TaskListRow;
  now: Date;
  hasSteps: boolean;
  isStep: boolean;
  selected: boolean;
  /** The task to show in the panel, or null to close it. */
  onSelect(taskId: string | null): void;
}

/**
 * One task or reminder of the list with its actions; drawn again only when its
 * own props change. Its editor and open reminder panel stay, with what is typed
 * in them, when the row moves to another group.
 */
export const TaskRow = memo(function TaskRow(props: TaskRowProps) {
  return (
    <KeptScope name={`${props.row.kind}:${props.row.id}`}>
      <RowOrEditor {...props} />
    </KeptScope>
  );
});

function RowOrEditor(props: TaskRowProps) {
  const [editing, setEditing] = useKeptState("editing", false);
  if (editing && props.row.kind === "task")
    return <TaskRowEditor task={props.row.task} onClose={() => setEditing(false)} />;
  return <ShownRow {...props} onEdit={() => setEditing(true)} />;
}

function ShownRow({
  row,
  now,
  hasSteps,
  isStep,
  selected,
  onSelect,
  onEdit,
}: TaskRowProps & { onEdit(): void }) {
  const { performAction } = useAction();
  // One change of the row at a time: a double press sends once.
  const { busy, run } = useLock();
  const breakdown = useBreakdown(row.id);
  const reminders = rowReminders(row);
  const bells = useOpenReminder(reminders);
  const task = row.kind === "task" ? row.task : null;
  const rule = task?.rrule ? parseRepeatRule(task.rrule) : null;
  const ruleText = rule ? strings.repeatText(rule) : null;
  const change = (what: Change) => run(() => performAction(what));

  const classes = ["row", "item", `level-${rowLevel(reminders)}`];
  if (isStep) classes.push("step");
  if (selected) classes.push("selected");

  return (
    <li className="row-slot" data-focus-row="">
      <div className={classes.join(" ")}>
        <span className="row-time">{row.time === null ? strings.noTime : relativeWhen(row.time, now)}</span>
        <span className="row-title">
          {isStep && <span aria-hidden="true">↳ </span>}
          {task ? (
            <button
              type="button"
              className="title-button"
              title={strings.openDetail}
              aria-expanded={selected}
              onClick={() => onSelect(selected ? null : task.id)}
            >
              <bdi>{task.title}</bdi>
            </button>
          ) : (
            row.kind === "reminder" && <bdi>{row.reminder.message}</bdi>
          )}
        </span>
        <span className="row-tags">
          {task && !isStep && <AreaChip area={task.area} />}
          {task?.activationCost && (
            <span className="chip activation">{strings.activationChip(task.activationCost)}</span>
          )}
          {ruleText && (
            <span className="chip repeat" role="img" title={ruleText} aria-label={strings.repeats}>
              🔁 {ruleText}
            </span>
          )}
          <ReminderBells
            reminders={reminders}
            now={now}
            rowTime={row.time}
            openId={bells.openId}
            onToggle={bells.toggle}
          />
        </span>
        <span className="row-actions">
          <button
            type="button"
            className="icon"
            title={strings.btnDone}
            aria-label={strings.btnDone}
            disabled={busy}
            onClick={() =>
              change((api) =>
                row.kind === "task"
                  ? api.updateTask(row.id, { status: "done" })
                  : api.ack(row.id, { action: "done" }),
              )
            }
          >
            ✓
          </button>
          <SnoozePicker
            disabled={busy}
            onSnooze={(choice) => change(snoozeChange(snoozeTarget(row), choice))}
          />
          {task && !hasSteps && (
            <button
              type="button"
              className="icon"
              title={strings.btnBreakdown}
              aria-label={breakdown.working ? strings.breakdownWorking : strings.btnBreakdown}
              disabled={breakdown.working}
              onClick={breakdown.breakDown}
            >
              {breakdown.working ? strings.breakdownWorking : "✂️"}
            </button>
          )}
          {task && ruleText && (
            <button
              type="button"
              className="ghost"
              disabled={busy}
              onClick={() => change((api) => api.stopRepeating(task.id))}
            >
              {strings.stopRepeating}
            </button>
          )}
          {task && (
            <button type="button" className="ghost" onClick={onEdit}>
              {strings.edit}
            </button>
          )}
          {task && (
            <button
              type="button"
              className="quiet-danger"
              disabled={busy}
              onClick={() => change((api) => api.deleteTask(task.id))}
            >
              {strings.delete}
            </button>
          )}
        </span>
      </div>
      {bells.open && (
        <ReminderPanel key={bells.open.id} reminder={bells.open} now={now} onClose={bells.close} />
      )}
    </li>
  );
}
