// Debian's machine-readable copyright format (copyright-format 1.0): paragraphs of fields,
// written and read. A field's value may run over several lines: each further line starts
// with one space, and an empty line of the value is written as " .".

/** One paragraph: its fields in order, by name as written. */
export type Paragraph = [name: string, value: string][];

export const formatUrl = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/";

function formatField([name, value]: [string, string]): string {
  const [first = "", ...rest] = value.replace(/\r\n?/g, "\n").split("\n");
  const more = rest.map((line) => {
    const trimmed = line.trimEnd();
    return trimmed === "" ? " ." : ` ${trimmed}`;
  });
  return [`${name}: ${first.trim()}`.trimEnd(), ...more].join("\n");
}

/** The text of a copyright file: the paragraphs, a blank line between two, a newline at the end. */
export function formatCopyright(paragraphs: Paragraph[]): string {
  return `${paragraphs.map((p) => p.map(formatField).join("\n")).join("\n\n")}\n`;
}

/** The paragraphs of a copyright file, each field's lines joined by newlines (" ." read as an empty line). */
export function parseCopyright(text: string): Paragraph[] {
  const paragraphs: Paragraph[] = [];
  let current: Paragraph = [];
  for (const line of text.replace(/\r\n?/g, "\n").split("\n")) {
    if (line.trim() === "") {
      if (current.length > 0) paragraphs.push(current);
      current = [];
    } else if (/^[ \t]/.test(line)) {
      const field = current.at(-1);
      if (!field) throw new Error(`a continuation line with no field before it: "${line}"`);
      const content = line.trim() === "." ? "" : line.slice(1).trimEnd();
      field[1] = field[1] === "" ? content : `${field[1]}\n${content}`;
    } else {
      const colon = line.indexOf(":");
      if (colon <= 0) throw new Error(`not a field: "${line}"`);
      current.push([line.slice(0, colon), line.slice(colon + 1).trim()]);
    }
  }
  if (current.length > 0) paragraphs.push(current);
  return paragraphs;
}

/** A field's value (names compare without regard to case), or undefined. */
export function field(paragraph: Paragraph, name: string): string | undefined {
  return paragraph.find(([key]) => key.toLowerCase() === name.toLowerCase())?.[1];
}
