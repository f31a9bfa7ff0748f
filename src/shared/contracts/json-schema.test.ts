import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import Ajv, { type ErrorObject } from "ajv";
import { afterAll, describe, expect, it } from "vitest";
import type { z } from "zod";
import { parseServerEvent } from "../model/events";
import { at, nowNext, reminder, settings, task } from "../../testing/model-fixtures";
import { listQueries, replyRecords, requestBodies } from "./catalogue";
import { type ContractCase, contractCases } from "../../testing/contract-cases";
import {
  exportSchemas,
  jsonSchemaDraft,
  type LocatedRule,
  type ManifestEntry,
  trimmedWhiteSpace,
} from "./json-schema";
import { readDecimal } from "./rules";

type Json = Record<string, unknown>;
const { manifest, files } = exportSchemas();
const entries = [...manifest.contracts, ...manifest.records];
const entryOf = (name: string) => entries.find((e) => e.name === name)!;
const schemaOf = (name: string) => files[entryOf(name).file]!;

// A validator of the kind the server uses: draft-07, and `errorMessage` as a plain annotation.
// Requests take their defaults from the schema; replies are only checked.
const validator = (useDefaults: boolean) => {
  const ajv = new Ajv({ allErrors: true, useDefaults, strictTypes: false });
  ajv.addVocabulary(["errorMessage"]);
  return ajv;
};
const forRequests = validator(true);
const forReplies = validator(false);
const compiled = new Map([
  ...manifest.contracts.map((e) => [e.name, forRequests.compile(files[e.file]!)] as const),
  ...manifest.records.map((e) => [e.name, forReplies.compile(files[e.file]!)] as const),
]);

const isObject = (value: unknown): value is Json =>
  typeof value === "object" && value !== null && !Array.isArray(value);

function prepareAt(value: unknown, segments: string[], rule: LocatedRule, set: (v: unknown) => void): void {
  if (segments.length === 0) {
    if (rule.decimal) set(readDecimal(value));
    if (typeof value !== "string" || !rule.trim) return;
    const trimmed = value.trim();
    set(rule.lowercase ? trimmed.toLowerCase() : trimmed);
    return;
  }
  const [head, ...rest] = segments as [string, ...string[]];
  if (head === "*" && Array.isArray(value)) {
    value.forEach((item, i) => prepareAt(item, rest, rule, (v) => (value[i] = v)));
  } else if (isObject(value) && Object.hasOwn(value, head)) {
    prepareAt(value[head], rest, rule, (v) => (value[head] = v));
  }
}

function messageOf(schema: Json, error: ErrorObject): string | undefined {
  let node: unknown = schema;
  for (const segment of error.schemaPath.split("/").slice(1, -1))
    node = (node as Json)[segment.replace(/~1/g, "/").replace(/~0/g, "~")];
  return ((node as Json).errorMessage as Record<string, string> | undefined)?.[error.keyword];
}

/** What the server does with the export: prepare, validate, then the whole-body rules. */
function serverCheck(entry: ManifestEntry, input: unknown) {
  const holder = { value: structuredClone(input) };
  for (const rule of entry.handRules) {
    prepareAt(holder.value, rule.path.split("/").slice(1), rule, (v) => (holder.value = v));
  }
  const body = holder.value;
  const validate = compiled.get(entry.name)!;
  let accepted = validate(body);
  const messages = (validate.errors ?? []).map((error) => messageOf(files[entry.file]!, error));
  for (const { atLeastOneOf } of entry.handRules) {
    if (atLeastOneOf && isObject(body) && !atLeastOneOf.fields.some((field) => body[field] !== undefined)) {
      accepted = false;
      messages.push(atLeastOneOf.message);
    }
  }
  return { accepted, value: body, messages };
}

describe("the JSON Schema export accepts and refuses as the contracts do", () => {
  it.each(contractCases.map((c) => [`${c.contract}: ${c.label}`, c] as [string, ContractCase]))(
    "%s",
    (_label, { contract, input, accepted, value, message }) => {
      const entry = entryOf(contract);
      const result = serverCheck(entry, input);
      expect(result.accepted).toBe(accepted);
      if (value) {
        const listed = Object.keys(schemaOf(contract).properties as Json);
        const kept = Object.fromEntries(
          Object.entries(result.value as Json).filter(([key]) => listed.includes(key)),
        );
        expect(kept).toEqual(value);
      }
      if (message) expect(result.messages).toContain(message);
    },
  );
});

