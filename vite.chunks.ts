// Which shared chunk a module lands in, decided by where the module lives.
//
// The pages' files carry fixed stems (the shell embeds exactly these), and each
// page preloads a fixed set of shared chunks. So a shared module does not get
// an automatic chunk: it belongs to the chunk of its folder. A module in no
// folder below stays in the entry that imports it (or joins the chunk of a
// module below that imports it); a module shared by several pages and matched
// by nothing would make an extra chunk, which the dist test refuses.
//
// Rules are tried in order. Paths are relative to the project root. Keep
// docs/architecture.md ("Shared chunks") in step.

export interface ChunkRule {
  chunk: string;
  modules: readonly string[];
}

export const chunkRules: readonly ChunkRule[] = [
  {
    // Loaded by every page, the hub included: no React and no style sheet here.
    chunk: "appearance",
    modules: [
      "node_modules/zod/",
      "src/shell/core",
      "src/shell/event",
      "src/shared/model/",
      "src/shared/contracts/",
      "src/shared/api/",
      "src/shared/hub-rpc/",
      "src/shared/branding/",
      "src/shared/strings/",
      "src/shared/theme/",
      "src/shared/repeat-rule/",
      "src/shared/views/",
    ],
  },
  {
    // React, the page hooks and the base style sheet: every page but the hub.
    chunk: "setup",
    modules: [
      "node_modules/react/",
      "node_modules/react-dom/",
      "node_modules/scheduler/",
      "src/shared/setup/",
    ],
  },
  { chunk: "window", modules: ["src/shell/window"] },
  { chunk: "app", modules: ["src/shell/app"] },
  {
    // Key-value store, shell wrappers, widget manager, formatters, and the
    // remaining page-side shell bindings (HTTP, sockets, notifications, ...).
    chunk: "format",
    modules: ["src/shared/platform/", "src/shared/widgets/", "src/shell/"],
  },
  { chunk: "live-state", modules: ["src/shared/live-state/"] },
  { chunk: "notifications", modules: ["src/shared/ui/", "src/shared/lists/"] },
  { chunk: "CommandBox", modules: ["src/shared/command/"] },
];

// The hub page loads no style sheet, so only chunks it never loads may carry one.
export const chunksWithStyles: ReadonlySet<string> = new Set(["setup", "notifications", "CommandBox"]);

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
