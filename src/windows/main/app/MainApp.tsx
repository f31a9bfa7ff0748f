// The main window's root: follows the hub and shows the sign-in screen, the
// first-use setup or the shell.

import { type ReactNode, useCallback, useRef, useState } from "react";
import type { HubState } from "../../../shared/hub-rpc";
import { storageKeys, type KvStore } from "../../../shared/platform/kv-store";
import { useHubState, usePageAppearance, usePageLocale } from "../../../shared/setup";
import type { MainHub } from "../context";
import { OnboardingFlow } from "../onboarding";
import { afterSignIn } from "../sign-in/after-sign-in";
import { SignInScreen } from "../sign-in/SignInScreen";
import { MascotContext, useApi } from "../../../shared/ui";
import { freshRequestMemory, type RequestMemory } from "./main-request";
import { MainShell, mainTabKey } from "./MainShell";
import "./shell.css";

interface MainAppProps {
  hub: MainHub;
  kv: KvStore;
}

export function MainApp({ hub, kv }: MainAppProps) {
  const state = useHubState<HubState>(hub);
  usePageLocale(state);
  const appearance = usePageAppearance(state);
  const api = useApi(state?.paired ?? false);
  const onboardingPending = useCallback(() => kv.get(storageKeys.onboarding) === "pending", [kv]);
  const [onboarding, setOnboarding] = useState(onboardingPending);
  // Survives the shell's rebuilds, so that a request is never handled twice.
  const requests = useRef<RequestMemory>(freshRequestMemory());

  const onSignedIn = useCallback(async () => {
    // Known before the hub's state turns paired, so the shell does not flash before the setup.
    setOnboarding(onboardingPending());
    await afterSignIn(hub, kv);
    setOnboarding(onboardingPending());
  }, [hub, kv, onboardingPending]);

  const onboardingDone = useCallback(() => {
    kv.set(storageKeys.onboarding, "done");
    kv.set(mainTabKey, "home");
    setOnboarding(false);
  }, [kv]);

  if (!state) return null;
  let screen: ReactNode;
  if (!state.paired) screen = <SignInScreen kv={kv} hub={hub} onSignedIn={onSignedIn} />;
  else if (onboarding) screen = <OnboardingFlow hub={hub} state={state} api={api} onDone={onboardingDone} />;
  // A new language starts every view again in it.
  else
    screen = <MainShell key={state.locale} hub={hub} state={state} api={api} kv={kv} requests={requests} />;
  return <MascotContext value={appearance.mascot}>{screen}</MascotContext>;
}
