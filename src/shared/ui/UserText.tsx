import type { LineWithUserText } from "../strings";

/**
 * What someone wrote, shown isolated: it takes the direction of its own text, and direction
 * controls inside it cannot reorder the text around it. With `clip`, it stays on one line and
 * loses its end, never its start (an English title in a Hebrew line included).
 */
export function UserText({ text, clip = false }: { text: string; clip?: boolean }) {
  return <bdi className={clip ? "user-text clip-text" : "user-text"}>{text}</bdi>;
}

/**
 * A one-line text of the page with a written piece inside: the page's words stay whole, and the
 * written piece alone is cut when the line is too long for its place.
 */
export function UserTextLine({ line, className }: { line: LineWithUserText; className?: string }) {
  return (
    <span className={className ? `user-line ${className}` : "user-line"}>
      {line.before ? <span className="user-line-fixed">{line.before}</span> : null}
      {line.user !== null ? <UserText text={line.user} clip /> : null}
      {line.after ? <span className="user-line-fixed">{line.after}</span> : null}
    </span>
  );
}
