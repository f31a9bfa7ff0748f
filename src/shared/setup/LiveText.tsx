import type { ReactNode } from "react";

export interface LiveTextProps {
  /** What to say; nothing while there is nothing to say. */
  children?: ReactNode;
  /** `alert` for a failure, said at once; `status` (the default) waits for a pause. */
  role?: "status" | "alert";
  /** The element's class; the region takes no room while it is empty. */
  className?: string;
  /** `span` inside a line of other content. */
  as?: "p" | "span" | "div";
  id?: string;
}

/**
 * A text that appears later (a failure, a status, a reply), in a live region that
 * is in the page before its text arrives: screen readers announce a change inside
 * a region they know, and skip one that arrives already filled.
 */
export function LiveText({ children, role = "status", className, as: Tag = "p", id }: LiveTextProps) {
  const empty = children === null || children === undefined || children === false || children === "";
  const classes = [className, "live-text", empty ? "live-empty" : null].filter(Boolean).join(" ");
  return (
    <Tag id={id} role={role} className={classes}>
      {empty ? null : children}
    </Tag>
  );
}
