import type { ApiClient } from "../../../../shared/api";
import { sortByTaskTime } from "../../../../shared/lists";
import type { Task } from "../../../../shared/model";

/** The tasks still waiting in the inbox: timed ones first, earliest first, then the newest untimed. */
export async function loadInbox(api: ApiClient): Promise<Task[]> {
  return sortByTaskTime(await api.allTasks("inbox"));
}
