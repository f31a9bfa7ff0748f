// Scripts the flows and the bench run inside a page (as WebDriver function bodies). They use
// only what the shell gives every page of its own: window.__KORVANE__ and the
// channel's message handler.

/** The window's label, or null on a page that is not the application's. */
export const labelScript = "return window.__KORVANE__ ? window.__KORVANE__.label : null;";

/** [cmd, args, done]: one channel call; done({ok, value} | {ok: false, error}). */
export const invokeScript = `
const [cmd, args, done] = arguments;
window.webkit.messageHandlers.korvane.postMessage({ key: window.__KORVANE__.key, cmd, args })
  .then((value) => done({ ok: true, value: value === undefined ? null : value }),
        (error) => done({ ok: false, error: String(error && error.message) }));`;

/**
 * [cmd, args]: posts a channel call a moment after this script has answered (that
 * answer must reach the driver before the program may end), and does not wait for
 * the call's own answer (quit ends the program before it could come).
 */
export const postScript = `
const [cmd, args] = arguments;
setTimeout(() => {
  window.webkit.messageHandlers.korvane.postMessage({ key: window.__KORVANE__.key, cmd, args }).catch(() => {});
}, 100);
return true;`;

/**
 * [method, args, timeoutMs, done]: calls the hub as every window does (hub:call,
 * answered by hub:reply with the same id); done with the reply.
 */
export const hubCallScript = `
const [method, args, timeoutMs, done] = arguments;
const post = (cmd, a) => window.webkit.messageHandlers.korvane.postMessage({ key: window.__KORVANE__.key, cmd, args: a });
const id = crypto.randomUUID();
const onMessage = (event) => {
  const m = event.detail;
  if (m && m.kind === "event" && m.event === "hub:reply" && m.payload && m.payload.id === id) finish(m.payload);
};
const timer = setTimeout(() => finish({ id, ok: false, error: "no reply from the hub" }), timeoutMs);
function finish(reply) {
  clearTimeout(timer);
  window.removeEventListener("korvane:message", onMessage);
  done(reply);
}
window.addEventListener("korvane:message", onMessage);
post("event.listen", { event: "hub:reply" })
  .then(() => post("event.emit", { event: "hub:call", payload: { id, method, args } }))
  .catch((error) => finish({ id, ok: false, error: String(error && error.message) }));`;
