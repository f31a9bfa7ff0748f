import { Coming, type TasksViewProps } from "../../context";

export function TasksView(_props: TasksViewProps) {
  return <Coming view="tasks" />;
}
