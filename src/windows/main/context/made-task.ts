// A change that creates a task and then does something with it (splits it,
// starts a focus on it) can fail after the task was made. The task stays; a
// retry with the same title goes on with it instead of making a second one.

import type { ApiClient } from "../../../shared/api";

/** A task an earlier try made for a title, whose next step failed. */
export interface MadeTask {
  id: string;
  title: string;
}

/** The task for the title: the one an earlier try made for it, else a new one. */
export async function taskFor(client: ApiClient, title: string, made: MadeTask | null): Promise<MadeTask> {
  if (made?.title === title) return made;
  const created = await client.createTask({ title });
  return { id: created.id, title };
}
