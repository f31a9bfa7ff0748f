import { useCallback, useEffect, useState } from "react";
import {
  disableAutostart,
  enableAutostart,
  isAutostartEnabled,
} from "../../../../shared/platform/shell-bridge";
import { strings } from "../../../../shared/strings";
import type { MainHub } from "../../context";
import { Section } from "./Section";

interface GeneralSectionProps {
  hub: MainHub;
  serverUrl: string | null;
  unpairAsked: boolean;
  onAskUnpair(): void;
}

/** Null while not read yet, or when the service could not be asked. */
function useAutostart(): [boolean | null, (on: boolean) => void] {
  const [enabled, setEnabled] = useState<boolean | null>(null);
  const ask = useCallback(async () => {
    try {
      setEnabled(await isAutostartEnabled());
    } catch {
      setEnabled(null);
    }
  }, []);
  useEffect(() => {
    void ask();
  }, [ask]);
  const toggle = useCallback(
    async (on: boolean) => {
      try {
        await (on ? enableAutostart() : disableAutostart());
      } catch {
        // A refusal shows as the state the service reports next.
      }
      await ask();
    },
    [ask],
  );
  return [enabled, (on) => void toggle(on)];
}

export function GeneralSection({ hub, serverUrl, unpairAsked, onAskUnpair }: GeneralSectionProps) {
  const [autostart, setAutostart] = useAutostart();
  return (
    <Section title={strings.settingsSections.general}>
      <p className="settings-row">
        <span>{strings.connectedTo}</span> <span className="ltr">{serverUrl ?? ""}</span>
      </p>
      <label className="settings-check">
        <input
          type="checkbox"
          checked={autostart === true}
          disabled={autostart === null}
          onChange={(event) => setAutostart(event.target.checked)}
        />
        <span>{strings.autostart}</span>
      </label>
      <div className="settings-actions">
        {unpairAsked ? (
          <div className="settings-confirm" role="alertdialog" aria-label={strings.unpair}>
            <p>{strings.unpairConfirm}</p>
            <button type="button" className="danger" onClick={() => void hub.unpair().catch(() => undefined)}>
              {strings.unpair}
            </button>
          </div>
        ) : (
          <button type="button" className="ghost" onClick={onAskUnpair}>
            {strings.unpair}
          </button>
        )}
      </div>
    </Section>
  );
}
