import { useId, useState } from "react";
import { type ApiClient, ApiError } from "../../../../shared/api";
import { forgetDrafts } from "../../../../shared/platform/drafts";
import type { KvStore } from "../../../../shared/platform/kv-store";
import { openUrl } from "../../../../shared/platform/shell-bridge";
import { notSavedText } from "../../../../shared/hub-rpc";
import { strings } from "../../../../shared/strings";
import { useLock } from "../../../../shared/ui";
import type { MainHub } from "../../context";
import { cancelOnEscape, useConfirmation } from "../../focus";
import { Section } from "./Section";
import { LiveText } from "../../../../shared/setup";

interface DataSectionProps {
  hub: MainHub;
  api: ApiClient | null;
  /** The pages' store: the deleted account's drafts leave it. */
  kv: KvStore;
}

export function DataSection({ hub, api, kv }: DataSectionProps) {
  const [error, setError] = useState<string | null>(null);
  const [deleted, setDeleted] = useState(false);
  const [password, setPassword] = useState("");
  const { busy, run } = useLock();
  const confirmation = useConfirmation<HTMLInputElement>();
  const warningId = useId();

  const exportData = async () => {
    setError(null);
    try {
      if (!api) throw new Error("signed out");
      const { url } = await api.exportLink();
      await openUrl(url);
    } catch {
      setError(strings.actionFailed);
    }
  };

  // Signs out only once the server confirmed the deletion. Then the account is
  // gone whatever the sign-out here meets, and the section says so; the text it
  // left unsent here goes with it (a sign-out alone keeps that for its return).
  const deleteAccount = () =>
    run(async () => {
      setError(null);
      try {
        if (!api) throw new Error("signed out");
        await api.deleteAccount(password);
      } catch (err) {
        setError(
          err instanceof ApiError && err.status === 401 ? strings.deleteWrongPassword : notSavedText(err),
        );
        return;
      }
      forgetDrafts(kv);
      setDeleted(true);
      confirmation.end();
      await hub.unpair().catch(() => undefined);
    });

  return (
    <Section title={strings.dataTitle}>
      <div className="settings-field">
        <button type="button" className="ghost" onClick={() => void exportData()}>
          {strings.dataExport}
        </button>
        <p className="muted">{strings.dataExportHint}</p>
      </div>
      {deleted ? (
        <p role="status">{strings.accountDeleted}</p>
      ) : confirmation.shown ? (
        <form
          className="settings-confirm"
          role="alertdialog"
          aria-label={strings.deleteAccountConfirm}
          aria-describedby={warningId}
          onSubmit={(event) => {
            event.preventDefault();
            if (!busy && password !== "") void deleteAccount();
          }}
          onKeyDown={cancelOnEscape(confirmation.cancel)}
        >
          <p id={warningId}>{strings.deleteAccountWarn}</p>
          <label className="settings-field">
            <span className="settings-label">{strings.deleteAccountPassword}</span>
            <input
              ref={confirmation.inside}
              type="password"
              className="ltr"
              dir="ltr"
              autoComplete="current-password"
              value={password}
              onChange={(event) => setPassword(event.target.value)}
            />
          </label>
          <div className="settings-actions">
            <button type="submit" className="danger" disabled={busy || password === ""}>
              {strings.deleteAccountConfirm}
            </button>
            <button type="button" className="ghost" onClick={confirmation.cancel}>
              {strings.cancel}
            </button>
          </div>
        </form>
      ) : (
        <button ref={confirmation.opener} type="button" className="ghost" onClick={confirmation.ask}>
          {strings.deleteAccount}
        </button>
      )}
      <LiveText className="error" role="alert">
        {error}
      </LiveText>
    </Section>
  );
}
