import { errorCode } from "../../../shared/hub-rpc";
import type { BreakdownProposal } from "../../../shared/model";
import { strings } from "../../../shared/strings";

/** Why no proposal came: the task has steps already (a conflict), or anything else. */
export function proposalFailureText(err: unknown): string {
  return errorCode(err) === "conflict" ? strings.breakdownAlready : strings.breakdownUnavailable;
}

/** A proposed step as the panel lists it: its title, and its estimate when it has one. */
export function stepText(step: BreakdownProposal["steps"][number]): string {
  return step.estimateMin === null ? step.title : `${step.title} · ${strings.focusMinutes(step.estimateMin)}`;
}
