import { useState } from "react";
import { logoSvg, wordmarkHtml } from "../theme";
import "./brand.css";

export interface LogoProps {
  /** Pixels of the square box. */
  size?: number;
}

/** The logo; drawn once per showing, so its element ids stay stable. Decorative. */
export function Logo({ size = 36 }: LogoProps) {
  const [markup] = useState(() => logoSvg());
  return (
    <span
      className="logo"
      style={{ width: size, height: size }}
      // biome-ignore lint/security/noDangerouslySetInnerHtml: our own drawing, built from fixed parts
      dangerouslySetInnerHTML={{ __html: markup }}
    />
  );
}

const wordmark = wordmarkHtml();

/** The product name as the wordmark. */
export function Wordmark() {
  return (
    <span
      className="brand-wordmark"
      // biome-ignore lint/security/noDangerouslySetInnerHtml: the product name, escaped by the drawing
      dangerouslySetInnerHTML={{ __html: wordmark }}
    />
  );
}
