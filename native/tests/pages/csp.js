import { outcome, report } from "/probe.js";

// Observes from inside the page what the content security policy lets through.
const remote = new URLSearchParams(location.search).get("remote");
const violations = [];
const blocked = [];
document.addEventListener("securitypolicyviolation", (e) => {
  violations.push(e.effectiveDirective);
  blocked.push(e.blockedURI);
});

const dynamic = document.createElement("script");
dynamic.textContent = "window.dynamicRan = true;";
document.head.append(dynamic);

let evalBlocked = false;
try {
  (0, eval)("1 + 1");
} catch {
  evalBlocked = true;
}

const fetched = await outcome(fetch(remote + "fetch"));
// Loopback names of no service of the shell: nothing answers for it there.
await outcome(fetch("http://ipc.localhost/"));
const scriptLoaded = await new Promise((resolve) => {
  const s = document.createElement("script");
  s.src = remote + "script.js";
  s.onload = () => resolve(true);
  s.onerror = () => resolve(false);
  document.head.append(s);
});
const sheet = await new Promise((resolve) => {
  const l = document.createElement("link");
  l.rel = "stylesheet";
  l.href = remote + "style.css";
  l.onload = () => resolve(true);
  l.onerror = () => resolve(false);
  document.head.append(l);
});
const socket = await new Promise((resolve) => {
  try {
    const ws = new WebSocket(remote.replace("http", "ws") + "socket");
    ws.onopen = () => resolve(true);
    ws.onerror = () => resolve(false);
  } catch {
    resolve(false);
  }
});
const font = await outcome(new FontFace("Remote", `url(${remote}font.woff2)`).load());
// Style elements are allowed: the theme depends on them.
const style = document.createElement("style");
style.textContent = "#element { color: rgb(0, 128, 0); }";
document.head.append(style);

await new Promise((r) => setTimeout(r, 200));
report("policy", {
  inlineRan: window.inlineRan === true,
  dynamicRan: window.dynamicRan === true,
  evalBlocked,
  fetched,
  scriptLoaded,
  sheet,
  socket,
  font,
  styleAttribute: getComputedStyle(document.getElementById("attribute")).color,
  styleElement: getComputedStyle(document.getElementById("element")).color,
  violations,
  blocked,
});
