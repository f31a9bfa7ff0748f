import type { ApiClient } from "../../../../shared/api";
import type { Reminder, Task } from "../../../../shared/model";

export interface TaskListData {
  /** The `todo` tasks, then the `doing` ones. */
  tasks: Task[];
  reminders: Reminder[];
}

/** One load of the view, the calls one after the other. */
export async function loadTaskList(api: ApiClient, withHandled: boolean): Promise<TaskListData> {
  const todo = await api.allTasks("todo");
  const doing = await api.allTasks("doing");
  const { items } = await api.reminders(withHandled ? "all" : "open");
  return { tasks: [...todo, ...doing], reminders: items };
}
