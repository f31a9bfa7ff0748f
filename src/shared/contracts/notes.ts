import { z } from "zod";
import { textRange, Ulid } from "../model/primitives";
import { pageLimit } from "./rules";

/** The note fields that the note bodies are made of. */
export const NoteFields = z.strictObject({
  title: textRange(1, 300),
  body: textRange(1, 100000),
  tags: z.array(textRange(1, 50)).max(20),
  projectId: Ulid,
  taskId: Ulid,
  private: z.boolean(),
});

export const NoteUpdateRequest = NoteFields.partial().extend({
  archived: z.boolean().optional(),
});

export const PageQuery = z.object({
  limit: pageLimit(),
  cursor: z.string().optional(),
});

export type NoteFields = z.input<typeof NoteFields>;
export type NoteUpdateRequest = z.input<typeof NoteUpdateRequest>;
export type PageQuery = z.input<typeof PageQuery>;
