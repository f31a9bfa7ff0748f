// A private home for one flow group or one bench user: the program's saved
// positions, local storage and single-instance socket live here, apart from
// every other test.
import fs from "node:fs";
import path from "node:path";

export interface Home {
  dir: string;
  /** The variables that put the program in this home. */
  env: Record<string, string>;
}

/** A new folder `<prefix>-XXXXXX` under `root`, with the XDG folders inside. */
export function makeHome(root: string, prefix: string): Home {
  const dir = fs.mkdtempSync(path.join(root, `${prefix}-`));
  const env = {
    HOME: dir,
    XDG_CONFIG_HOME: path.join(dir, ".config"),
    XDG_DATA_HOME: path.join(dir, ".local/share"),
    XDG_CACHE_HOME: path.join(dir, ".cache"),
    XDG_RUNTIME_DIR: path.join(dir, "run"),
  };
  for (const folder of Object.values(env)) fs.mkdirSync(folder, { recursive: true });
  fs.chmodSync(env.XDG_RUNTIME_DIR, 0o700);
  return { dir, env };
}
