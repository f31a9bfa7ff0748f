import { useEffect, useRef } from "react";
import { type EventHandler, type ListenOptions, listen } from "../../shell/event";
import { whileMounted } from "./while-mounted";

/**
 * Listens to a shell event while the calling component is mounted. The latest
 * handler is called; changing the event or the target subscribes afresh.
 */
export function useShellEvent<T = unknown>(
  event: string,
  handler: EventHandler<T>,
  options: ListenOptions = {},
): void {
  const latest = useRef(handler);
  useEffect(() => {
    latest.current = handler;
  });
  const { target } = options;
  useEffect(
    () =>
      whileMounted((active) =>
        listen<T>(event, (e) => active() && latest.current(e), target === undefined ? {} : { target }),
      ),
    [event, target],
  );
}
