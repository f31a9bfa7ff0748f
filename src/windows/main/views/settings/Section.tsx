import { type ReactNode, useId } from "react";

/**
 * One framed section of the settings, a group named by its title. The title is
 * a heading inside the frame rather than a legend, which browsers draw on the
 * frame's top border.
 */
export function Section({ title, children }: { title: string; children?: ReactNode }) {
  const titleId = useId();
  return (
    <fieldset className="settings-section" aria-labelledby={titleId}>
      <h2 id={titleId} className="settings-section-title">
        {title}
      </h2>
      {children}
    </fieldset>
  );
}
