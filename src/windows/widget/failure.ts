import { errorCode, notSavedText } from "../../shared/hub-rpc";

/**
 * The failure text of a now/next action: none when the thing acted on is gone
 * or already changed elsewhere (the next state shows it), else why it was not saved.
 */
export function nowActionFailure(err: unknown): string | null {
  const code = errorCode(err);
  return code === "not_found" || code === "conflict" ? null : notSavedText(err);
}

/** A focus start or end refused because the session is gone or another runs: the main window decides. */
export function isStaleFocus(err: unknown): boolean {
  const code = errorCode(err);
  return code === "not_found" || code === "conflict";
}
