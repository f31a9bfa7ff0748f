import { useEffect, useId, useRef } from "react";
import type { TaskRow } from "../../../../shared/lists";
import { ActivationCost, EnergyLevel, type Reminder, type Task } from "../../../../shared/model";
import type { TaskUpdateRequest } from "../../../../shared/contracts";
import { strings } from "../../../../shared/strings";
import { AreaChip, Segmented, checkboxProps, useDraftSlot } from "../../../../shared/ui";
import { type KvStore, storageKeys } from "../../../../shared/platform/kv-store";
import { useAction, useNavigation } from "../../context";
import { ReminderPanel } from "../../reminders";
import { ReminderBells, useOpenReminder } from "./ReminderBells";
import { EstimateField, PanelTextField, PanelTimeField } from "./PanelFields";
import { useBreakdown } from "./use-breakdown";

export interface TaskPanelProps {
  task: Task;
  steps: readonly TaskRow[];
  reminders: readonly Reminder[];
  now: Date;
  /** Keeps the notes typed and not yet saved. */
  kv: KvStore;
  onClose(): void;
}

const noCost = "none";

/** The task's notes typed and not yet saved: offered again when its panel opens. */
const notesDraftAt = (taskId: string) => ({ key: storageKeys.drafts, place: `task.${taskId}.notes` });

/** Every editable field of one task, the assistant's help, its open steps and its reminders. */
export function TaskPanel({ task, steps, reminders, now, kv, onClose }: TaskPanelProps) {
  const { performAction } = useAction();
  const { go, askCoach } = useNavigation();
  const breakdown = useBreakdown(task.id);
  const bells = useOpenReminder(reminders);
  // The panel is keyed by its task, so the draft is the task's own.
  const notesDraft = useDraftSlot(kv, notesDraftAt(task.id));
  const panel = useRef<HTMLElement>(null);
  const heading = useRef<HTMLHeadingElement>(null);
  const headingId = useId();
  const update = (patch: TaskUpdateRequest) => performAction((api) => api.updateTask(task.id, patch));

  // Opening, or switching to another task (the panel is keyed by it), takes the keyboard to the panel.
  useEffect(() => {
    heading.current?.focus();
  }, []);

  // Escape anywhere closes the panel; a field being edited commits first. The focus
  // then goes back to the task's title (the window's focus rule: the panel's opener).
  const close = useRef(onClose);
  close.current = onClose;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.defaultPrevented) return;
      const active = document.activeElement;
      if (active instanceof HTMLElement && panel.current?.contains(active)) active.blur();
      close.current();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  return (
    <aside ref={panel} className="task-panel card" aria-labelledby={headingId} data-focus-scope="">
      {/* Read by screen readers only: while it has the focus, the panel shows the focus ring. */}
      <h2 id={headingId} ref={heading} tabIndex={-1} className="sr-only panel-heading" data-focus-entry="">
        {strings.taskDetail}
      </h2>
      <div className="panel-head">
        <AreaChip area={task.area} />
        <button
          type="button"
          className="icon"
          title={strings.close}
          aria-label={strings.close}
          onClick={onClose}
        >
          ✕
        </button>
      </div>

      <PanelTextField
        label={strings.titleLabel}
        value={task.title}
        // A title is never emptied: its reader puts the stored one back instead.
        onCommit={(title) => (title === null ? Promise.resolve(true) : update({ title }))}
      />
      <div className="panel-pair">
        <PanelTimeField
          label={strings.timeLabel}
          value={task.scheduledAt}
          onCommit={(scheduledAt) => update({ scheduledAt })}
        />
        <PanelTimeField label={strings.dueLabel} value={task.dueAt} onCommit={(dueAt) => update({ dueAt })} />
      </div>
      <EstimateField value={task.estimateMin} onCommit={(estimateMin) => update({ estimateMin })} />
      <div className="panel-field">
        <span className="field-label">{strings.energyLabel}</span>
        <Segmented
          label={strings.energyLabel}
          options={EnergyLevel.options.map((level) => ({ value: level, label: strings.energyLevels[level] }))}
          value={task.energy}
          onChange={(energy) => update({ energy })}
        />
      </div>
      <div className="panel-field">
        <span className="field-label">{strings.activationLabel}</span>
        <Segmented
          label={strings.activationLabel}
          options={[
            { value: noCost, label: "—", name: strings.activationNone },
            ...ActivationCost.options.map((cost) => ({ value: cost, label: strings.activationCosts[cost] })),
          ]}
          value={task.activationCost ?? noCost}
          onChange={(cost) => update({ activationCost: cost === noCost ? null : cost })}
        />
        <p className="muted hint">{strings.activationHint}</p>
      </div>
      <PanelTextField
        label={strings.notesLabel}
        value={task.notes}
        multiline
        draft={notesDraft}
        onCommit={(notes) => update({ notes })}
      />

      <section className="panel-section panel-ai" aria-label={strings.aiActions}>
        <h3>{strings.aiActions}</h3>
        <div className="panel-ai-buttons">
          <button
            type="button"
            onClick={async () => {
              if (await performAction((api) => api.startFocus({ taskId: task.id }))) go("focus");
            }}
          >
            🎯 {strings.aiStartFocus}
          </button>
          {steps.length === 0 && (
            <button type="button" disabled={breakdown.working} onClick={breakdown.breakDown}>
              {breakdown.working ? strings.breakdownWorking : `✂️ ${strings.aiBreakDown}`}
            </button>
          )}
          <button type="button" onClick={() => askCoach(strings.coachEasier(task.title))}>
            🪶 {strings.aiEasier}
          </button>
          <button type="button" onClick={() => askCoach(strings.coachEstimate(task.title))}>
            ⏱️ {strings.aiEstimate}
          </button>
          <button type="button" onClick={() => askCoach(strings.coachHelp(task.title))}>
            💬 {strings.aiHelp}
          </button>
        </div>
      </section>

      {steps.length > 0 && (
        <section className="panel-section" aria-label={strings.stepsTitle}>
          <h3>{strings.stepsTitle}</h3>
          <ol className="panel-steps" data-focus-rows="">
            {steps.map(({ task: step }) => (
              <li key={step.id} data-focus-row="">
                <label>
                  <input
                    type="checkbox"
                    {...checkboxProps(false, () =>
                      performAction((api) => api.updateTask(step.id, { status: "done" })),
                    )}
                  />
                  <bdi>{step.title}</bdi>
                </label>
                {step.estimateMin !== null && (
                  <span className="chip">{strings.minutes(step.estimateMin)}</span>
                )}
              </li>
            ))}
          </ol>
        </section>
      )}

      {reminders.length > 0 && (
        <section className="panel-section" aria-label={strings.remindersTitle}>
          <h3>{strings.remindersTitle}</h3>
          <div className="panel-bells">
            <ReminderBells
              reminders={reminders}
              now={now}
              rowTime={null}
              openId={bells.openId}
              onToggle={bells.toggle}
            />
          </div>
          {bells.open && (
            <ReminderPanel key={bells.open.id} reminder={bells.open} now={now} onClose={bells.close} />
          )}
        </section>
      )}
    </aside>
  );
}
