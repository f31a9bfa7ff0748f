import { useCallback, useEffect, useId, useState } from "react";
import {
  disableAutostart,
  enableAutostart,
  isAutostartEnabled,
} from "../../../../shared/platform/shell-bridge";
import { strings } from "../../../../shared/strings";
import { checkboxProps, useLock } from "../../../../shared/ui";
import type { MainHub } from "../../context";
import { useConfirmationFocus } from "../../focus";
import { Section } from "./Section";

interface GeneralSectionProps {
  hub: MainHub;
  serverUrl: string | null;
  unpairAsked: boolean;
  onAskUnpair(): void;
}

interface Autostart {
  /** Null while not read yet, or when the service could not be asked. */
  enabled: boolean | null;
  /** A switch is running: the box stays as it was, locked, until the service answers again. */
  changing: boolean;
  set(on: boolean): void;
}

function useAutostart(): Autostart {
  const [enabled, setEnabled] = useState<boolean | null>(null);
  const [changing, setChanging] = useState(false);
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
  const set = useCallback(
    async (on: boolean) => {
      setChanging(true);
      try {
        await (on ? enableAutostart() : disableAutostart());
      } catch {
        // A refusal shows as the state the service reports next.
      }
      await ask();
      setChanging(false);
    },
    [ask],
  );
  return { enabled, changing, set: (on) => void set(on) };
}

export function GeneralSection({ hub, serverUrl, unpairAsked, onAskUnpair }: GeneralSectionProps) {
  const autostart = useAutostart();
  const { busy, run } = useLock();
  const [unpairFailed, setUnpairFailed] = useState(false);
  // No cancel: the confirmation stays until the view is left, so the focus only goes in.
  const focus = useConfirmationFocus<HTMLButtonElement>();
  const confirmTextId = useId();
  // Signed out, the window shows the sign-in screen by itself; a sign-out the
  // hub could not finish leaves everything signed in, and says so.
  const unpair = () =>
    run(async () => {
      setUnpairFailed(false);
      await hub.unpair().catch(() => setUnpairFailed(true));
    });
  return (
    <Section title={strings.settingsSections.general}>
      <p className="settings-row">
        <span>{strings.connectedTo}</span> <span className="ltr">{serverUrl ?? ""}</span>
      </p>
      <label className="settings-check">
        <input
          type="checkbox"
          disabled={autostart.enabled === null || autostart.changing}
          {...checkboxProps(autostart.enabled === true, autostart.set)}
        />
        <span>{strings.autostart}</span>
      </label>
      <div className="settings-actions">
        {unpairAsked ? (
          <div
            className="settings-confirm"
            role="alertdialog"
            aria-label={strings.unpair}
            aria-describedby={confirmTextId}
          >
            <p id={confirmTextId}>{strings.unpairConfirm}</p>
            <button
              ref={focus.inside}
              type="button"
              className="danger"
              disabled={busy}
              onClick={() => void unpair()}
            >
              {strings.unpair}
            </button>
            {unpairFailed ? (
              <p className="error" role="alert">
                {strings.unpairFailed}
              </p>
            ) : null}
          </div>
        ) : (
          <button
            type="button"
            className="ghost"
            onClick={() => {
              focus.opened();
              onAskUnpair();
            }}
          >
            {strings.unpair}
          </button>
        )}
      </div>
    </Section>
  );
}
