import { themeCss, wordmarkCss } from "../theme";

export const DESIGN_TOKENS_ID = "design-tokens";

/**
 * Puts the theme's custom properties into the page head, once per page, as its
 * first element: a page's own style sheets come later and win at equal specificity.
 */
export function installDesignTokens(
  doc: Document | undefined = typeof document === "undefined" ? undefined : document,
): void {
  if (!doc?.head || doc.getElementById(DESIGN_TOKENS_ID)) return;
  const style = doc.createElement("style");
  style.id = DESIGN_TOKENS_ID;
  style.textContent = `${themeCss()}\n${wordmarkCss()}`;
  doc.head.prepend(style);
}

// Every page that loads the setup module gets the tokens as soon as it loads.
installDesignTokens();
