import { useEffect, useId, useState } from "react";
import type { ApiClient } from "../../../shared/api";
import type { BreakdownRequest } from "../../../shared/hub-rpc";
import type { BreakdownProposal } from "../../../shared/model";
import { isolate, strings } from "../../../shared/strings";
import { useAction } from "../context";
import { useLock } from "../../../shared/ui";
import { proposalFailureText, stepEstimate } from "./breakdown";
import "./breakdown-panel.css";

export interface BreakdownPanelProps {
  api: ApiClient | null;
  request: BreakdownRequest;
  onClose(): void;
}

/**
 * Stands above the current view while a widget asks to break a task down: the
 * server proposes steps, the user takes them or not.
 */
export function BreakdownPanel({ api, request, onClose }: BreakdownPanelProps) {
  const { performAction } = useAction();
  const { busy: accepting, run } = useLock();
  const [proposal, setProposal] = useState<BreakdownProposal | null>(null);
  const [error, setError] = useState<string | null>(null);
  const headingId = useId();

  useEffect(() => {
    setProposal(null);
    setError(null);
    if (!api) return;
    // An answer for a panel that went, or for another task, is dropped.
    let current = true;
    api.breakdownProposal(request.taskId).then(
      (answer) => current && setProposal(answer),
      (err: unknown) => current && setError(proposalFailureText(err)),
    );
    return () => {
      current = false;
    };
  }, [api, request.taskId]);

  const accept = () =>
    run(async () => {
      if (!proposal) return;
      const ok = await performAction(async (client) => {
        const decision = await client.decideBreakdown(proposal.proposalId, true);
        // The server did not take the steps: that is not a success.
        if (!decision.accepted) throw new Error("the proposal was not accepted");
      });
      if (ok) onClose();
    });

  const decline = () => {
    onClose();
    if (proposal && api) api.decideBreakdown(proposal.proposalId, false).catch(() => undefined);
  };

  return (
    <section className="card breakdown-panel" aria-labelledby={headingId} aria-live="polite">
      <h2 id={headingId}>{strings.breakdownQuestion(isolate(request.title))}</h2>
      {error !== null ? (
        <p className="muted">{error}</p>
      ) : proposal ? (
        <ol className="breakdown-steps">
          {proposal.steps.map((step, index) => (
            // biome-ignore lint/suspicious/noArrayIndexKey: the steps are a fixed list in the server's order
            <li key={index}>
              {/* Isolated, so a title in the other language keeps its estimate after it. */}
              <bdi>{step.title}</bdi>
              {step.estimateMin !== null ? (
                <>
                  {" · "}
                  <bdi>{stepEstimate(step)}</bdi>
                </>
              ) : null}
            </li>
          ))}
        </ol>
      ) : (
        <p className="muted">{strings.breakdownWorking}</p>
      )}
      <div className="breakdown-actions">
        {proposal ? (
          <button type="button" className="primary" disabled={accepting} onClick={accept}>
            {strings.btnBreakdownAccept}
          </button>
        ) : null}
        <button type="button" disabled={accepting} onClick={decline}>
          {proposal ? strings.btnBreakdownDecline : strings.cancel}
        </button>
      </div>
    </section>
  );
}