describe("the exported records hold the server's replies to what the client accepts", () => {
  const astral = "𝄞".repeat(301);
  it.each([
    ["Task", task(), true],
    ["Task", { ...task(), priority: 4 }, false],
    ["Task", { ...task(), title: astral }, false],
    ["Task", { ...task(), createdAt: "1900-02-29T00:00:00Z" }, false],
    ["Task", { ...task(), activationCost: undefined, seriesId: null }, true],
    ["NowNext", nowNext(), true],
    ["Settings", settings(), true],
    ["Settings", { ...settings(), preferences: [] }, false],
    ["CalendarConnect", { url: "https://accounts.example/auth" }, true],
  ])("%s %#", (name, value, ok) => {
    const schema = (replyRecords as Record<string, z.ZodType>)[name]!;
    expect(schema.safeParse(value).success).toBe(ok);
    expect(compiled.get(name)!(structuredClone(value))).toBe(ok);
  });

  it.each([
    ["focus.tick", { sessionId: reminder().id, remainingSec: 5 }, true],
    ["focus.tick", { sessionId: reminder().id, remainingSec: -5 }, false],
    ["reminder.fired", { reminder: reminder(), actions: ["done"] }, true],
    ["reminder.resolved", { reminderId: reminder().id, action: "acked", channel: null }, true],
    ["now_next.updated", nowNext(), true],
  ])("event %s %#", (type, payload, ok) => {
    const frame = { type, payload, at };
    expect(parseServerEvent(JSON.stringify(frame)) !== null).toBe(ok);
    expect(compiled.get(type)!(frame)).toBe(ok);
  });
});

describe("the export's form", () => {
  // What the server's validator (draft 4/6/7) understands; a zod upgrade that emits more shows up here.
  const keywords = new Set([
    "$schema",
    "type",
    "properties",
    "required",
    "additionalProperties",
    "propertyNames",
    "items",
    "minItems",
    "maxItems",
    "minLength",
    "maxLength",
    "pattern",
    "minimum",
    "maximum",
    "enum",
    "const",
    "anyOf",
    "default",
    "errorMessage",
  ]);
  const nodes = function* (node: unknown, path: string): Generator<[string, Json]> {
    if (!isObject(node)) return;
    yield [path, node];
    for (const [key, child] of Object.entries(node)) {
      if (key === "properties")
        for (const [name, sub] of Object.entries(child as Json)) yield* nodes(sub, `${path}/${name}`);
      else if (key === "anyOf")
        for (const [i, sub] of (child as unknown[]).entries()) yield* nodes(sub, `${path}/anyOf/${i}`);
      else if (key === "items" || key === "additionalProperties" || key === "propertyNames")
        yield* nodes(child, `${path}/${key}`);
    }
  };

  it("lists every contract and record once, each in its own draft-07 file", () => {
    expect(manifest.contracts.map((e) => e.name).sort()).toEqual(
      Object.keys({ ...requestBodies, ...listQueries }).sort(),
    );
    for (const entry of entries) {
      expect(files[entry.file]?.$schema).toBe(jsonSchemaDraft);
      expect(entries.filter((e) => e.file === entry.file)).toHaveLength(1);
    }
    expect(manifest.contracts.find((e) => e.name === "SignUpRequest")?.file).toBe(
      "SignUpRequest.schema.json",
    );
  });

  it("uses only keywords the server's validator knows, and no references", () => {
    const unknown = Object.entries(files).flatMap(([file, schema]) =>
      [...nodes(schema, file)].flatMap(([path, node]) =>
        Object.keys(node)
          .filter((k) => !keywords.has(k))
          .map((k) => `${path}: ${k}`),
      ),
    );
    expect(unknown).toEqual([]);
  });

  it("describes every hand rule in words", () => {
    for (const entry of entries)
      expect(entry.crossFieldRules.length).toBeGreaterThanOrEqual(entry.handRules.length);
    expect(entryOf("CheckinRequest").crossFieldRules).toEqual([
      'the body: at least one of mood, energy must be present, else refused with "mood or energy"',
    ]);
  });

  it("names the white space that trimming removes", () => {
    const removed: string[] = [];
    for (let code = 0; code <= 0xffff; code++) {
      if (String.fromCharCode(code).trim() === "")
        removed.push(`U+${code.toString(16).toUpperCase().padStart(4, "0")}`);
    }
    expect(trimmedWhiteSpace).toEqual(removed);
  });
});

describe("npm run export-schemas", () => {
  const out = mkdtempSync(join(tmpdir(), "schemas-"));
  afterAll(() => rmSync(out, { recursive: true, force: true }));

  it("writes the manifest and one file per entry", () => {
    const root = resolve(import.meta.dirname, "../../..");
    execFileSync(join(root, "node_modules/.bin/tsx"), [join(import.meta.dirname, "export-schemas.ts"), out]);
    const written = JSON.parse(readFileSync(join(out, "manifest.json"), "utf8"));
    expect(written).toEqual(manifest);
    for (const entry of entries) {
      expect(JSON.parse(readFileSync(join(out, entry.file), "utf8"))).toEqual(files[entry.file]);
    }
    // Starting tsx takes seconds on a loaded two-core machine.
  }, 60_000);
});
