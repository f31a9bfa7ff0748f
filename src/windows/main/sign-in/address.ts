// The server address field: what the form lets through, and the origin it gives.

import { normaliseServerUrl } from "../../../shared/api";
import { branding } from "../../../shared/branding";
import { isAbsoluteUrl } from "../../../shared/model";

/** Where the address field starts when nothing is stored, and its placeholder. */
export const defaultServerUrl = branding.defaultServerUrl;

export type AddressCheck = { kind: "origin"; origin: string } | { kind: "badUrl" } | { kind: "notUrl" };

/**
 * `notUrl`: the URL field's own check stops it (a non-empty text that is no
 * absolute URL; "host:port" passes, read as a scheme). `badUrl`: it passes the
 * field but names no http or https origin. Else the origin.
 */
export function checkAddress(text: string): AddressCheck {
  const trimmed = text.trim();
  if (trimmed !== "" && !isAbsoluteUrl(trimmed)) return { kind: "notUrl" };
  const origin = normaliseServerUrl(trimmed);
  return origin === null ? { kind: "badUrl" } : { kind: "origin", origin };
}
