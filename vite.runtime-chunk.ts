import type { Plugin } from "vite";

// The bundler sometimes gives its own small runtime (the CommonJS wrapper React needs) a
// chunk of its own instead of keeping it in the one chunk that uses it. The shell embeds a
// fixed set of files, so the runtime goes back into its only importer.
const runtimeName = "rolldown-runtime";

interface BundleChunk {
  type: "chunk";
  name: string;
  fileName: string;
  code: string;
  imports: string[];
}

type BundleEntry = BundleChunk | { type: "asset"; fileName: string; source: string | Uint8Array };

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/** The runtime's code with its export statement turned into an object of its bindings. */
function runtimeAsObject(code: string): string {
  const exported = /export\s*\{([^}]*)\};?\s*$/.exec(code);
  if (!exported) throw new Error(`${runtimeName}: no export statement at its end`);
  const bindings = exported[1]!
    .split(",")
    .map((s) => s.trim())
    .filter(Boolean)
    .map((spec) => {
      const [local, exportedAs = local] = spec.split(/\s+as\s+/);
      return `${exportedAs}:${local}`;
    });
  return `(()=>{${code.slice(0, exported.index)};return{${bindings.join(",")}}})()`;
}

export function inlineRuntimeChunk(): Plugin {
  return {
    name: "korvane:inline-runtime-chunk",
    enforce: "post",
    generateBundle(_options, bundle) {
      const entries = Object.values(bundle) as BundleEntry[];
      const runtime = entries.find((c): c is BundleChunk => c.type === "chunk" && c.name === runtimeName);
      if (!runtime) return;
      const importers = entries.filter(
        (c): c is BundleChunk => c.type === "chunk" && c.imports.includes(runtime.fileName),
      );
      if (importers.length === 0) throw new Error(`${runtimeName}: imported by no chunk`);
      const base = runtime.fileName.split("/").pop()!;
      const statement = new RegExp(`import\\s*\\{([^}]*)\\}\\s*from\\s*["']\\./${escapeRegExp(base)}["'];?`);
      // Each importer gets its own copy: the helpers keep no state, and a copy is smaller than a file.
      for (const importer of importers) {
        const found = statement.exec(importer.code);
        if (!found) throw new Error(`${runtimeName}: ${importer.fileName} has no import of it to replace`);
        const pattern = found[1]!
          .split(",")
          .map((s) => s.trim())
          .filter(Boolean)
          .map((spec) => {
            const [imported, local = imported] = spec.split(/\s+as\s+/);
            return `${imported}:${local}`;
          });
        importer.code = importer.code.replace(
          found[0],
          `const{${pattern.join(",")}}=${runtimeAsObject(runtime.code)};`,
        );
        importer.imports = importer.imports.filter((f) => f !== runtime.fileName);
      }
      delete bundle[runtime.fileName];
      for (const entry of entries) {
        if (entry.type === "asset" && entry.fileName.endsWith(".html") && typeof entry.source === "string") {
          entry.source = entry.source.replace(
            new RegExp(`\\s*<link rel="modulepreload"[^>]*${escapeRegExp(base)}"[^>]*>`, "g"),
            "",
          );
        }
      }
    },
  };
}
