// The reminders section's editors. Each saves itself when the user leaves it or
// presses Enter (useSavedField): a number out of range puts the stored one back,
// a wrong phone number stays to be mended; both are marked invalid.

import type { SettingsUpdateRequest } from "../../../../shared/contracts";
import { strings } from "../../../../shared/strings";
import { useSavedField } from "../../../../shared/ui";
import { useAction } from "../../context";
import { readPhone, readSettingNumber } from "./rules";

type NumberField = "importantExpireAfterMin" | "criticalExpireAfterMin" | "callAfterMin" | "snoozeShortMin";

function useSaveSettings() {
  const { performAction } = useAction();
  return (change: SettingsUpdateRequest) => performAction((api) => api.updateSettings(change));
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
  const saveSettings = useSaveSettings();
  const input = useSavedField({
    storedText: String(value),
    read: (text) => readSettingNumber(text, value, min, max),
    save: (next: number) => saveSettings({ [field]: next }),
  });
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
        aria-invalid={input.invalid || undefined}
        {...input.props}
        onKeyDown={input.onKeyDown}
      />
      <span className={input.invalid ? "error" : "muted"}>{input.invalid ? range : unit}</span>
    </label>
  );
}

export function PhoneField({ value }: { value: string | null }) {
  const saveSettings = useSaveSettings();
  const input = useSavedField({
    storedText: value ?? "",
    read: (text) => readPhone(text, value),
    save: (escalationPhone: string | null) => saveSettings({ escalationPhone }),
  });
  const hint = input.invalid ? strings.callPhoneInvalid : value ? strings.callPhoneUnit : strings.callNoPhone;
  return (
    <label className="settings-number">
      <span className="settings-label">{strings.callPhone}</span>
      <input
        type="tel"
        className="ltr"
        dir="ltr"
        inputMode="tel"
        placeholder="+972…"
        aria-invalid={input.invalid || undefined}
        {...input.props}
        onKeyDown={input.onKeyDown}
      />
      <span className={input.invalid ? "error" : "muted"}>{hint}</span>
    </label>
  );
}
