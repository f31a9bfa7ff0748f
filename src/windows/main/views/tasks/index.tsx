export { TasksView, type TasksViewProps } from "./TasksView";
