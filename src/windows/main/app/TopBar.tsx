import type { ReactNode } from "react";
import { strings } from "../../../shared/strings";

interface TopBarProps {
  onOpenPalette(): void;
  /** The notification bell. */
  bell: ReactNode;
}

export function TopBar({ onOpenPalette, bell }: TopBarProps) {
  return (
    <header className="top-bar">
      <button
        type="button"
        className="command-trigger"
        aria-label={strings.commandOpen}
        aria-keyshortcuts="Control+K"
        onClick={onOpenPalette}
      >
        <span aria-hidden="true">🔍</span>
        <span className="command-trigger-text">{strings.commandPlaceholder}</span>
        <kbd className="command-trigger-hint ltr">Ctrl K</kbd>
      </button>
      <div className="top-bar-end">{bell}</div>
    </header>
  );
}
