import { type FormEvent, useState } from "react";
import type { ApiClient } from "../../../../shared/api";
import type { BreakdownResult } from "../../../../shared/model";
import type { KvStore } from "../../../../shared/platform/kv-store";
import { LiveText } from "../../../../shared/setup";
import { isolate, strings } from "../../../../shared/strings";
import { Card, useDraft, useLock } from "../../../../shared/ui";
import { type MadeTask, taskFor, useAction } from "../../context";
import { homeDrafts } from "./drafts";

/**
 * A title in, numbered steps out: the card creates the task, then asks the
 * server to split it. When only the split fails the task stays, the card says
 * so, and sending the same title again splits that task instead of making another.
 * What is typed is kept until it is split; typing meanwhile stays in the field.
 */
export function BreakdownCard({ api, kv }: { api: ApiClient | null; kv: KvStore | null }) {
  const { performAction, showNotice } = useAction();
  const { busy, run } = useLock();
  const { text, setText, sent } = useDraft(kv, homeDrafts.breakdown);
  const [result, setResult] = useState<BreakdownResult | null>(null);
  const [kept, setKept] = useState<MadeTask | null>(null);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const typed = text;
    const title = typed.trim();
    if (!title || !api) return;
    void run(async () => {
      let task = kept;
      let split: BreakdownResult | null = null;
      const ok = await performAction(async (client) => {
        task = await taskFor(client, title, kept);
        split = await client.breakdown(task.id);
      });
      if (ok && split) {
        setResult(split);
        sent(typed);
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
          {busy ? "…" : <span className="reading-arrow">➜</span>}
        </button>
      </form>
      <LiveText className="muted home-kept">
        {kept ? strings.breakTaskKept(isolate(kept.title)) : null}
      </LiveText>
      {result ? (
        <ol className="stack-list home-steps">
          {result.steps.map((step, index) => (
            <li key={step.id}>
              <span className="home-step-number ltr">{index + 1}</span>
              <bdi className="home-item-title">{step.title}</bdi>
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
