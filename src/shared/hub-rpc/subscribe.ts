import { reportHandlerError } from "../../shell/core";
import { listen } from "../../shell/event";
import { HUB_STATE, type HubOperations } from "./protocol";

/**
 * Follows the hub's state: every `hub:state` broadcast, and once the current
 * state by `getState`. Resolves, once the listener is registered, with the
 * function that stops following.
 */
export async function subscribeHubState<State>(
  client: Pick<HubOperations<State>, "getState">,
  onState: (state: State) => void,
): Promise<() => void> {
  let following = true;
  let broadcastSeen = false;
  const stop = await listen<State>(HUB_STATE, (event) => {
    if (!following) return;
    broadcastSeen = true;
    onState(event.payload);
  });
  client
    .getState()
    .then(
      (state) => {
        // The reply holds the state of when the hub took the call, which may be
        // older than a broadcast already here; and since every change is
        // broadcast, the broadcasts alone keep the copy current.
        if (following && !broadcastSeen) onState(state);
      },
      // Failed: the next broadcast brings the state.
      () => undefined,
    )
    .catch(reportHandlerError);
  return () => {
    following = false;
    stop();
  };
}
