// Keeps a render error inside the part of the page that threw it: the rest of
// the page keeps working, and the failed part offers to start again.

import { Component, Fragment, type ErrorInfo, type ReactNode } from "react";
import { strings } from "../strings";

export interface ErrorBoundaryProps {
  /** What failed, for the console: "the today view", "the main page". */
  name: string;
  /** Added to the message's class, to fit where the failed part stood (`inline` in a row). */
  className?: string;
  children: ReactNode;
}

interface ErrorBoundaryState {
  failed: boolean;
  /** Grows with every reload, so the children start afresh rather than from the state that threw. */
  generation: number;
}

/** Shows a short message and a reload button in place of children that threw while rendering. */
export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  override state: ErrorBoundaryState = { failed: false, generation: 0 };

  static getDerivedStateFromError(): Partial<ErrorBoundaryState> {
    return { failed: true };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error(`korvane: ${this.props.name} failed while rendering`, error, info.componentStack ?? "");
  }

  private readonly reload = () =>
    this.setState(({ generation }) => ({ failed: false, generation: generation + 1 }));

  override render(): ReactNode {
    if (this.state.failed) {
      // Read while rendering, in the page's current language.
      return (
        <div className={["render-failed", this.props.className].filter(Boolean).join(" ")} role="alert">
          <p>{strings.renderFailed}</p>
          <button type="button" className="primary" onClick={this.reload}>
            {strings.reloadView}
          </button>
        </div>
      );
    }
    return <Fragment key={this.state.generation}>{this.props.children}</Fragment>;
  }
}
