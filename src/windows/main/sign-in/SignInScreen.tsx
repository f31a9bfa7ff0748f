// The screen of a computer where nobody is signed in: choose the server, sign
// in, create an account, or reset a forgotten password with a code.

import { type FormEvent, useId, useState } from "react";
import { ApiClient, type FetchFn } from "../../../shared/api";
import { storageKeys, type KvStore } from "../../../shared/platform/kv-store";
import { fetchWithTimeouts, tokenStore } from "../../../shared/platform/shell-bridge";
import { currentLocale, locales, strings } from "../../../shared/strings";
import type { AuthResult } from "../../../shared/model";
import { Logo, Wordmark, useLock } from "../../../shared/ui";
import { AppVersion } from "./AppVersion";
import type { MainHub } from "../context";
import { checkAddress, defaultServerUrl } from "./address";
import { type AuthErrorKey, type SignInMode, authErrorKey } from "./auth-error";
import { desktopDeviceName } from "./device-name";
import "./sign-in.css";
import { LiveText } from "../../../shared/setup";

export interface SignInServices {
  fetch: FetchFn;
  storeToken(token: string): Promise<void>;
}

const shellServices: SignInServices = {
  fetch: fetchWithTimeouts,
  storeToken: (token) => tokenStore.set(token),
};

interface SignInScreenProps {
  kv: KvStore;
  hub: Pick<MainHub, "setLocale">;
  /** Awaited once the credentials are stored. */
  onSignedIn(): Promise<void>;
  services?: SignInServices;
}

interface Fields {
  address: string;
  name: string;
  email: string;
  password: string;
  code: string;
}

export function SignInScreen({ kv, hub, onSignedIn, services = shellServices }: SignInScreenProps) {
  const [mode, setMode] = useState<SignInMode>("signIn");
  const [fields, setFields] = useState<Fields>(() => ({
    address: kv.get(storageKeys.serverUrl) ?? defaultServerUrl,
    name: "",
    email: "",
    password: "",
    code: "",
  }));
  // A second Enter in the same moment must see the first.
  const { busy, run } = useLock();
  // Kept as keys, said in the language the screen shows: its language links switch it.
  const [error, setError] = useState<AuthErrorKey | "pairBadUrl" | null>(null);
  const [status, setStatus] = useState<"authCodeSent" | "authPasswordChanged" | null>(null);
  const id = useId();

  const set = (field: keyof Fields) => (e: { target: { value: string } }) =>
    setFields((f) => ({ ...f, [field]: e.target.value }));

  // A password typed for one mode is never carried into another.
  const switchMode = (next: SignInMode) => {
    setMode(next);
    setError(null);
    setStatus(null);
    setFields((f) => ({ ...f, password: "" }));
  };

  const storeResult = async (origin: string, result: AuthResult) => {
    await services.storeToken(result.token);
    kv.set(storageKeys.serverUrl, origin);
    kv.set(storageKeys.deviceId, result.deviceId);
    // Known before any window shows the account's things: its drafts are offered by it.
    kv.set(storageKeys.accountId, result.user.id);
    await onSignedIn();
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const address = checkAddress(fields.address);
    if (address.kind !== "origin") {
      setError("pairBadUrl");
      return;
    }
    await run(() => send(address.origin));
  };

  const send = async (origin: string) => {
    setError(null);
    setStatus(null);
    const api = new ApiClient(origin, null, services.fetch);
    const device = { deviceName: desktopDeviceName(), deviceKind: "desktop" as const };
    try {
      switch (mode) {
        case "signIn":
          await storeResult(
            origin,
            await api.signIn({ email: fields.email, password: fields.password, ...device }),
          );
          break;
        case "signUp": {
          const result = await api.signUp({
            email: fields.email,
            password: fields.password,
            ...device,
            ...(fields.name.trim() === "" ? {} : { name: fields.name }),
            locale: currentLocale(),
          });
          kv.set(storageKeys.onboarding, "pending");
          await storeResult(origin, result);
          break;
        }
        case "forgot":
          await api.forgotPassword(fields.email);
          setMode("reset");
          setFields((f) => ({ ...f, password: "" }));
          setStatus("authCodeSent");
          break;
        case "reset":
          await api.resetPassword({ email: fields.email, code: fields.code, password: fields.password });
          setMode("signIn");
          setFields((f) => ({ ...f, password: "" }));
          setStatus("authPasswordChanged");
          break;
      }
    } catch (err) {
      setError(authErrorKey(err, mode));
    }
  };

  const field = (name: keyof Fields) => `${id}-${name}`;
  const locale = currentLocale();
  return (
    <main className="sign-in">
      <form className="card sign-in-card" onSubmit={submit} aria-labelledby={`${id}-title`}>
        <div className="sign-in-brand">
          <Logo size={48} />
          <Wordmark />
        </div>
        <h1 id={`${id}-title`}>{strings.authTitle[mode]}</h1>

        <label htmlFor={field("address")}>{strings.pairServerUrl}</label>
        <input
          id={field("address")}
          type="url"
          dir="ltr"
          placeholder={defaultServerUrl}
          value={fields.address}
          onChange={set("address")}
        />

        {mode === "signUp" ? (
          <>
            <label htmlFor={field("name")}>{strings.authName}</label>
            <input id={field("name")} autoComplete="name" value={fields.name} onChange={set("name")} />
          </>
        ) : null}

        <label htmlFor={field("email")}>{strings.authEmail}</label>
        <input
          id={field("email")}
          type="email"
          dir="ltr"
          required
          autoComplete="email"
          value={fields.email}
          onChange={set("email")}
        />

        {mode === "reset" ? (
          <>
            <label htmlFor={field("code")}>{strings.authCode}</label>
            <input
              id={field("code")}
              dir="ltr"
              required
              autoComplete="one-time-code"
              value={fields.code}
              onChange={set("code")}
            />
          </>
        ) : null}

        {mode === "forgot" ? null : (
          <>
            <label htmlFor={field("password")}>
              {mode === "reset" ? strings.authNewPassword : strings.authPassword}
            </label>
            <input
              id={field("password")}
              type="password"
              dir="ltr"
              required
              minLength={mode === "signIn" ? 1 : 8}
              autoComplete={mode === "signIn" ? "current-password" : "new-password"}
              value={fields.password}
              onChange={set("password")}
            />
          </>
        )}

        <LiveText className="sign-in-status">{status === null ? null : strings[status]}</LiveText>
        <LiveText className="sign-in-error error" role="alert">
          {error === null ? null : strings[error]}
        </LiveText>

        <button type="submit" className="primary sign-in-submit" disabled={busy}>
          {strings.authSubmit[mode]}
        </button>

        <div className="sign-in-footer">
          <div className="sign-in-links">
            {mode === "signIn" ? (
              <>
                <button type="button" className="link" onClick={() => switchMode("signUp")}>
                  {strings.authToSignUp}
                </button>
                <button type="button" className="link" onClick={() => switchMode("forgot")}>
                  {strings.authForgot}
                </button>
              </>
            ) : (
              <button type="button" className="link" onClick={() => switchMode("signIn")}>
                {strings.authToSignIn}
              </button>
            )}
          </div>
          <div className="sign-in-languages">
            {locales
              .filter((other) => other !== locale)
              .map((other) => (
                <button
                  key={other}
                  type="button"
                  className="link"
                  lang={other}
                  onClick={() => void hub.setLocale(other).catch(() => undefined)}
                >
                  <span aria-hidden="true">🌐 </span>
                  {strings.languages[other]}
                </button>
              ))}
          </div>
        </div>
      </form>
      <AppVersion />
    </main>
  );
}
