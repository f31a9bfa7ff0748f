// The first-use setup after a sign-up. Until it is built there is none: a
// pending setup goes straight to the shell and stays pending.

import type { ComponentType } from "react";
import type { ApiClient } from "../../../shared/api";
import type { HubState } from "../../../shared/hub-rpc";
import type { MainHub } from "../context";

export interface OnboardingFlowProps {
  hub: MainHub;
  state: HubState;
  api: ApiClient | null;
  onDone(): void;
}

export const OnboardingFlow: ComponentType<OnboardingFlowProps> | null = null;
