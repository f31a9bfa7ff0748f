import { reportHandlerError } from "../../shell/core";

/**
 * The body of an effect whose registration completes later (a shell listener,
 * the hub's state). Gives the cleanup, which stops the registration at once or,
 * when the component went away before it completed, as soon as it completes.
 * `active` tells the registration's callbacks whether the effect still runs.
 */
export function whileMounted(register: (active: () => boolean) => Promise<() => void>): () => void {
  let stopped = false;
  let stop: (() => void) | null = null;
  register(() => !stopped).then((fn) => {
    if (stopped) fn();
    else stop = fn;
  }, reportHandlerError);
  return () => {
    stopped = true;
    stop?.();
  };
}
