// Small note records for the view's tests: only the fields a case is about changed.
import { Note } from "../shared/model";
import { ulid } from "./model-fixtures";

export function note(n: number, fields: Partial<Record<keyof Note, unknown>> = {}): Note {
  return Note.parse({
    id: ulid(n),
    title: `Note ${n}`,
    body: `Body ${n}`,
    tags: [],
    source: "manual",
    projectId: null,
    taskId: null,
    private: false,
    archived: false,
    createdAt: new Date(2026, 11, 10 + n, 9, 0).toISOString(),
    updatedAt: new Date(2026, 11, 10 + n, 9, 0).toISOString(),
    ...fields,
  });
}
