import { ApiError, NetworkError, UnreadableReply } from "../../../shared/api";
import { type Dictionary, strings } from "../../../shared/strings";

export type SignInMode = "signIn" | "signUp" | "forgot" | "reset";

/** The strings entry of a failed submit's text. */
export type AuthErrorKey =
  | "pairUnreachable"
  | "actionFailed"
  | "authWrongPassword"
  | "authEmailTaken"
  | "authTooMany"
  | "authBadCode"
  | "authCheckFields";

const byCode: Readonly<Record<string, AuthErrorKey>> = {
  INVALID_CREDENTIALS: "authWrongPassword",
  EMAIL_TAKEN: "authEmailTaken",
  TOO_MANY_ATTEMPTS: "authTooMany",
  INVALID_CODE: "authBadCode",
};

/** Which text a failed submit shows: kept as its key, so that it is said in the language shown. */
export function authErrorKey(error: unknown, mode: SignInMode): AuthErrorKey {
  if (error instanceof NetworkError) return "pairUnreachable";
  // A proxy's error page: the server behind it did not answer. Any other page
  // that is no JSON is a web server that is not this service.
  if (error instanceof UnreadableReply) return error.status >= 500 ? "pairUnreachable" : "actionFailed";
  // A reply that is no account, a failure of the hub or the credential store.
  if (!(error instanceof ApiError)) return "actionFailed";
  const known = byCode[error.code];
  if (known) return known;
  if (error.code === "VALIDATION") return mode === "signIn" ? "authWrongPassword" : "authCheckFields";
  return error.status >= 500 ? "pairUnreachable" : "actionFailed";
}

/** The text the sign-in form shows for a failed submit. */
export function authErrorText(error: unknown, mode: SignInMode): string {
  return (strings as Dictionary)[authErrorKey(error, mode)];
}
