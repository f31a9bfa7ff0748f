// The logo and the wordmark, until the UI kit provides them.

import { useMemo } from "react";
import { logoSvg, wordmarkHtml } from "../../../shared/theme";

export function Logo({ size = 36 }: { size?: number }) {
  const svg = useMemo(() => logoSvg(), []);
  return (
    <span
      className="logo"
      aria-hidden="true"
      style={{ width: size, height: size }}
      // biome-ignore lint/security/noDangerouslySetInnerHtml: the drawing is our own, its texts escaped
      dangerouslySetInnerHTML={{ __html: svg }}
    />
  );
}

export function Wordmark() {
  return (
    <span
      className="brand-wordmark"
      // biome-ignore lint/security/noDangerouslySetInnerHtml: the wordmark is our own, its texts escaped
      dangerouslySetInnerHTML={{ __html: wordmarkHtml() }}
    />
  );
}
