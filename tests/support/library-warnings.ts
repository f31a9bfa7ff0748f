// The warnings and critical warnings GLib and the libraries on it (GTK, GDK, WebKit)
// write to a program's standard error, in GLib's own form:
//   (program:pid): Domain-LEVEL **: 18:36:40.953: message
//   ** (program:pid): LEVEL **: 18:36:40.953: message        (no domain)

export type LibraryLevel = "CRITICAL" | "WARNING";

export interface LibraryLine {
  /** The whole line, as written. */
  line: string;
  program: string;
  /** The log domain ("Gdk", "GLib-GIO"); null for messages without one (WebKit's). */
  domain: string | null;
  level: LibraryLevel;
  message: string;
}

/** A line let through on purpose: what it is exactly, and why it is no fault of the program. */
export interface KnownLine {
  program: string;
  domain: string | null;
  level: LibraryLevel;
  message: string;
  reason: string;
}

const form =
  /^(?:\*\* )?\((?<program>[^:()]+):\d+\): (?:(?<domain>[\w.-]+)-)?(?<level>CRITICAL|WARNING) \*\*: (?:\d\d:\d\d:\d\d\.\d+: )?(?<message>.*)$/;

export function libraryLines(stderr: string): LibraryLine[] {
  const found: LibraryLine[] = [];
  for (const line of stderr.split("\n")) {
    const groups = form.exec(line)?.groups;
    if (!groups) continue;
    found.push({
      line,
      program: groups.program!,
      domain: groups.domain ?? null,
      level: groups.level as LibraryLevel,
      message: groups.message!,
    });
  }
  return found;
}

/** The library lines of `stderr` that none of `known` matches exactly. */
export function unexplainedLibraryLines(stderr: string, known: readonly KnownLine[] = []): string[] {
  return libraryLines(stderr)
    .filter(
      (found) =>
        !known.some(
          (k) =>
            k.program === found.program &&
            k.domain === found.domain &&
            k.level === found.level &&
            k.message === found.message,
        ),
    )
    .map((found) => found.line);
}
