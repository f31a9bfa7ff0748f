import { createContext } from "react";

/** Whether the page shows the mascot: the user's appearance choice, true until told otherwise. */
export const MascotContext = createContext(true);
