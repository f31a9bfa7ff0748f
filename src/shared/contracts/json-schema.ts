import { z } from "zod";
import { type HandRule, handRules, refusalMessages } from "../model/annotations";
import { eventPayloads, serverEventTypes } from "../model/events";
import { Timestamp } from "../model/primitives";
import { listQueries, replyRecords, requestBodies } from "./catalogue";

/**
 * The contracts as JSON Schema (draft-07) for the stand-in server, with a manifest of the few
 * rules that JSON Schema cannot state. Every node is written inline (no `$ref`).
 */

export const jsonSchemaDraft = "http://json-schema.org/draft-07/schema#";

/** The white space that trimming removes (the set of JavaScript's String.prototype.trim). */
export const trimmedWhiteSpace = [
  "U+0009",
  "U+000A",
  "U+000B",
  "U+000C",
  "U+000D",
  "U+0020",
  "U+00A0",
  "U+1680",
  "U+2000",
  "U+2001",
  "U+2002",
  "U+2003",
  "U+2004",
  "U+2005",
  "U+2006",
  "U+2007",
  "U+2008",
  "U+2009",
  "U+200A",
  "U+2028",
  "U+2029",
  "U+202F",
  "U+205F",
  "U+3000",
  "U+FEFF",
];

/** A hand rule and where it applies: a JSON Pointer, with `*` standing for every array element. */
export interface LocatedRule extends HandRule {
  path: string;
}

export type EntryKind = "body" | "query" | "record" | "event";

export interface ManifestEntry {
  name: string;
  file: string;
  kind: EntryKind;
  /** The rules JSON Schema cannot state, in words. */
  crossFieldRules: string[];
  /** The same rules, for code. */
  handRules: LocatedRule[];
}

export interface Manifest {
  $comment: string[];
  draft: string;
  trimmedWhiteSpace: string[];
  contracts: ManifestEntry[];
  records: ManifestEntry[];
}

const howToUse = [
  "Each contract file is a draft-07 JSON Schema of one request body or list query; records/ and events/ hold what the server sends, for its own tests.",
  "Before validating, apply each handRules entry that has trim, lowercase or decimal to the value at its path (query parameters are text until then).",
  "After validating, apply the atLeastOneOf and check rules; an absent key takes its property's `default`.",
  "maxLength and minLength count Unicode code points; an integer may be written with a zero fraction (2.0).",
  "A node's errorMessage maps a failing keyword to the refusal message that the server reports for it; other refusals use free wording.",
];

export function toServerJsonSchema(schema: z.ZodType): Record<string, unknown> {
  return z.toJSONSchema(schema, { target: "draft-07", io: "input", metadata: refusalMessages });
}

function pointerSegment(key: string): string {
  return `/${key.replace(/~/g, "~0").replace(/\//g, "~1")}`;
}

function inner(schema: z.core.$ZodType): [string, z.core.$ZodType][] {
  const def = (schema as z.core.$ZodTypes)._zod.def;
  switch (def.type) {
    case "object":
      return Object.entries(def.shape).map(([key, field]) => [pointerSegment(key), field]);
    case "array":
      return [["/*", def.element]];
    case "optional":
    case "nullable":
    case "default":
    case "prefault":
    case "readonly":
    case "nonoptional":
      return [["", def.innerType]];
    case "pipe":
      return [
        ["", def.in],
        ["", def.out],
      ];
    case "union":
      return def.options.map((option) => ["", option]);
    default:
      return [];
  }
}

/** Every hand rule registered anywhere inside `schema`, with its path. */
export function locateHandRules(schema: z.core.$ZodType, path = ""): LocatedRule[] {
  const own = handRules.get(schema);
  const found: LocatedRule[] = own ? [{ path, ...own }] : [];
  for (const [segment, child] of inner(schema)) found.push(...locateHandRules(child, path + segment));
  return found;
}

export function describeRule(rule: LocatedRule): string[] {
  const at = rule.path || "the body";
  const words: string[] = [];
  if (rule.trim && rule.lowercase) {
    words.push(`${at}: trimmed, then lower-cased, before its rules apply; that text is the value`);
  } else if (rule.trim) {
    words.push(`${at}: trimmed before its rules apply; the trimmed text is the value`);
  }
  if (rule.decimal) {
    words.push(
      `${at}: the query text is read as a decimal number before its rules apply (white space around it ignored; text that is not a number is refused)`,
    );
  }
  if (rule.atLeastOneOf) {
    const fields = rule.atLeastOneOf.fields.join(", ");
    words.push(
      `${at}: at least one of ${fields} must be present, else refused with "${rule.atLeastOneOf.message}"`,
    );
  }
  if (rule.check) words.push(`${at}: ${rule.check}`);
  return words;
}

function entry(name: string, kind: EntryKind, file: string, schema: z.ZodType): ManifestEntry {
  const rules = locateHandRules(schema);
  return { name, file, kind, crossFieldRules: rules.flatMap(describeRule), handRules: rules };
}

/** The frame of one event type, as the server sends it on the live socket. */
export function eventFrame(type: keyof typeof eventPayloads) {
  return z.object({ type: z.literal(type), payload: eventPayloads[type], at: Timestamp });
}

/** Every file of the export by its path under the output folder, and the manifest. */
export function exportSchemas(): { manifest: Manifest; files: Record<string, Record<string, unknown>> } {
  const files: Record<string, Record<string, unknown>> = {};
  const add = (name: string, kind: EntryKind, folder: string, schema: z.ZodType): ManifestEntry => {
    const made = entry(name, kind, `${folder}${name}.schema.json`, schema);
    files[made.file] = toServerJsonSchema(schema);
    return made;
  };
  const contracts = [
    ...Object.entries(requestBodies).map(([name, schema]) => add(name, "body", "", schema)),
    ...Object.entries(listQueries).map(([name, schema]) => add(name, "query", "", schema)),
  ];
  const records = [
    ...Object.entries(replyRecords).map(([name, schema]) => add(name, "record", "records/", schema)),
    ...serverEventTypes.map((type) => add(type, "event", "events/", eventFrame(type))),
  ];
  return {
    manifest: { $comment: howToUse, draft: jsonSchemaDraft, trimmedWhiteSpace, contracts, records },
    files,
  };
}
