// The hub page: no user interface. It owns the server connection and the
// state every other window follows.
import { getVersion } from "../../shell/app";
import { bootHub } from "./boot";

bootHub().then(
  async (store) => {
    const version = await getVersion().catch(() => "unknown version");
    console.info(`korvane hub ${version} started (${store.snapshot().paired ? "signed in" : "signed out"})`);
  },
  (err: unknown) => console.error("hub not started", err),
);
