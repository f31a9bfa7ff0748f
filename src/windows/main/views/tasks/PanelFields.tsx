// The task panel's fields. Each commits on its own when the user leaves it;
// while the user is in a field a reload does not overwrite what is typed.
import { type KeyboardEvent, useEffect, useId, useRef, useState } from "react";
import { toLocalInput } from "../../../../shared/lists";
import { strings } from "../../../../shared/strings";
import { type FieldCommit, estimateCommit, estimateMax, estimateMin, textCommit, timeCommit } from "./fields";

/**
 * The field's text: follows the stored value unless the field has the focus.
 * `settle` answers a commit: what was refused or left as it was shows the
 * stored value again.
 */
function useFieldText(storedText: string) {
  const [text, setText] = useState(storedText);
  const editing = useRef(false);
  const stored = useRef(storedText);
  stored.current = storedText;
  useEffect(() => {
    if (!editing.current) setText(storedText);
  }, [storedText]);
  return {
    text,
    setText,
    focus: () => {
      editing.current = true;
    },
    settle<T>(commit: FieldCommit<T>, send: (value: T) => void) {
      editing.current = false;
      if (commit.kind === "send") send(commit.value);
      else setText(stored.current);
    },
  };
}

function commitOnEnter(event: KeyboardEvent<HTMLInputElement>) {
  // Leaving the field commits; Enter only makes it leave.
  if (event.key === "Enter") {
    event.preventDefault();
    event.currentTarget.blur();
  }
}

export interface PanelTextFieldProps {
  label: string;
  value: string | null;
  multiline?: boolean;
  /** Called with the trimmed text, or null for an emptied multi-line field. */
  onCommit(value: string | null): void;
}

export function PanelTextField({ label, value, multiline = false, onCommit }: PanelTextFieldProps) {
  const id = useId();
  const field = useFieldText(value ?? "");
  const leave = () => field.settle(textCommit(field.text, value, multiline ? "null" : "refuse"), onCommit);
  return (
    <div className="panel-field">
      <label htmlFor={id}>{label}</label>
      {multiline ? (
        <textarea
          id={id}
          dir="auto"
          rows={3}
          value={field.text}
          onFocus={field.focus}
          onChange={(e) => field.setText(e.target.value)}
          onBlur={leave}
        />
      ) : (
        <input
          id={id}
          type="text"
          dir="auto"
          value={field.text}
          onFocus={field.focus}
          onChange={(e) => field.setText(e.target.value)}
          onBlur={leave}
          onKeyDown={commitOnEnter}
        />
      )}
    </div>
  );
}

export interface PanelTimeFieldProps {
  label: string;
  value: string | null;
  /** Called with an ISO-8601 UTC text, or null for an emptied field. */
  onCommit(value: string | null): void;
}

export function PanelTimeField({ label, value, onCommit }: PanelTimeFieldProps) {
  const id = useId();
  const storedInput = toLocalInput(value);
  const field = useFieldText(storedInput);
  return (
    <div className="panel-field">
      <label htmlFor={id}>{label}</label>
      <input
        id={id}
        type="datetime-local"
        dir="ltr"
        value={field.text}
        onFocus={field.focus}
        onChange={(e) => field.setText(e.target.value)}
        onBlur={() => field.settle(timeCommit(field.text, storedInput), onCommit)}
      />
    </div>
  );
}

export interface EstimateFieldProps {
  value: number | null;
  onCommit(value: number | null): void;
}

export function EstimateField({ value, onCommit }: EstimateFieldProps) {
  const id = useId();
  const field = useFieldText(value === null ? "" : String(value));
  return (
    <div className="panel-field">
      <label htmlFor={id}>{strings.estimateLabel}</label>
      <input
        id={id}
        type="number"
        min={estimateMin}
        max={estimateMax}
        step={5}
        value={field.text}
        onFocus={field.focus}
        onChange={(e) => field.setText(e.target.value)}
        onBlur={(e) => {
          const commit = estimateCommit(e.target.value, value, e.target.validity.badInput);
          // Letters never reach the state of a number field: put the stored value back by hand.
          if (commit.kind === "revert") e.target.value = value === null ? "" : String(value);
          field.settle(commit, onCommit);
        }}
        onKeyDown={commitOnEnter}
      />
    </div>
  );
}
