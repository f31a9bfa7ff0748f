import { errorCode } from "../../../shared/hub-rpc";
import type { BreakdownProposal } from "../../../shared/model";
import { strings } from "../../../shared/strings";

/** Why no proposal came: the task has steps already (a conflict), or anything else. */
export function proposalFailureText(err: unknown): string {
  return errorCode(err) === "conflict" ? strings.breakdownAlready : strings.breakdownUnavailable;
}

/** A proposed step's estimate as the panel shows it after the title; null without one. */
export function stepEstimate(step: BreakdownProposal["steps"][number]): string | null {
  return step.estimateMin === null ? null : strings.focusMinutes(step.estimateMin);
}
