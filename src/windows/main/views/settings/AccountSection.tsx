import { useState } from "react";
import type { ApiClient } from "../../../../shared/api";
import { type Locale, locales, strings } from "../../../../shared/strings";
import { Segmented, useQuery, useReconnections } from "../../../../shared/ui";
import { type MainHub, useAction } from "../../context";
import { Section } from "./Section";

interface AccountSectionProps {
  hub: MainHub;
  api: ApiClient | null;
  locale: Locale;
  /** The hub's live connection: the user loads again when it comes back. */
  connected: boolean;
}

const loadMe = (client: ApiClient) => client.me();

/** The address whole: a narrow panel wraps it after its "@", else anywhere. */
function WholeEmail({ email }: { email: string }) {
  const domain = email.lastIndexOf("@") + 1;
  return (
    <span className="email-whole ltr">
      {email.slice(0, domain)}
      <wbr />
      {email.slice(domain)}
    </span>
  );
}

export function AccountSection({ hub, api, locale, connected }: AccountSectionProps) {
  // Once per client and connection: the user changes rarely and the reload key moves often,
  // but a load that failed while the server was away is not the last word.
  const me = useQuery(api, loadMe, `me:${useReconnections(connected)}`);
  const { performAction } = useAction();
  const [verifySent, setVerifySent] = useState(false);
  const user = me.data;
  if (!user || !api) return null;

  const resend = () => {
    api.resendVerification().then(
      () => setVerifySent(true),
      () => undefined,
    );
  };

  return (
    <Section title={strings.account}>
      <p className="settings-row">
        <WholeEmail email={user.email} />
      </p>
      <div className="settings-field">
        <span className="settings-label">{strings.languageLabel}</span>
        <Segmented
          label={strings.languageLabel}
          options={locales.map((value) => ({ value, label: strings.languages[value] }))}
          value={locale}
          onChange={(next) => void performAction(() => hub.setLocale(next))}
        />
      </div>
      {user.emailVerified ? null : (
        <p className="settings-row">
          <span>{strings.verifyPending}</span>{" "}
          {verifySent ? (
            <span role="status">{strings.verifySent}</span>
          ) : (
            <button type="button" className="ghost" onClick={resend}>
              {strings.verifyResend}
            </button>
          )}
        </p>
      )}
    </Section>
  );
}
