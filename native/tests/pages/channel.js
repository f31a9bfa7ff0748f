import { call, outcome, report } from "/probe.js";

// Calls that the shell must refuse or answer, as the page sees them.
const handler = window.webkit.messageHandlers.korvane;
const results = {
  wrongKey: await outcome(handler.postMessage({ key: "nope", cmd: "ping", args: {} })),
  noKey: await outcome(handler.postMessage({ cmd: "ping", args: {} })),
  notFound: await outcome(call("Ping")),
  ping: await outcome(call("ping", { n: 1 })),
  refused: await outcome(call("window.close", { label: "main" })),
  listen: await outcome(call("event.listen", { event: "test:hello" })),
  badEvent: await outcome(call("event.emit", { event: "no spaces", payload: 1 })),
};
const opened = window.open("https://example.com/", "_blank");
results.windowOpen = opened === null;
report("channel", results);

// Events from the shell arrive as the DOM event "korvane:message". On "test:go"
// the page broadcasts test:hello, then tries to leave.
window.addEventListener("korvane:message", (e) => {
  if (e.detail.event === "test:go") go();
  else report("message", e.detail);
});
await outcome(call("event.listen", { event: "test:go" }));
report("ready");

async function go() {
  await call("event.emit", { event: "test:hello", payload: { from: window.__KORVANE__.label } });
  document.getElementById("away").click();
  location.href = "https://example.com/elsewhere";
  setTimeout(() => report("still-here", location.href), 500);
}
