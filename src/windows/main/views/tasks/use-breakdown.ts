import { useLock } from "../../../../shared/ui";
import { useAction } from "../../context";

/** Asks the server to break the task into steps; busy while the (long) request runs. */
export function useBreakdown(taskId: string) {
  const { performAction } = useAction();
  const { busy, run } = useLock();
  return { working: busy, breakDown: () => run(() => performAction((api) => api.breakdown(taskId))) };
}
