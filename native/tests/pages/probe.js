// Shared by the test pages: talk to the test's native side through the channel.
const internals = window.__KORVANE__;

export function call(cmd, args = {}) {
  return window.webkit.messageHandlers.korvane.postMessage({ key: internals.key, cmd, args });
}

// Sends a finding to the test ("report" is a command only the test handles).
export function report(kind, data = null) {
  return call("report", { kind, data });
}

export async function outcome(promise) {
  try {
    return { ok: true, value: await promise };
  } catch (error) {
    return { ok: false, error: String(error && error.message !== undefined ? error.message : error) };
  }
}
