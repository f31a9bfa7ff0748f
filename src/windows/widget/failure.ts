import { errorCode } from "../../shared/hub-rpc";
import { strings } from "../../shared/strings";

/**
 * The failure text of a now/next action: none when the thing acted on is gone
 * or already changed elsewhere (the next state shows it), else "that didn't work".
 */
export function nowActionFailure(err: unknown): string | null {
  const code = errorCode(err);
  return code === "not_found" || code === "conflict" ? null : strings.actionFailed;
}

/** A focus start or end refused because the session is gone or another runs: the main window decides. */
export function isStaleFocus(err: unknown): boolean {
  const code = errorCode(err);
  return code === "not_found" || code === "conflict";
}
