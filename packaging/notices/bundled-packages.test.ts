import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { copyrightHolders, packageFolderOf } from "./bundled-packages";

describe("copyrightHolders", () => {
  it.each([
    [
      "MIT License\n\nCopyright (c) 2025 Colin McDonnell\n\nPermission is hereby granted",
      ["2025 Colin McDonnell"],
    ],
    ["Copyright © Meta Platforms, Inc. and affiliates.", ["Meta Platforms, Inc. and affiliates."]],
    // One line naming the same holder for two font files, then the licence's own words.
    [
      "Copyright 2015 The Rubik Project Authors (https://x.test/rubik) Rubik-Italic[wght].ttf: Copyright 2015 The Rubik Project Authors (https://x.test/rubik)\n" +
        '"Font Software" refers to the set of files released by the Copyright\n' +
        "Copyright Holder. This restriction only applies to the primary font name",
      ["2015 The Rubik Project Authors (https://x.test/rubik)"],
    ],
    ["Copyright (c) 2019 A\nCopyright (c) 2020 B", ["2019 A", "2020 B"]],
  ])("takes the holders from the notice lines: %j", (text, holders) => {
    expect(copyrightHolders(text)).toEqual(holders);
  });

  it.each([
    ["Jane Doe <jane@x.test> (https://x.test)", ["Jane Doe"]],
    [{ name: "Jane Doe", email: "jane@x.test" }, ["Jane Doe"]],
    [undefined, []],
  ])("falls back to the package's author when the text names nobody: %j", (author, holders) => {
    expect(copyrightHolders("Permission is hereby granted", author)).toEqual(holders);
  });
});

describe("packageFolderOf", () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "bundled-"));
  fs.mkdirSync(path.join(root, "node_modules/rolldown"), { recursive: true });
  fs.writeFileSync(path.join(root, "node_modules/rolldown/package.json"), "{}");
  afterAll(() => fs.rmSync(root, { recursive: true, force: true }));

  it.each([
    [`${root}/node_modules/react/cjs/react.production.js`, `${root}/node_modules/react`],
    [
      "node_modules/@fontsource-variable/rubik/files/a.woff2",
      `${root}/node_modules/@fontsource-variable/rubik`,
    ],
    [`${root}/node_modules/a/node_modules/@s/b/lib/c.js`, `${root}/node_modules/a/node_modules/@s/b`],
    ["\0rolldown/runtime.js", `${root}/node_modules/rolldown`],
    ["\0vite/preload-helper.js", null], // not installed here
    ["\0commonjsHelpers.js", null],
    [`${root}/src/shared/model/enums.ts`, null],
  ])("%j comes from %j", (id, folder) => {
    expect(packageFolderOf(id, root)).toBe(folder);
  });
});
