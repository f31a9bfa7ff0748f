// Text formatters shared by the widgets and the main window.

const timeFormats = new Map<string, Intl.DateTimeFormat>();

function timeFormat(timeZone: string | undefined): Intl.DateTimeFormat {
  const key = timeZone ?? "";
  let format = timeFormats.get(key);
  if (!format) {
    // en-GB in both UI languages: two-digit 24-hour time with Western digits.
    format = new Intl.DateTimeFormat("en-GB", { hour: "2-digit", minute: "2-digit", hourCycle: "h23", timeZone });
    timeFormats.set(key, format);
  }
  return format;
}

/** "09:15": the instant's time of day, in `timeZone` or the machine's zone. Fails on a text that is not a time. */
export function formatTime(iso: string, timeZone?: string): string {
  return timeFormat(timeZone).format(new Date(iso));
}

/** "0:59", "12:05", "1:00:00": whole seconds, never negative. */
export function formatDuration(seconds: number): string {
  const t = Math.max(0, Math.floor(seconds));
  const h = Math.floor(t / 3600);
  const m = Math.floor((t % 3600) / 60);
  const s = String(t % 60).padStart(2, "0");
  return h > 0 ? `${h}:${String(m).padStart(2, "0")}:${s}` : `${m}:${s}`;
}
