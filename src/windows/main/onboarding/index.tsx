// The first-use setup after a sign-up.
export { OnboardingFlow, type OnboardingFlowProps } from "./OnboardingFlow";
