import { useEffect, useState } from "react";
import { branding } from "../../../../shared/branding";
import { openUrl } from "../../../../shared/platform/shell-bridge";
import { strings } from "../../../../shared/strings";
import { getVersion } from "../../../../shell/app";
import { Section } from "./Section";

const open = (url: string) => void openUrl(url).catch(() => undefined);

export function AboutSection({ serverUrl }: { serverUrl: string | null }) {
  const [version, setVersion] = useState<string | null>(null);
  useEffect(() => {
    let shown = true;
    getVersion().then(
      (v) => shown && setVersion(v),
      () => undefined,
    );
    return () => {
      shown = false;
    };
  }, []);

  return (
    <Section title={strings.aboutTitle}>
      <p className="settings-row">
        <span className="ltr">
          {strings.brandName}
          {version === null ? "" : ` · ${version}`}
        </span>
      </p>
      <p className="settings-row">
        <span>{strings.aboutSupport}</span>{" "}
        <button
          type="button"
          className="link email ltr"
          onClick={() => open(`mailto:${branding.supportEmail}`)}
        >
          {branding.supportEmail}
        </button>
      </p>
      {serverUrl ? (
        <p className="settings-row">
          <button type="button" className="link" onClick={() => open(`${serverUrl}/status`)}>
            {strings.aboutStatus}
          </button>
        </p>
      ) : null}
    </Section>
  );
}
