import { createContext, useContext } from "react";
import type { ViewId } from "../../../shared/views";

export interface Navigation {
  /** Makes the view current and remembers it for the next start. */
  go(view: ViewId): void;
  /** Opens the coach and sends the text as the user's message, once. */
  askCoach(text: string): void;
}

export const NavigationContext = createContext<Navigation>({
  go: () => undefined,
  askCoach: () => undefined,
});

export function useNavigation(): Navigation {
  return useContext(NavigationContext);
}
