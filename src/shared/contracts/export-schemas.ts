// Writes the contracts' JSON Schema export: npm run export-schemas -- <outdir>
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { exportSchemas } from "./json-schema";

const outDir = process.argv[2];
if (!outDir) {
  console.error("usage: npm run export-schemas -- <outdir>");
  process.exit(2);
}

function write(path: string, value: unknown): void {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, `${JSON.stringify(value, null, 2)}\n`);
}

const { manifest, files } = exportSchemas();
for (const [file, schema] of Object.entries(files)) write(join(outDir, file), schema);
write(join(outDir, "manifest.json"), manifest);
console.log(
  `export-schemas: ${manifest.contracts.length} contracts, ${manifest.records.length} records in ${outDir}`,
);
