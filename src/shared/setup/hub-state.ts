import { useEffect, useState } from "react";
import { type HubOperations, subscribeHubState } from "../hub-rpc";
import { whileMounted } from "./while-mounted";

/**
 * The hub's latest state, or null until the first one arrives. Follows the
 * state while the caller is mounted; a different client subscribes afresh.
 */
export function useHubState<State>(client: Pick<HubOperations<State>, "getState">): State | null {
  const [state, setState] = useState<State | null>(null);
  useEffect(
    () => whileMounted((active) => subscribeHubState(client, (next) => active() && setState(() => next))),
    [client],
  );
  return state;
}
