import { useState } from "react";
import type { FocusOutcome, Task } from "../../../../shared/model";
import { strings } from "../../../../shared/strings";
import { Card, useLock } from "../../../../shared/ui";
import { notSavedText } from "../../../../shared/hub-rpc";
import { type MainHub, useAction } from "../../context";
import { breakMs, isolated } from "./focus-state";

interface FocusCloseoutProps {
  sessionId: string;
  title: string | null;
  /** The step in hand when the time ran out. */
  step: Task | null;
  hub: MainHub;
  /** The session ended with a break: the break starts. */
  onBreak(): void;
}

const arrow = "➡️";

// "➡️ Next step": the arrow points the way the text reads, so it turns round in Hebrew.
function NextStepLabel({ text }: { text: string }) {
  if (!text.startsWith(arrow)) return text;
  return (
    <>
      <span className="reading-arrow">{arrow}</span>
      {text.slice(arrow.length)}
    </>
  );
}

/** The session's time is up: how it went, and what comes next. */
export function FocusCloseout({ sessionId, title, step, hub, onBreak }: FocusCloseoutProps) {
  const { performAction, showNotice } = useAction();
  const { busy, run } = useLock();
  // Marked done already by a "next step" whose end then failed: a retry only ends the session.
  const [stepMarked, setStepMarked] = useState<string | null>(null);

  const end = async (outcome: FocusOutcome): Promise<boolean> => {
    try {
      await hub.endFocus(sessionId, outcome);
      return true;
    } catch (err) {
      showNotice(notSavedText(err));
      return false;
    }
  };

  const nextStep = () =>
    run(async () => {
      if (step && stepMarked === null) {
        const marked = await performAction((api) => api.updateTask(step.id, { status: "done" }));
        if (!marked) return;
        setStepMarked(step.id);
      }
      await end("continue");
    });

  const takeBreak = () =>
    run(async () => {
      if (await end("break")) onBreak();
    });

  return (
    // The question's text begins with its own stopwatch: the card shows no second one.
    <Card className="focus-closeout" title={strings.focusEndQuestion(isolated(title))}>
      <div className="focus-buttons">
        <button type="button" className="primary" disabled={busy} onClick={() => run(() => end("done"))}>
          {strings.btnFocusDone}
        </button>
        <button type="button" disabled={busy} onClick={nextStep}>
          {step || stepMarked ? <NextStepLabel text={strings.focusNextStep} /> : strings.btnFocusContinue}
        </button>
        <button type="button" disabled={busy} onClick={() => run(() => end("break"))}>
          {strings.focusLater}
        </button>
        <button type="button" disabled={busy} onClick={takeBreak}>
          {`${strings.btnFocusBreak} · ${strings.minutes(breakMs / 60_000)}`}
        </button>
      </div>
    </Card>
  );
}
