import { DrivenKorvane, freshUser } from "../lib/korvane.ts";
import { sleep } from "../lib/wait.ts";
const env = freshUser(process.env.KORVANE_TEST_ROOT!);
const k = await DrivenKorvane.launch(env);
await sleep(5000);
for (const h of await k.driver.handles()) { await k.driver.switchTo(h); console.log(h, await k.driver.execute("return [window.__KORVANE__ && window.__KORVANE__.label, location.href, document.readyState, performance.now()]")); }
await k.use("hub");
console.log(await k.driver.execute("return document.documentElement.outerHTML.slice(0,2000)"));
console.log(await k.driver.execute("const n=performance.getEntriesByType('navigation')[0]; return [performance.timeOrigin, n && n.loadEventEnd, performance.timing.loadEventEnd]"));
console.log(k.execAt, k.memory());
console.log(k.stderr().split("\n").filter(l=>!l.includes("preload")).join("\n"));
await k.stop();
