import type { ReactNode } from "react";

/** One framed section of the settings, named by its legend. */
export function Section({ title, children }: { title: string; children?: ReactNode }) {
  return (
    <fieldset className="settings-section">
      <legend>{title}</legend>
      {children}
    </fieldset>
  );
}
