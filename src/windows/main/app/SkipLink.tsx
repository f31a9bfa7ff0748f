import type { RefObject } from "react";
import { strings } from "../../../shared/strings";
import { viewHeading } from "../focus";

/** The first stop of the window: past the sidebar to the view. Shown only while it has the focus. */
export function SkipLink({ view, inert }: { view: RefObject<HTMLElement | null>; inert?: boolean }) {
  return (
    // biome-ignore lint/a11y/useValidAnchor: a skip link is page navigation; it also moves the focus, which the fragment alone does not
    <a
      className="skip-link"
      href="#view"
      inert={inert}
      onClick={(event) => {
        event.preventDefault();
        viewHeading(view.current)?.focus();
      }}
    >
      {strings.skipToContent}
    </a>
  );
}
