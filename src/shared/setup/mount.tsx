import { type ReactNode, StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./base.css";
import "./design-tokens";
import { ErrorBoundary } from "./ErrorBoundary";

/** Renders a page's view into the page's root element, behind a boundary that catches its render errors. */
export function mountPage(view: ReactNode, rootId = "root"): void {
  const root = document.getElementById(rootId);
  if (!root) throw new Error(`the page has no element #${rootId}`);
  // The boundaries log what they catch themselves, naming the part that failed.
  createRoot(root, { onCaughtError: () => undefined }).render(
    <StrictMode>
      <ErrorBoundary name={`the page ${location.pathname}`}>{view}</ErrorBoundary>
    </StrictMode>,
  );
}
