import { type FormEvent, useState } from "react";
import type { ApiClient } from "../../../../shared/api";
import type { BreakdownResult } from "../../../../shared/model";
import { strings } from "../../../../shared/strings";
import { Card, useLock } from "../../../../shared/ui";
import { useAction } from "../../context";

/** A task this card created whose break-down then failed. */
interface KeptTask {
  id: string;
  title: string;
}

/**
 * A title in, numbered steps out: the card creates the task, then asks the
 * server to split it. When only the split fails the task stays, the card says
 * so, and sending the same title again splits that task instead of making another.
 */
export function BreakdownCard({ api }: { api: ApiClient | null }) {
  const { performAction, showNotice } = useAction();
  const { busy, run } = useLock();
  const [text, setText] = useState("");
  const [result, setResult] = useState<BreakdownResult | null>(null);
  const [kept, setKept] = useState<KeptTask | null>(null);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const title = text.trim();
    if (!title || !api) return;
    void run(async () => {
      let task = kept?.title === title ? kept : null;
      let split: BreakdownResult | null = null;
      const ok = await performAction(async (client) => {
        if (!task) {
          const created = await client.createTask({ title });
          task = { id: created.id, title };
        }
        split = await client.breakdown(task.id);
      });
      if (ok && split) {
        setResult(split);
        setText("");
        setKept(null);
        return;
      }
      showNotice(strings.breakdownUnavailable);
      setKept(task);
    });
  };

  return (
    <Card className="home-card breakdown-card" icon="✂️" title={strings.breakCardTitle}>
      <p className="muted">{strings.breakCardLine}</p>
      <form className="home-inline-form" onSubmit={submit}>
        <input
          type="text"
          value={text}
          placeholder={strings.breakCardPlaceholder}
          aria-label={strings.breakCardTitle}
          onChange={(e) => setText(e.target.value)}
        />
        <button
          type="submit"
          className="primary"
          aria-label={strings.btnBreakdown}
          title={strings.btnBreakdown}
          disabled={busy || text.trim() === ""}
        >
          {busy ? "…" : <span className="home-arrow">➜</span>}
        </button>
      </form>
      {kept ? (
        <p className="muted home-kept" role="status">
          {strings.breakTaskKept(kept.title)}
        </p>
      ) : null}
      {result ? (
        <ol className="stack-list home-steps">
          {result.steps.map((step, index) => (
            <li key={step.id}>
              <span className="home-step-number ltr">{index + 1}</span>
              <span className="home-item-title">{step.title}</span>
              {step.estimateMin !== null ? (
                <span className="chip ltr">{strings.minutes(step.estimateMin)}</span>
              ) : null}
            </li>
          ))}
        </ol>
      ) : null}
    </Card>
  );
}
