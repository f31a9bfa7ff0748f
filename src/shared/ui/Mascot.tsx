import { useContext, useMemo } from "react";
import { branding } from "../branding";
import { mascotSvg } from "../theme";
import { MascotContext } from "./mascot-context";
import "./brand.css";

export type MascotMood = "calm" | "happy";

export interface MascotProps {
  /** Pixels of the square box. */
  size?: number;
  mood?: MascotMood;
}

/** The mascot, unless the brand or the user has switched it off. Decorative. */
export function Mascot({ size = 56, mood = "calm" }: MascotProps) {
  const shown = useContext(MascotContext) && branding.mascot.enabled;
  const markup = useMemo(() => mascotSvg({ mood }), [mood]);
  if (!shown) return null;
  return (
    <span
      className="mascot"
      style={{ width: size, height: size }}
      // biome-ignore lint/security/noDangerouslySetInnerHtml: our own drawing, built from fixed parts
      dangerouslySetInnerHTML={{ __html: markup }}
    />
  );
}
