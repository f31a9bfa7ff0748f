import { type FormEvent, useId, useState } from "react";
import type { ApiClient } from "../../../../shared/api";
import type { HubState } from "../../../../shared/hub-rpc";
import { type PausedFocus, openSteps } from "../../../../shared/lists";
import type { Task } from "../../../../shared/model";
import { isolate, strings } from "../../../../shared/strings";
import { Card, radioProps, useLock } from "../../../../shared/ui";
import { type MadeTask, taskFor, useAction } from "../../context";
import type { KvStore } from "../../../../shared/platform/kv-store";
import { clearPausedFocus, readPausedFocus, writeFocusStep } from "./focus-memory";
import {
  chosenTask,
  fallbackStartMinutes,
  isolated,
  lengthChoices,
  maxCustomMinutes,
  minCustomMinutes,
  minutesToUse,
  newTaskChoice,
  shownChoice,
  taskOptions,
} from "./focus-state";

interface FocusSetupProps {
  kv: KvStore;
  api: ApiClient | null;
  state: HubState;
  /** The `todo` tasks. */
  tasks: readonly Task[];
}

/** A value that belongs to one task choice: another choice starts from the default again. */
interface ForChoice<T> {
  choice: string;
  value: T;
}

function PausedCard({ paused, onGone }: { paused: PausedFocus; onGone(): void }) {
  const { performAction } = useAction();
  const { busy, run } = useLock();
  const resume = () =>
    run(async () => {
      const started = await performAction((api) =>
        api.startFocus(
          paused.taskId ? { taskId: paused.taskId, minutes: paused.minutes } : { minutes: paused.minutes },
        ),
      );
      if (started) onGone();
    });
  return (
    <Card className="focus-paused" icon="⏸️" title={strings.focusPausedTitle}>
      <p>{strings.focusPausedLine(isolated(paused.title), paused.minutes)}</p>
      <div className="focus-buttons">
        <button type="button" className="primary" disabled={busy} onClick={resume}>
          {strings.focusResume}
        </button>
        <button type="button" disabled={busy} onClick={onGone}>
          {strings.focusDiscardPause}
        </button>
      </div>
    </Card>
  );
}

/** Nothing runs: a paused session to take up again, or a task, a step and a length to start with. */
export function FocusSetup({ api, state, tasks, kv }: FocusSetupProps) {
  const { performAction } = useAction();
  const { busy, run } = useLock();
  const ids = { task: useId(), step: useId(), custom: useId() };
  const [paused, setPaused] = useState(() => readPausedFocus(kv));
  const [picked, setPicked] = useState<string | null>(null);
  const [newTitle, setNewTitle] = useState("");
  const [length, setLength] = useState<ForChoice<number> | null>(null);
  const [stepPick, setStepPick] = useState<ForChoice<string> | null>(null);
  const [custom, setCustom] = useState("");
  // A new task made by a start whose session then failed: a retry starts on it.
  const [made, setMade] = useState<MadeTask | null>(null);

  const options = taskOptions(state.live.nowNext?.now, tasks);
  const choice = shownChoice(picked, options);
  const task = chosenTask(choice, tasks);
  const steps = task ? openSteps(tasks, task.id) : [];
  const choices = lengthChoices(task);
  const first = choices[0]?.minutes ?? fallbackStartMinutes;
  // A length or step picked for another task does not carry over.
  const preset =
    length?.choice === choice && choices.some((c) => c.minutes === length.value) ? length.value : first;
  const stepId =
    stepPick?.choice === choice && steps.some((s) => s.id === stepPick.value) ? stepPick.value : null;
  const minutes = minutesToUse(custom, preset);
  const isNew = choice === newTaskChoice;
  const blocked = minutes === null || (isNew && newTitle.trim() === "") || !api;

  const dropPaused = () => {
    clearPausedFocus(kv);
    setPaused(null);
  };

  const start = (event: FormEvent) => {
    event.preventDefault();
    if (blocked || minutes === null) return;
    const title = newTitle.trim();
    void run(async () => {
      let sessionId: string | null = null;
      let task: MadeTask | null = null;
      const started = await performAction(async (client) => {
        if (isNew) task = await taskFor(client, title, made);
        sessionId = (await client.startFocus({ taskId: task?.id ?? choice, minutes })).id;
      });
      if (isNew) setMade(started ? null : task);
      if (started && isNew) setNewTitle("");
      if (started && sessionId !== null && stepId !== null) writeFocusStep({ sessionId, stepId }, kv);
    });
  };

  return (
    <div className="focus-setup">
      {paused ? <PausedCard paused={paused} onGone={dropPaused} /> : null}
      <Card className="focus-before" icon="🎯" title={strings.focusBeforeTitle}>
        <form className="focus-form" onSubmit={start}>
          <div className="focus-field">
            <label htmlFor={ids.task}>{strings.focusTaskLabel}</label>
            <select id={ids.task} value={choice} onChange={(e) => setPicked(e.target.value)}>
              {options.map((option) => (
                <option key={option.value} value={option.value}>
                  {option.task === null
                    ? strings.focusNewTask
                    : option.isNow
                      ? strings.focusNowOption(isolate(option.task.title))
                      : option.task.title}
                </option>
              ))}
            </select>
          </div>
          {isNew ? (
            <input
              type="text"
              value={newTitle}
              placeholder={strings.focusNewPlaceholder}
              aria-label={strings.focusNewTask}
              onChange={(e) => setNewTitle(e.target.value)}
            />
          ) : null}
          {steps.length > 0 ? (
            <div className="focus-field">
              <label htmlFor={ids.step}>{strings.focusStepLabel}</label>
              <select
                id={ids.step}
                value={stepId ?? ""}
                onChange={(e) => setStepPick({ choice, value: e.target.value })}
              >
                {steps.map((step, i) => (
                  <option key={step.id} value={i === 0 ? "" : step.id}>
                    {i === 0 ? strings.focusFirstStep(isolate(step.title)) : step.title}
                  </option>
                ))}
              </select>
            </div>
          ) : null}
          <fieldset className="focus-lengths">
            <legend>{strings.focusLengthLabel}</legend>
            {choices.map((c) => {
              const on = custom === "" && c.minutes === preset;
              return (
                <label key={c.minutes} className={on ? "preset on" : "preset"}>
                  <input
                    type="radio"
                    name={`${ids.custom}-length`}
                    {...radioProps(on, () => {
                      setLength({ choice, value: c.minutes });
                      setCustom("");
                    })}
                  />
                  {strings.focusMinutes(c.minutes, c.estimate)}
                </label>
              );
            })}
            <label className={custom === "" ? "preset custom" : "preset on custom"}>
              <span className="sr-only">{strings.focusCustom}</span>
              <input
                id={ids.custom}
                type="number"
                inputMode="numeric"
                min={minCustomMinutes}
                max={maxCustomMinutes}
                step={1}
                value={custom}
                placeholder={strings.focusCustom}
                aria-invalid={minutes === null}
                onChange={(e) => setCustom(e.target.value)}
              />
            </label>
          </fieldset>
          <button type="submit" className="primary focus-start" disabled={blocked || busy}>
            {strings.focusStart(minutes ?? fallbackStartMinutes)}
          </button>
          <p className="muted focus-hint">{strings.focusCompanionHint}</p>
        </form>
      </Card>
    </div>
  );
}
