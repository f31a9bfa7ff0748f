import type { ReactNode } from "react";
import type { LiveState } from "../../../shared/live-state";
import { strings } from "../../../shared/strings";
import { useOffline } from "./offline";

interface TopBarProps {
  onOpenPalette(): void;
  /** The notification bell. */
  bell: ReactNode;
  /** The hub's live connection. */
  live: Pick<LiveState, "connected" | "downSince">;
}

export function TopBar({ onOpenPalette, bell, live }: TopBarProps) {
  const offline = useOffline(live);
  return (
    <header className="top-bar" data-focus-region="">
      {/* Named by what it shows (speech input users say what they see); what it does is its description. */}
      <button
        type="button"
        className="command-trigger"
        title={strings.commandOpen}
        aria-keyshortcuts="Control+K"
        onClick={onOpenPalette}
      >
        <span aria-hidden="true">🔍</span>
        <span className="command-trigger-text">{strings.commandPlaceholder}</span>{" "}
        <kbd className="command-trigger-hint ltr">Ctrl K</kbd>
      </button>
      <div className="top-bar-end">
        {/* The region stays in the page so that assistive technology hears the line appear. */}
        <p className={offline ? "offline-notice" : "offline-notice-empty"} role="status">
          {offline ? strings.offlineNotice : null}
        </p>
        {bell}
      </div>
    </header>
  );
}
