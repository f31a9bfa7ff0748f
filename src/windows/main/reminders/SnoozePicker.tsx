import { type FormEvent, type KeyboardEvent, useEffect, useId, useRef, useState } from "react";
import { snoozeChoices, strings } from "../../../shared/strings";
import { useAction } from "../context";
import { readCustomSnooze, type SnoozeChoice } from "./snooze-choice";
import { LiveText } from "../../../shared/setup";
import { moveByArrow, useLock } from "../../../shared/ui";

type Mode = "closed" | "presets" | "custom";

export interface SnoozePickerProps {
  /** Called with the choice; while the promise it may return runs, the picker stays locked. */
  onSnooze(choice: SnoozeChoice): unknown;
  /** Locked from outside, e.g. while the row runs another change. */
  disabled?: boolean;
}

/** One "⏰" button that unfolds into the presets and a custom number of minutes. */
export function SnoozePicker({ onSnooze, disabled = false }: SnoozePickerProps) {
  const { snoozeShortMin } = useAction();
  const [mode, setMode] = useState<Mode>("closed");
  const [minutes, setMinutes] = useState("");
  const { busy, run } = useLock();
  const locked = busy || disabled;
  const id = useId();
  const firstPreset = useRef<HTMLButtonElement>(null);
  const opener = useRef<HTMLButtonElement>(null);
  // Set when the picker folds back up, so that the focus comes back to its button.
  const refocus = useRef(false);

  useEffect(() => {
    if (mode === "presets") firstPreset.current?.focus();
    // A locked button cannot take the focus: it comes back once the snooze has run,
    // unless the user has moved on meanwhile.
    if (mode !== "closed" || locked || !refocus.current) return;
    refocus.current = false;
    const active = document.activeElement;
    if (active === null || active === document.body) opener.current?.focus();
  }, [mode, locked]);

  const close = () => {
    refocus.current = true;
    setMode("closed");
    setMinutes("");
  };

  // Escape folds the picker back up; in the presets the arrow keys go from one to the next.
  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    if (event.key === "Escape") {
      event.preventDefault();
      close();
      return;
    }
    if (mode === "presets") moveByArrow(event, "button");
  };

  const choose = (choice: SnoozeChoice) => {
    close();
    void run(async () => {
      await onSnooze(choice);
    });
  };

  if (mode === "closed") {
    return (
      <button
        ref={opener}
        type="button"
        className="snooze-open"
        title={strings.btnSnooze}
        aria-label={strings.btnSnooze}
        aria-busy={busy || undefined}
        disabled={locked}
        onClick={() => setMode("presets")}
      >
        ⏰
      </button>
    );
  }

  if (mode === "presets") {
    return (
      <fieldset
        className="snooze-presets"
        aria-label={strings.btnSnooze}
        data-focus-scope=""
        onKeyDown={onKeyDown}
      >
        {snoozeChoices.map((preset, i) => (
          <button
            key={preset}
            ref={i === 0 ? firstPreset : undefined}
            type="button"
            className="preset"
            disabled={locked}
            onClick={() => choose({ preset })}
          >
            {strings.snoozeLabel(preset, snoozeShortMin)}
          </button>
        ))}
        <button type="button" className="preset" disabled={locked} onClick={() => setMode("custom")}>
          {strings.snoozeOther}
        </button>
      </fieldset>
    );
  }

  const reading = readCustomSnooze(minutes);
  // An empty field is not yet wrong: the hint waits for something typed.
  const problem = "problem" in reading && reading.problem !== "empty";
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if ("minutes" in reading && !locked) choose({ minutes: reading.minutes });
  };
  return (
    <form
      className="snooze-custom"
      aria-label={strings.btnSnooze}
      data-focus-scope=""
      onSubmit={submit}
      onKeyDown={onKeyDown}
    >
      <input
        // Free text rather than a number field, so that anything typed can be told apart and explained.
        type="text"
        inputMode="numeric"
        className="snooze-minutes ltr"
        size={5}
        aria-label={strings.snoozeMinutes}
        aria-invalid={problem || undefined}
        aria-describedby={problem ? `${id}-why` : undefined}
        // biome-ignore lint/a11y/noAutofocus: the form was opened to type the minutes
        autoFocus
        value={minutes}
        onChange={(event) => setMinutes(event.target.value)}
      />
      <span aria-hidden="true">{strings.snoozeMinutes}</span>
      <button
        type="submit"
        title={strings.btnSnooze}
        aria-label={strings.btnSnooze}
        disabled={locked || !("minutes" in reading)}
      >
        ⏰
      </button>
      <button type="button" onClick={close}>
        {strings.cancel}
      </button>
      <LiveText as="span" id={`${id}-why`} className="field-error" role="alert">
        {problem ? strings.snoozeMinutesInvalid : null}
      </LiveText>
    </form>
  );
}
