import { screen, waitFor } from "@testing-library/react";

/**
 * The text of the page's live region of that role, once it has one: the region is
 * in the page before its text arrives.
 */
export function liveText(role: "alert" | "status"): Promise<string> {
  return waitFor(() => {
    const text = screen.getByRole(role).textContent ?? "";
    if (text === "") throw new Error(`the ${role} region is still empty`);
    return text;
  });
}
