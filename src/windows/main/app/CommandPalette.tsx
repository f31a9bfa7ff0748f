import { useCallback, useEffect, useRef } from "react";
import { CommandBox } from "../../../shared/command";
import { ErrorBoundary } from "../../../shared/setup";
import { strings } from "../../../shared/strings";
import type { MainHub } from "../context";
import { useModalFocus } from "../focus";

interface CommandPaletteProps {
  hub: MainHub;
  onClose(): void;
}

/**
 * The command line over the window, opened from the top bar or with Control+K: a
 * modal dialog, which keeps the focus until it closes (the shell makes the page
 * behind it inert); the focus then goes back to what had it before.
 */
export function CommandPalette({ hub, onClose }: CommandPaletteProps) {
  const input = useRef<HTMLInputElement>(null);
  const dialog = useRef<HTMLDivElement>(null);
  const close = useRef(onClose);
  close.current = onClose;
  const closeNow = useCallback(() => close.current(), []);
  useModalFocus(dialog, closeNow);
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
      <div
        ref={dialog}
        className="palette"
        role="dialog"
        aria-modal="true"
        aria-label={strings.commandOpen}
        data-focus-scope=""
      >
        {/* The command line fails alone: the dialog stays, and Escape or a press outside closes it. */}
        <ErrorBoundary name="the command palette">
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
        </ErrorBoundary>
      </div>
    </div>
  );
}
