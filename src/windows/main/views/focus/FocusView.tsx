import { type ReactNode, useCallback, useEffect, useId, useState } from "react";
import { strings } from "../../../../shared/strings";
import { clock } from "../../../../shared/theme";
import { useQuery } from "../../../../shared/ui";
import { LoadState, type ViewProps } from "../../context";
import { FocusBreak } from "./FocusBreak";
import { FocusCloseout } from "./FocusCloseout";
import { FocusRunning } from "./FocusRunning";
import { FocusSetup } from "./FocusSetup";
import { clearBreakUntil, readBreakUntil, readFocusStep, writeBreakUntil } from "./focus-memory";
import { breakEnd, chooseFocusState } from "./focus-state";
import "./focus.css";

const noTasks: never[] = [];
const readNow = () => clock.now().getTime();
/** Longest wait a browser timer keeps; a later end is waited for in steps. */
const longestTimerMs = 2_147_483_647;

/**
 * The time, moved on only when `at` passes: the view needs no clock of its own
 * beyond the break's end (the running ring and the break count on their own).
 */
function useTimeAfter(at: number | null): number {
  const [now, setNow] = useState(readNow);
  useEffect(() => {
    if (at === null || at <= now) return;
    const timer = setTimeout(() => setNow(readNow()), Math.min(longestTimerMs, at - now + 1));
    return () => clearTimeout(timer);
  }, [at, now]);
  return Math.max(now, readNow());
}

export type FocusViewProps = ViewProps<"api" | "hub" | "state" | "reloadKey" | "kv">;

/** The user's focus sessions: a break, the running session, its close-out, or the setup. */
export function FocusView({ api, hub, state, reloadKey, kv }: FocusViewProps) {
  const headingId = useId();
  const [breakUntil, setBreakUntil] = useState(() => readBreakUntil(kv));
  const now = useTimeAfter(breakUntil);
  const question = state.live.focusQuestion;
  const focusId = state.live.nowNext?.focus?.sessionId ?? "";
  // Loads again whenever the summary names another session or a session asks for its outcome.
  const current = useQuery(
    api,
    (client) => client.focusCurrent(),
    `${reloadKey}:${focusId}:${question?.sessionId ?? ""}`,
  );
  const todo = useQuery(api, (client) => client.allTasks("todo"), reloadKey);
  const tasks = todo.data ?? noTasks;

  const focus = chooseFocusState({
    breakUntil,
    now,
    current: current.data,
    question,
    todo: tasks,
    stepFor: (id) => readFocusStep(id, kv),
  });

  const startBreak = useCallback(() => {
    const until = breakEnd(readNow());
    writeBreakUntil(until, kv);
    setBreakUntil(until);
  }, [kv]);
  const endBreak = useCallback(() => {
    clearBreakUntil(kv);
    setBreakUntil(null);
  }, [kv]);

  let content: ReactNode;
  switch (focus.kind) {
    case "break":
      content = <FocusBreak until={focus.until} onEnd={endBreak} />;
      break;
    case "running":
      content = (
        <FocusRunning
          key={focus.session.id}
          session={focus.session}
          steps={focus.steps}
          hub={hub}
          api={api}
          kv={kv}
        />
      );
      break;
    case "closeout":
      content = (
        <FocusCloseout
          key={focus.sessionId}
          sessionId={focus.sessionId}
          title={focus.title}
          step={focus.step}
          hub={hub}
          onBreak={startBreak}
        />
      );
      break;
    case "setup":
      content = <FocusSetup api={api} state={state} tasks={tasks} kv={kv} />;
      break;
  }
  // Nothing runs only once the server said so: a session not loaded yet may be running.
  const unknown = focus.kind === "setup" && current.data === undefined;

  return (
    <section className="focus-view" aria-labelledby={headingId}>
      <h1 id={headingId}>{strings.views.focus}</h1>
      <LoadState
        loading={current.loading || todo.loading}
        failed={current.failed || todo.failed}
        empty={unknown}
        emptyText=""
      />
      {unknown ? null : content}
    </section>
  );
}
