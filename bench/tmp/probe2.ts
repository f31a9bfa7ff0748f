import { DrivenKorvane, freshUser } from "../lib/korvane";
const env = freshUser(process.env.KORVANE_TEST_ROOT!);
const k = await DrivenKorvane.launch(env);
await k.use("main");
console.log(await k.driver.execute("const a=[]; for (let i=0;i<20;i++){ let t=performance.now(); let s=0; for(let j=0;j<20000;j++) s+=j; a.push(performance.now()-t);} return [a, crossOriginIsolated, performance.now()]"));
console.log(await k.driver.executeAsync(`const done=arguments[0]; (async()=>{ const t0=performance.now(); const k=window.__KORVANE__.key; for(let i=0;i<2000;i++){ await window.webkit.messageHandlers.korvane.postMessage({key:k, cmd:'app.name', args:{}}); } done((performance.now()-t0)/2000); })()`));
await k.stop();
