// The reminders section's editors. A field commits on leaving it or on Enter,
// once: Enter then leaving sends one change. A failed save shows the stored
// value again.

import { type KeyboardEvent, useEffect, useRef, useState } from "react";
import type { SettingsUpdateRequest } from "../../../../shared/contracts";
import { strings } from "../../../../shared/strings";
import { useAction } from "../../context";
import { type FieldReading, readPhone, readSettingNumber } from "./rules";

type NumberField = "importantExpireAfterMin" | "criticalExpireAfterMin" | "callAfterMin" | "snoozeShortMin";

/**
 * The text of a field over a stored value: reset whenever the stored value
 * changes or a save fails; `commit` reads it and sends what it must, once per text.
 */
function useCommittedText<T>(
  stored: T,
  shown: (value: T) => string,
  read: (text: string) => FieldReading<T>,
  send: (value: T) => SettingsUpdateRequest,
  keepTextWhenInvalid: boolean,
) {
  const { performAction } = useAction();
  const [text, setText] = useState(() => shown(stored));
  const [invalid, setInvalid] = useState(false);
  // The text last handled: leaving the field after Enter does not handle it again.
  const handled = useRef<string | null>(null);

  // biome-ignore lint/correctness/useExhaustiveDependencies: only a new stored value resets the text
  useEffect(() => {
    setText(shown(stored));
    handled.current = null;
  }, [stored]);

  const commit = async () => {
    if (handled.current === text) return;
    handled.current = text;
    const reading = read(text);
    if (reading.kind === "invalid") {
      setInvalid(true);
      if (!keepTextWhenInvalid) {
        setText(shown(stored));
        handled.current = shown(stored);
      }
      return;
    }
    setInvalid(false);
    if (reading.kind === "same") return;
    const saved = await performAction((api) => api.updateSettings(send(reading.value)));
    if (!saved) {
      setText(shown(stored));
      handled.current = null;
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") {
      event.preventDefault();
      void commit();
    }
  };

  return {
    invalid,
    inputProps: {
      value: text,
      onChange: (event: { target: { value: string } }) => {
        setText(event.target.value);
        handled.current = null;
      },
      onBlur: () => void commit(),
      onKeyDown,
      "aria-invalid": invalid || undefined,
    },
  };
}

interface SettingNumberFieldProps {
  label: string;
  field: NumberField;
  value: number;
  min: number;
  max: number;
  unit: string;
  range: string;
}

export function SettingNumberField({ label, field, value, min, max, unit, range }: SettingNumberFieldProps) {
  const { invalid, inputProps } = useCommittedText(
    value,
    String,
    (text) => readSettingNumber(text, value, min, max),
    (next) => ({ [field]: next }),
    false,
  );
  return (
    <label className="settings-number">
      <span className="settings-label">{label}</span>
      <input
        type="number"
        className="ltr"
        dir="ltr"
        min={min}
        max={max}
        step={5}
        inputMode="numeric"
        {...inputProps}
      />
      <span className={invalid ? "error" : "muted"}>{invalid ? range : unit}</span>
    </label>
  );
}

export function PhoneField({ value }: { value: string | null }) {
  const { invalid, inputProps } = useCommittedText(
    value,
    (v) => v ?? "",
    (text) => readPhone(text, value),
    (escalationPhone) => ({ escalationPhone }),
    true,
  );
  const hint = invalid ? strings.callPhoneInvalid : value ? strings.callPhoneUnit : strings.callNoPhone;
  return (
    <label className="settings-number">
      <span className="settings-label">{strings.callPhone}</span>
      <input type="tel" className="ltr" dir="ltr" inputMode="tel" placeholder="+972…" {...inputProps} />
      <span className={invalid ? "error" : "muted"}>{hint}</span>
    </label>
  );
}
