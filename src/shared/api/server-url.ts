// The server's address as the user types it, and as the client stores and uses it.

const hasScheme = /^[A-Za-z]+:\/\//;

/**
 * The server origin (scheme, host, and the port when it is not the scheme's
 * default) of a typed address, or null when it is not an http or https URL.
 * An address without a scheme is taken as http.
 */
export function normaliseServerUrl(text: string): string | null {
  const trimmed = text.trim();
  if (trimmed === "") return null;
  let url: URL;
  try {
    url = new URL(hasScheme.test(trimmed) ? trimmed : `http://${trimmed}`);
  } catch {
    return null;
  }
  if (url.protocol !== "http:" && url.protocol !== "https:") return null;
  return url.origin;
}

/** The live socket's URL: ws for an http origin, wss for https. */
export function socketUrl(serverUrl: string): string {
  return `${serverUrl.replace(/^http/, "ws")}/api/v1/ws`;
}
