import { report } from "/probe.js";

// Every window reports each document it loads, with what the shell gave it.
const query = new URLSearchParams(location.search);
const internals = window.__KORVANE__;
report("loaded", {
  label: internals.label,
  frozen: Object.isFrozen(internals),
  path: location.pathname,
  query: location.search,
  secure: window.isSecureContext,
  uuid: typeof crypto.randomUUID === "function" ? crypto.randomUUID().length : 0,
});

if (query.has("ticks")) {
  // A hidden window keeps running its timers.
  let ticks = 0;
  const timer = setInterval(() => {
    ticks += 1;
    if (ticks === Number(query.get("ticks"))) {
      clearInterval(timer);
      report("ticked", { ticks, hidden: document.visibilityState });
    }
  }, 50);
}

// Streams the shell opened for this page (moves, menus) arrive as callback messages.
window.addEventListener("korvane:message", (e) => {
  if (e.detail.kind === "callback") report("callback", e.detail);
});

if (query.has("clicks")) {
  document.addEventListener("mousedown", (e) => report("clicked", { x: e.screenX, y: e.screenY }));
}
