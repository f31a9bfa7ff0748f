import { describe, expect, it } from "vitest";
import { field, formatCopyright, type Paragraph, parseCopyright } from "./dep5";

const paragraphs: Paragraph[] = [
  [
    ["Format", "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"],
    ["Upstream-Name", "Korvane"],
  ],
  [
    ["Files", "node_modules/zod/*"],
    ["Copyright", "2025 Colin McDonnell\n2024 Someone Else"],
    ["License", "MIT\nMIT License   \n\nCopyright (c) 2025 Colin McDonnell\n    indented stays indented"],
  ],
];

describe("the machine-readable copyright format", () => {
  it("writes further lines of a value after one space, an empty one as a full stop, no trailing blanks", () => {
    expect(formatCopyright(paragraphs)).toBe(
      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n" +
        "Upstream-Name: Korvane\n" +
        "\n" +
        "Files: node_modules/zod/*\n" +
        "Copyright: 2025 Colin McDonnell\n" +
        " 2024 Someone Else\n" +
        "License: MIT\n" +
        " MIT License\n" +
        " .\n" +
        " Copyright (c) 2025 Colin McDonnell\n" +
        "     indented stays indented\n",
    );
  });

  it("reads back what it writes, and finds fields whatever their case", () => {
    const read = parseCopyright(formatCopyright(paragraphs));
    expect(read).toHaveLength(2);
    expect(field(read[1]!, "license")).toBe(
      "MIT\nMIT License\n\nCopyright (c) 2025 Colin McDonnell\n    indented stays indented",
    );
    expect(field(read[1]!, "COPYRIGHT")).toBe("2025 Colin McDonnell\n2024 Someone Else");
    expect(field(read[0]!, "Files")).toBeUndefined();
  });

  it.each([
    [" a continuation first\n", /no field before it/],
    ["Files *\n", /not a field/],
  ])("refuses a file that is not in the format: %j", (text, error) => {
    expect(() => parseCopyright(text)).toThrow(error);
  });
});
