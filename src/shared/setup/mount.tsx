import { type ReactNode, StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./base.css";
import "./design-tokens";

/** Renders a page's view into the page's root element. */
export function mountPage(view: ReactNode, rootId = "root"): void {
  const root = document.getElementById(rootId);
  if (!root) throw new Error(`the page has no element #${rootId}`);
  createRoot(root).render(<StrictMode>{view}</StrictMode>);
}
