import { useEffect, useRef } from "react";
import { CommandBox } from "../../../shared/command";
import { strings } from "../../../shared/strings";
import type { MainHub } from "../context";

interface CommandPaletteProps {
  hub: MainHub;
  onClose(): void;
}

/** The command line over the window, opened from the top bar or with Control+K. */
export function CommandPalette({ hub, onClose }: CommandPaletteProps) {
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => {
    input.current?.focus();
  }, []);
  return (
    // biome-ignore lint/a11y/noStaticElementInteractions: the dialog's backdrop; Escape closes it too
    <div
      className="palette-overlay"
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) onClose();
      }}
    >
      <div className="palette" role="dialog" aria-modal="true" aria-label={strings.commandOpen}>
        <CommandBox
          hub={hub}
          inputRef={input}
          // A capture's reply stays readable in the line; any other command is done here.
          onDone={(command) => {
            if (command.kind !== "capture") onClose();
          }}
          onEscape={onClose}
          className="palette-command"
        />
      </div>
    </div>
  );
}
