// Small note records for the view's tests: only the fields a case is about changed.
import { Note } from "../shared/model";
import { makeNote } from "./list-fixtures";

export function note(n: number, fields: Partial<Record<keyof Note, unknown>> = {}): Note {
  const created = new Date(2026, 11, 10 + n, 9, 0).toISOString();
  return Note.parse({
    ...makeNote(n, { title: `Note ${n}`, body: `Body ${n}`, createdAt: created, updatedAt: created }),
    ...fields,
  });
}
