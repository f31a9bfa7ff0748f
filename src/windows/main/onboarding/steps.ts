// The first-use setup's steps and what Done stores.

import { onboardingWidgets, type WidgetKind, type WidgetsPatch } from "../../../shared/widgets";

export const onboardingSteps = ["language", "telegram", "calendar", "widgets"] as const;
export type OnboardingStep = (typeof onboardingSteps)[number];

/** Every offered kind, switched on when chosen and off when not. */
export function finishPatch(chosen: ReadonlySet<WidgetKind>): WidgetsPatch {
  return Object.fromEntries(onboardingWidgets.map((kind) => [kind, { enabled: chosen.has(kind) }]));
}

/** The chosen set with the kind switched. */
export function toggled(chosen: ReadonlySet<WidgetKind>, kind: WidgetKind): Set<WidgetKind> {
  const next = new Set(chosen);
  if (next.has(kind)) next.delete(kind);
  else next.add(kind);
  return next;
}
