import { useCallback, useEffect, useRef, useState } from "react";
import type { ApiClient } from "../../../../shared/api";
import type { DayPlan } from "../../../../shared/model";
import { formatTime } from "../../../../shared/platform/format";
import { strings } from "../../../../shared/strings";
import { Card, useLock } from "../../../../shared/ui";
import { useAction } from "../../context";
import { keptBlocks } from "./plan";
import { LiveText } from "../../../../shared/setup";

export interface DayPlanCardProps {
  api: ApiClient | null;
  /** The sequence number of the last request that asked for a plan; 0 when none. */
  planSeq: number;
}

// The last plan request already answered. It outlives the card, so a plan is
// asked for once per request rather than again on every visit to the view.
let answeredPlanSeq = 0;

/** The day plan: a call to action, or the server's proposal to trim and approve. */
export function DayPlanCard({ api, planSeq }: DayPlanCardProps) {
  const { performAction } = useAction();
  const [proposal, setProposal] = useState<DayPlan | null>(null);
  const [removed, setRemoved] = useState<ReadonlySet<string>>(() => new Set());
  const [working, setWorking] = useState(false);
  const [failed, setFailed] = useState(false);
  const approving = useLock();
  // Only the newest proposal request writes: a late answer never replaces a newer one.
  const ticket = useRef(0);

  const propose = useCallback(async (client: ApiClient) => {
    const mine = ++ticket.current;
    setWorking(true);
    setFailed(false);
    try {
      const plan = await client.dayPlan();
      if (mine !== ticket.current) return;
      setProposal(plan);
      setRemoved(new Set());
    } catch {
      if (mine === ticket.current) setFailed(true);
    } finally {
      if (mine === ticket.current) setWorking(false);
    }
  }, []);

  // Another account's proposal is not shown, nor does its answer land here.
  // biome-ignore lint/correctness/useExhaustiveDependencies: a new client is the reason to start over
  useEffect(() => {
    ticket.current++;
    setProposal(null);
    setWorking(false);
    setFailed(false);
  }, [api]);

  useEffect(() => {
    if (!api || planSeq <= answeredPlanSeq) return;
    answeredPlanSeq = planSeq;
    void propose(api);
  }, [api, planSeq, propose]);

  useEffect(
    () => () => {
      ticket.current++;
    },
    [],
  );

  if (!proposal) {
    return (
      <div className="plan-cta">
        <button
          type="button"
          className="primary"
          disabled={working}
          aria-busy={working || undefined}
          onClick={() => api && propose(api)}
        >
          {working ? strings.planWorking : `🪄 ${strings.planButton}`}
        </button>
        <LiveText as="span" className="error" role="alert">
          {failed ? strings.actionFailed : null}
        </LiveText>
      </div>
    );
  }

  const kept = keptBlocks(proposal.blocks, removed);
  const toggle = (taskId: string) =>
    setRemoved((current) => {
      const next = new Set(current);
      if (!next.delete(taskId)) next.add(taskId);
      return next;
    });
  const approve = () =>
    approving.run(async () => {
      if (await performAction((client) => client.applyDayPlan({ blocks: kept }))) setProposal(null);
    });

  return (
    <Card
      icon="🪄"
      title={strings.planTitle}
      className="plan-card"
      action={<span className="muted">{strings.planEnergy(proposal.energy)}</span>}
    >
      {proposal.blocks.length === 0 ? (
        <p className="muted card-note">{strings.planEmpty}</p>
      ) : (
        <ol className="plan-blocks">
          {proposal.blocks.map((block) => {
            const out = removed.has(block.taskId);
            return (
              <li key={block.taskId} className={out ? "plan-block removed" : "plan-block"}>
                <span className="plan-time ltr">{block.startAt ? formatTime(block.startAt) : "—"}</span>
                <bdi className="plan-title">{block.title}</bdi>
                {block.estimateMin !== null && (
                  <span className="chip">{strings.minutes(block.estimateMin)}</span>
                )}
                {block.startAt === null ? (
                  <span className="muted plan-no-time">{strings.planNoTime}</span>
                ) : (
                  <button
                    type="button"
                    className="ghost plan-toggle"
                    aria-pressed={out}
                    disabled={approving.busy}
                    onClick={() => toggle(block.taskId)}
                  >
                    {out ? strings.planKeep : strings.planRemove}
                  </button>
                )}
              </li>
            );
          })}
        </ol>
      )}
      <div className="plan-actions">
        {kept.length > 0 && (
          <button
            type="button"
            className="primary"
            disabled={approving.busy}
            aria-busy={approving.busy || undefined}
            onClick={approve}
          >
            {strings.planApprove}
          </button>
        )}
        <button type="button" className="ghost" disabled={approving.busy} onClick={() => setProposal(null)}>
          {strings.planDismiss}
        </button>
      </div>
    </Card>
  );
}
