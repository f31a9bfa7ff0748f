import { type KeyboardEvent, type RefObject, useEffect, useId, useRef, useState } from "react";
import { strings } from "../strings";
import { describeCommand } from "./describe";
import { type ParsedCommand, parseCommand } from "./parse";
import { type CommandHub, type StatusText, commandFailure, runCommand } from "./run";
import "./CommandBox.css";

export interface CommandBoxProps {
  /** The page's hub client. */
  hub: CommandHub;
  /** Lets the page focus and select the field. */
  inputRef?: RefObject<HTMLInputElement | null>;
  /** After a successful run, with the command that ran. */
  onDone?: (command: ParsedCommand) => void;
  /** Escape pressed anywhere inside the box. */
  onEscape?: () => void;
  /** Added to the box's own class. */
  className?: string;
}

/**
 * The command line: reads the line as a command, shows what Enter will do,
 * and runs it through the hub, one run at a time.
 */
export function CommandBox({ hub, inputRef, onDone, onEscape, className }: CommandBoxProps) {
  const [text, setText] = useState("");
  // Read as the box renders: a status kept while the window is hidden follows a change of language.
  const [status, setStatus] = useState<{ text: StatusText } | null>(null);
  const show = (text: StatusText | null) => setStatus(text ? { text } : null);
  const [busy, setBusy] = useState(false);
  // Counts finished runs, so the field takes the focus back after each one.
  const [runs, setRuns] = useState(0);
  const ownRef = useRef<HTMLInputElement>(null);
  const field = inputRef ?? ownRef;
  const hintId = useId();

  const command = text.trim() === "" ? null : parseCommand(text);
  const hint =
    status?.text() ??
    (command ? (
      <>
        <span className="reading-arrow">↵</span> {describeCommand(command)}
      </>
    ) : (
      strings.commandExamples
    ));

  useEffect(() => {
    // The field was disabled while the run went on, which took the focus away.
    if (runs > 0) field.current?.focus();
  }, [runs, field]);

  const submit = async () => {
    if (busy) return;
    if (!command) {
      show(() => strings.captureEmpty);
      return;
    }
    setBusy(true);
    show(() => strings.captureSending);
    try {
      show(await runCommand(hub, command));
      setText("");
      onDone?.(command);
    } catch (err) {
      // The text stays for the user to send again.
      show(commandFailure(command, err));
    } finally {
      setBusy(false);
      setRuns((n) => n + 1);
    }
  };

  const onKeyDown = (e: KeyboardEvent) => {
    if (e.key === "Escape") {
      e.preventDefault();
      onEscape?.();
    }
  };

  return (
    // biome-ignore lint/a11y/noStaticElementInteractions: Escape from any control inside the box
    <div className={className ? `command ${className}` : "command"} onKeyDown={onKeyDown}>
      <form
        className="command-form"
        onSubmit={(e) => {
          e.preventDefault();
          void submit();
        }}
      >
        <input
          ref={field}
          className="command-input"
          type="text"
          // The typed text's own direction; an empty field keeps the page's, so the caret starts where the page reads from.
          dir={text === "" ? undefined : "auto"}
          autoComplete="off"
          spellCheck={false}
          aria-label={strings.commandPlaceholder}
          placeholder={strings.commandPlaceholder}
          aria-describedby={hintId}
          disabled={busy}
          value={text}
          onChange={(e) => {
            setText(e.target.value);
            setStatus(null);
          }}
        />
      </form>
      <p id={hintId} className="command-hint" aria-live="polite">
        {hint}
      </p>
    </div>
  );
}
