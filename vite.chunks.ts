// Which shared chunk a module lands in, decided by where the module lives.
//
// The pages' files carry fixed stems (the shell embeds exactly these), and each
// page preloads a fixed set of shared chunks. So a shared module does not get
// an automatic chunk: it belongs to the chunk of its folder. A module in no
// folder below stays in the entry that imports it (or joins the chunk of a
// module below that imports it); a module shared by several pages and matched
// by nothing would make an extra chunk, which the dist test refuses.
//
// The chunk names, in the order their rules are tried, and which of them carry a style
// sheet, are the one list in vite.chunks.json, which the dist tests (pages and native)
// read too. Paths are relative to the project root. Keep docs/architecture.md ("Shared
// chunks") in step.
import chunkList from "./vite.chunks.json" with { type: "json" };

export interface ChunkRule {
  chunk: string;
  modules: readonly string[];
}

/** The shared chunks' file stems, in rule order. */
export const sharedChunks: readonly string[] = chunkList.chunks;

const modulesOf: Record<string, readonly string[]> = {
  // Loaded by every page, the hub included: no React, no zod and no style sheet here.
  appearance: [
    "src/shell/core",
    "src/shell/event",
    // The few plain values of the model and the server client that every page needs.
    "src/shared/model/vocabulary",
    "src/shared/api/errors",
    "src/shared/api/deadline",
    "src/shared/hub-rpc/",
    "src/shared/branding/",
    "src/shared/strings/",
    "src/shared/theme/",
    "src/shared/repeat-rule/",
    "src/shared/views/",
  ],
  // zod, the data model's schemas, the contracts and the server client: the pages that check
  // what they receive load them (hub, main, and a widget that calls the server once signed in).
  model: ["node_modules/zod/", "src/shared/model/", "src/shared/contracts/", "src/shared/api/"],
  // React, the page hooks and the base style sheet: every page but the hub.
  setup: ["node_modules/react/", "node_modules/react-dom/", "node_modules/scheduler/", "src/shared/setup/"],
  window: ["src/shell/window"],
  app: ["src/shell/app"],
  // Key-value store, shell wrappers, widget manager, formatters, and the
  // remaining page-side shell bindings (HTTP, sockets, notifications, ...).
  format: ["src/shared/platform/", "src/shared/widgets/", "src/shell/"],
  "live-state": ["src/shared/live-state/"],
  notifications: ["src/shared/ui/", "src/shared/lists/"],
  CommandBox: ["src/shared/command/"],
};

const unlisted = Object.keys(modulesOf).filter((chunk) => !sharedChunks.includes(chunk));
if (unlisted.length > 0) throw new Error(`vite.chunks.json does not list the chunks ${unlisted.join(", ")}`);

export const chunkRules: readonly ChunkRule[] = sharedChunks.map((chunk) => {
  const modules = modulesOf[chunk];
  if (!modules) throw new Error(`vite.chunks.json lists "${chunk}", which has no modules in vite.chunks.ts`);
  return { chunk, modules };
});

// The hub page loads no style sheet, so only chunks it never loads may carry one.
export const chunksWithStyles: ReadonlySet<string> = new Set(chunkList.withStyles);

const styleSheet = /\.css$/;

// "dir/" matches everything below dir; "dir/name" matches name.ts, name.tsx, ... and the folder name/.
function matches(path: string, pattern: string): boolean {
  if (pattern.endsWith("/")) return path.startsWith(pattern);
  if (path.startsWith(`${pattern}/`)) return true;
  return path.startsWith(`${pattern}.`) && !path.slice(pattern.length + 1).includes("/");
}

/** The chunk for a module path relative to the project root, or null. */
export function chunkOf(path: string): string | null {
  const normal = path.replaceAll("\\", "/").replace(/\?.*$/, "");
  const rule = chunkRules.find((r) => r.modules.some((m) => matches(normal, m)));
  if (!rule) return null;
  if (styleSheet.test(normal) && !chunksWithStyles.has(rule.chunk)) {
    throw new Error(
      `${normal}: a style sheet in the "${rule.chunk}" chunk would load in the hub page; ` +
        `put it under src/shared/setup/ (base sheet), src/shared/ui/ or src/shared/command/`,
    );
  }
  return rule.chunk;
}

/** Code-splitting groups for rolldown, highest priority first (lower layers first). */
export function chunkGroups(root: string) {
  const prefix = root.replaceAll("\\", "/").replace(/\/?$/, "/");
  return chunkRules.map((rule, index) => ({
    name: rule.chunk,
    priority: chunkRules.length - index,
    test: (id: string) => {
      const normal = id.replaceAll("\\", "/");
      return normal.startsWith(prefix) && chunkOf(normal.slice(prefix.length)) === rule.chunk;
    },
  }));
}
