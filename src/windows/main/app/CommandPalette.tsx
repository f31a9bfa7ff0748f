import { useEffect, useRef } from "react";
import { CommandBox } from "../../../shared/command/CommandBox";
import { strings } from "../../../shared/strings";
import type { MainHub } from "../context";

interface CommandPaletteProps {
  hub: MainHub;
  onClose(): void;
}

/** The command line over the window, opened from the top bar or with Control+K. */
export function CommandPalette({ hub, onClose }: CommandPaletteProps) {
  const dialog = useRef<HTMLDivElement>(null);
  useEffect(() => {
    dialog.current?.querySelector("input")?.focus();
  }, []);
  return (
    // biome-ignore lint/a11y/noStaticElementInteractions: the dialog's backdrop; Escape closes it too
    <div
      className="palette-overlay"
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) onClose();
      }}
    >
      <div
        ref={dialog}
        className="palette"
        role="dialog"
        aria-modal="true"
        aria-label={strings.commandOpen}
        onKeyDown={(e) => {
          if (e.key === "Escape") onClose();
        }}
      >
        <CommandBox
          label={strings.commandOpen}
          placeholder={strings.commandPlaceholder}
          onSubmit={(text) => {
            hub.capture(text).then(
              () => undefined,
              () => undefined,
            );
          }}
        />
      </div>
    </div>
  );
}
