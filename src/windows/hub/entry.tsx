// The hub page: no user interface. It owns the server connection and the
// state every other window follows.
import { getVersion } from "../../shell/app";
import { bootHub } from "./boot";

// Asked at once: the start line need not wait for one more round of the channel.
const version = getVersion().catch(() => "unknown version");

bootHub().then(
  async (store) => {
    console.info(
      `korvane hub ${await version} started (${store.snapshot().paired ? "signed in" : "signed out"})`,
    );
  },
  (err: unknown) => console.error("hub not started", err),
);
