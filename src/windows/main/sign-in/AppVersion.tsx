import { useEffect, useState } from "react";
import { getVersion } from "../../../shell/app";
import { strings } from "../../../shared/strings";

/** The program's name and version, small under the form: what support asks first. */
export function AppVersion() {
  const [version, setVersion] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    getVersion().then(
      (v) => current && setVersion(v),
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, []);
  return version === null ? null : (
    <p className="sign-in-version muted ltr">
      {strings.brandName} {version}
    </p>
  );
}
