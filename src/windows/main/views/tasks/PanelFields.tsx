// The task panel's fields. Each saves itself when the user leaves it or presses
// Enter (useSavedField); while the user is in a field a reload does not
// overwrite what is typed.
import { useId } from "react";
import { toLocalInput } from "../../../../shared/lists";
import { strings } from "../../../../shared/strings";
import { type DraftSlot, useSavedField } from "../../../../shared/ui";
import { estimateCommit, estimateMax, estimateMin, textCommit, timeCommit } from "./fields";

export interface PanelTextFieldProps {
  label: string;
  value: string | null;
  multiline?: boolean;
  /** Where the text typed and not yet saved is kept (a long text). */
  draft?: DraftSlot | null;
  /** Called with the trimmed text, or null for an emptied multi-line field; gives whether it was saved. */
  onCommit(value: string | null): Promise<boolean>;
}

export function PanelTextField({ label, value, multiline = false, draft, onCommit }: PanelTextFieldProps) {
  const id = useId();
  const field = useSavedField({
    storedText: value ?? "",
    read: (text) => textCommit(text, value, multiline ? "null" : "refuse"),
    save: onCommit,
    // The notes are a long text: a failed save keeps them; a short title shows the stored one again.
    keepFailed: multiline,
    draft,
  });
  return (
    <div className="panel-field">
      <label htmlFor={id}>{label}</label>
      {multiline ? (
        <textarea id={id} rows={3} {...field.props} />
      ) : (
        <input id={id} type="text" dir="auto" {...field.props} onKeyDown={field.onKeyDown} />
      )}
    </div>
  );
}

export interface PanelTimeFieldProps {
  label: string;
  value: string | null;
  /** Called with an ISO-8601 UTC text, or null for an emptied field; gives whether it was saved. */
  onCommit(value: string | null): Promise<boolean>;
}

export function PanelTimeField({ label, value, onCommit }: PanelTimeFieldProps) {
  const id = useId();
  const storedInput = toLocalInput(value);
  const field = useSavedField({
    storedText: storedInput,
    read: (text) => timeCommit(text, storedInput),
    save: onCommit,
  });
  return (
    <div className="panel-field">
      <label htmlFor={id}>{label}</label>
      <input
        id={id}
        type="datetime-local"
        dir="ltr"
        data-empty={field.props.value === "" || undefined}
        {...field.props}
      />
    </div>
  );
}

export interface EstimateFieldProps {
  value: number | null;
  onCommit(value: number | null): Promise<boolean>;
}

export function EstimateField({ value, onCommit }: EstimateFieldProps) {
  const id = useId();
  const field = useSavedField({
    storedText: value === null ? "" : String(value),
    read: (text, element) => estimateCommit(text, value, element.validity.badInput),
    save: onCommit,
  });
  return (
    <div className="panel-field">
      <label htmlFor={id}>{strings.estimateLabel}</label>
      <input
        id={id}
        type="number"
        min={estimateMin}
        max={estimateMax}
        step={5}
        {...field.props}
        onKeyDown={field.onKeyDown}
      />
    </div>
  );
}
