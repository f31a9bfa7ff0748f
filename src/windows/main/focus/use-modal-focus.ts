import { type RefObject, useEffect } from "react";
import { tabbables } from "./spots";

/**
 * A modal dialog keeps the focus: Tab and Shift+Tab go round its own controls,
 * Escape anywhere in it closes it. (The page behind is made inert by its owner;
 * the focus goes back to what had it before through the window's focus rule.)
 */
export function useModalFocus(dialog: RefObject<HTMLElement | null>, onClose: () => void): void {
  useEffect(() => {
    const root = dialog.current;
    if (!root) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        event.preventDefault();
        onClose();
        return;
      }
      // WebKitGTK may name Shift+Tab (ISO_Left_Tab) by its key's place only.
      if (event.key !== "Tab" && event.code !== "Tab") return;
      const controls = tabbables(root);
      const first = controls[0];
      const last = controls[controls.length - 1];
      if (!first || !last) {
        event.preventDefault();
        return;
      }
      const active = document.activeElement;
      if (event.shiftKey && (active === first || !root.contains(active))) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && (active === last || !root.contains(active))) {
        event.preventDefault();
        first.focus();
      }
    };
    root.addEventListener("keydown", onKey);
    return () => root.removeEventListener("keydown", onKey);
  }, [dialog, onClose]);
}
