import type { ApiClient } from "../../../../shared/api";
import { CallFromLevel } from "../../../../shared/model";
import { strings } from "../../../../shared/strings";
import { Segmented, useQuery } from "../../../../shared/ui";
import { useAction } from "../../context";
import { Section } from "./Section";
import { PhoneField, SettingNumberField } from "./SettingFields";

const loadSettings = (client: ApiClient) => client.settings();

export function RemindersSection({ api, reloadKey }: { api: ApiClient | null; reloadKey: number }) {
  const query = useQuery(api, loadSettings, reloadKey);
  const { performAction } = useAction();
  const settings = query.data;
  if (!settings) return null;

  return (
    <div className="settings-stack">
      <Section title={strings.stopTitle}>
        <SettingNumberField
          label={strings.stopImportant}
          field="importantExpireAfterMin"
          value={settings.importantExpireAfterMin}
          min={5}
          max={720}
          unit={strings.stopUnit}
          range={strings.stopRange}
        />
        <SettingNumberField
          label={strings.stopCritical}
          field="criticalExpireAfterMin"
          value={settings.criticalExpireAfterMin}
          min={5}
          max={720}
          unit={strings.stopUnit}
          range={strings.stopRange}
        />
      </Section>
      <Section title={strings.callTitle}>
        <div className="settings-field">
          <span className="settings-label">{strings.callWho}</span>
          <Segmented
            label={strings.callWho}
            options={CallFromLevel.options.map((value) => ({ value, label: strings.callFrom[value] }))}
            value={settings.callFromLevel}
            onChange={(callFromLevel) => void performAction((c) => c.updateSettings({ callFromLevel }))}
          />
        </div>
        {settings.callFromLevel === "off" ? null : (
          <>
            <SettingNumberField
              label={strings.callAfter}
              field="callAfterMin"
              value={settings.callAfterMin}
              min={5}
              max={120}
              unit={strings.callAfterUnit}
              range={strings.callAfterRange}
            />
            <PhoneField value={settings.escalationPhone} />
          </>
        )}
        <p className="muted">{strings.callHint}</p>
      </Section>
      <Section title={strings.snoozeTitle}>
        <SettingNumberField
          label="⏰"
          field="snoozeShortMin"
          value={settings.snoozeShortMin}
          min={5}
          max={120}
          unit={strings.snoozeUnit}
          range={strings.snoozeRange}
        />
      </Section>
    </div>
  );
}
