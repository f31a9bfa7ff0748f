import { useCallback, useEffect, useRef, useState } from "react";
import { currentLabel, reportHandlerError } from "../../shell/core";
import { currentWindow } from "../../shell/window";
import { CommandBox, type ParsedCommand } from "../../shared/command";
import { type HubClient, type HubState, hubClient } from "../../shared/hub-rpc";
import { useHubState, usePageAppearance, usePageLocale } from "../../shared/setup";
import { useShellEvent } from "../../shared/setup/hooks";
import "./capture.css";

/** Long enough to read the server's reply or the queued notice. */
export const CAPTURE_HIDE_DELAY_MS = 1500;

function hideThisWindow(): void {
  currentWindow().hide().catch(reportHandlerError);
}

/**
 * The quick-capture window: one command line that takes the focus whenever the
 * window is shown, and hides the window once its command is done.
 */
export function CaptureApp({ hub: given }: { hub?: HubClient<HubState> }) {
  const [hub] = useState(() => given ?? hubClient<HubState>());
  const state = useHubState(hub);
  usePageLocale(state);
  usePageAppearance(state);

  const inputRef = useRef<HTMLInputElement>(null);
  const hideTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  // A new draft is never hidden mid-typing: showing the window again or typing stops a pending hide.
  const cancelHide = useCallback(() => {
    if (hideTimer.current === null) return;
    clearTimeout(hideTimer.current);
    hideTimer.current = null;
  }, []);
  useEffect(() => cancelHide, [cancelHide]);

  const focusField = useCallback(() => {
    inputRef.current?.focus();
    inputRef.current?.select();
  }, []);
  useEffect(focusField, [focusField]);
  useShellEvent(
    "window:opened",
    () => {
      cancelHide();
      focusField();
    },
    { target: currentLabel() },
  );

  const onDone = (command: ParsedCommand) => {
    cancelHide();
    if (command.kind !== "capture") {
      hideThisWindow();
      return;
    }
    hideTimer.current = setTimeout(() => {
      hideTimer.current = null;
      hideThisWindow();
    }, CAPTURE_HIDE_DELAY_MS);
  };

  return (
    <main className="capture-window" onInput={cancelHide}>
      <CommandBox
        hub={hub}
        inputRef={inputRef}
        className="capture"
        onDone={onDone}
        onEscape={() => {
          cancelHide();
          hideThisWindow();
        }}
      />
    </main>
  );
}
