import { useState } from "react";
import type { ApiClient } from "../../../../shared/api";
import { currentStep, focusProgress, pausedFocus } from "../../../../shared/lists";
import type { FocusSession, Task } from "../../../../shared/model";
import { formatDuration } from "../../../../shared/platform/format";
import { useNow } from "../../../../shared/setup";
import { strings } from "../../../../shared/strings";
import { clock } from "../../../../shared/theme";
import { Mascot, ProgressRing, useLock } from "../../../../shared/ui";
import { notSavedText } from "../../../../shared/hub-rpc";
import { type MainHub, useAction } from "../../context";
import { DumpPanel, StuckPanel, SwitchPanel } from "./FocusPanels";
import type { KvStore } from "../../../../shared/platform/kv-store";
import { clearPausedFocus, readFocusStep, writeFocusStep, writePausedFocus } from "./focus-memory";

interface FocusRunningProps {
  session: FocusSession;
  /** The open steps of the session's task. */
  steps: readonly Task[];
  hub: MainHub;
  api: ApiClient | null;
  kv: KvStore;
}

type Panel = "stuck" | "switch" | "dump" | null;

/**
 * The ring alone follows the one-second clock: the rest of the card stays
 * still. Its arc moves in whole degrees, so that most ticks repaint only the
 * time in its middle.
 */
function RunningRing({ session }: { session: FocusSession }) {
  const now = useNow(1000);
  const { remainingSec, fraction } = focusProgress(session.startedAt, session.plannedEndAt, now);
  return (
    <ProgressRing value={fraction} size={220} stroke={14}>
      <span role="timer" className="focus-time ltr">
        {formatDuration(remainingSec)}
      </span>
      <span className="muted">{strings.focusLeft}</span>
    </ProgressRing>
  );
}

/** A session under way: the time left, the step in hand, and help when stuck. */
export function FocusRunning({ session, steps, hub, api, kv }: FocusRunningProps) {
  const { performAction, showNotice } = useAction();
  const { busy, run } = useLock();
  const [panel, setPanel] = useState<Panel>(null);
  const [chosen, setChosen] = useState(() => readFocusStep(session.id, kv));
  const step = currentStep(steps, chosen);
  const subject = step?.title ?? session.title ?? "";

  const choose = (stepId: string) => {
    setChosen(stepId);
    writeFocusStep({ sessionId: session.id, stepId }, kv);
  };
  // The switch panel is the stuck panel's next page: the stuck button closes it too.
  const toggle = (which: "stuck" | "dump") =>
    setPanel((open) => (open === which || (which === "stuck" && open === "switch") ? null : which));

  const viaHub = (call: () => Promise<void>) =>
    run(async () => {
      try {
        await call();
        return true;
      } catch (err) {
        showNotice(notSavedText(err));
        return false;
      }
    });

  const done = () => viaHub(() => hub.endFocus(session.id, "done"));

  const stepDone = () =>
    run(async () => {
      if (!step) return;
      const marked = await performAction((client) => client.updateTask(step.id, { status: "done" }));
      const next = steps.find((s) => s.id !== step.id);
      if (marked && next) choose(next.id);
    });

  const pause = () => {
    // The time left at the press, not when the hub answers.
    const remaining = focusProgress(session.startedAt, session.plannedEndAt, clock.now()).remainingSec;
    // Kept before the hub is asked: the session's end may reach this window before the
    // hub's answer, and the setup shown then reads what is kept. A refused pause keeps nothing.
    writePausedFocus(pausedFocus(remaining, session.taskId, session.title), kv);
    void viaHub(() => hub.nowAction({ action: "stop_focus" })).then((stopped) => {
      if (!stopped) clearPausedFocus(kv);
    });
  };

  return (
    <div className="focus-running-layout">
      <section className="card focus-running" aria-label={session.title ?? strings.focusNoTask}>
        <RunningRing session={session} />
        <div className="focus-running-text">
          <Mascot size={64} />
          <p className="focus-title" dir="auto">
            {session.title ?? strings.focusNoTask}
          </p>
          {step ? (
            <p className="focus-step">
              <span className="muted">{strings.focusNowStep}</span>{" "}
              <bdi className="focus-step-title">{step.title}</bdi>
            </p>
          ) : null}
          <p className="muted">{strings.focusOneStep}</p>
        </div>
        <div className="focus-buttons">
          <button type="button" className="primary" disabled={busy} onClick={done}>
            {`✓ ${strings.btnFocusDoneTask}`}
          </button>
          {step ? (
            <button type="button" disabled={busy} onClick={stepDone}>
              {strings.focusStepDone}
            </button>
          ) : null}
          <button
            type="button"
            aria-expanded={panel === "stuck" || panel === "switch"}
            onClick={() => toggle("stuck")}
          >
            {`🧗 ${strings.focusStuck}`}
          </button>
          <button type="button" aria-expanded={panel === "dump"} onClick={() => toggle("dump")}>
            {`🧠 ${strings.focusBrainDump}`}
          </button>
          <button type="button" disabled={busy} onClick={pause}>
            {`⏸️ ${strings.focusPause}`}
          </button>
        </div>
      </section>
      {panel === "stuck" ? (
        <StuckPanel
          session={session}
          step={step}
          canSwitch={steps.length >= 2}
          subject={subject}
          onClose={() => setPanel(null)}
          onSwitch={() => setPanel("switch")}
        />
      ) : null}
      {panel === "switch" ? (
        <SwitchPanel
          steps={steps.filter((s) => s.id !== step?.id)}
          onChoose={(id) => {
            choose(id);
            setPanel(null);
          }}
        />
      ) : null}
      {panel === "dump" ? <DumpPanel api={api} kv={kv} onSaved={() => setPanel(null)} /> : null}
    </div>
  );
}
