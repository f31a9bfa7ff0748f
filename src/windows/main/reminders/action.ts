// Until the main window's action context lands: the same contract, so that
// switching is an import change here and nowhere else.
import { createContext, useContext } from "react";
import type { ApiClient } from "../../../shared/api";

export type Change = (api: ApiClient) => Promise<unknown>;

export interface ActionContextValue {
  performAction(change: Change): Promise<boolean>;
  showNotice(text: string): void;
  snoozeShortMin: number;
}

export const ActionContext = createContext<ActionContextValue>({
  performAction: async () => false,
  showNotice: () => undefined,
  snoozeShortMin: 15,
});

export function useAction(): ActionContextValue {
  return useContext(ActionContext);
}
