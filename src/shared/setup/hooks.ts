import { useEffect, useRef } from "react";
import { reportHandlerError } from "../../shell/core";
import { type EventHandler, type ListenOptions, listen } from "../../shell/event";

/**
 * Listens to a shell event while the calling component is mounted. The latest
 * handler is called; changing the event or the target subscribes afresh.
 */
export function useShellEvent<T = unknown>(event: string, handler: EventHandler<T>, options: ListenOptions = {}): void {
  const latest = useRef(handler);
  useEffect(() => {
    latest.current = handler;
  });
  const { target } = options;
  useEffect(() => {
    let stopped = false;
    let stop: (() => void) | null = null;
    listen<T>(event, (e) => stopped || latest.current(e), target === undefined ? {} : { target }).then((fn) => {
      if (stopped) fn();
      else stop = fn;
    }, reportHandlerError);
    return () => {
      stopped = true;
      stop?.();
    };
  }, [event, target]);
}
