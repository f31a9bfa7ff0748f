// The value of a local date-and-time field, read back as an instant.

const localInputForm = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d{1,3})?)?$/;

/** The field's local time as an ISO-8601 UTC text; null for an empty or unreadable value. */
export function fromLocalInput(value: string): string | null {
  if (!localInputForm.test(value)) return null;
  // Without a zone the engine reads a date-time as local time.
  const time = new Date(value);
  return Number.isNaN(time.getTime()) ? null : time.toISOString();
}
