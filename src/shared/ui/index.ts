// The shared UI kit: small components on the design tokens, the check-in card,
// the mascot switch, and the hooks that bring server data to a view.
export { arrowStep, moveByArrow, radioGroupKeys, radioTabIndex } from "./arrow-keys";
export { AreaChip } from "./AreaChip";
export { Card, type CardProps } from "./Card";
export { checkboxProps, radioProps, type ChoiceProps } from "./choice";
export { CheckinCard, type CheckinCardProps } from "./CheckinCard";
export { energyDots, moodFaces, type CheckinVariant } from "./checkin";
export { Logo, Wordmark, type LogoProps } from "./Logo";
export { Mascot, type MascotMood, type MascotProps } from "./Mascot";
export { MascotContext } from "./mascot-context";
export { ProgressBar, type ProgressBarProps } from "./ProgressBar";
export { ProgressRing, type ProgressRingProps } from "./ProgressRing";
export { Segmented, type SegmentedOption, type SegmentedProps } from "./Segmented";
export { shellApiSources, useApi, type ApiSources } from "./use-api";
export { useDebounced } from "./use-debounced";
export { useDraft, useDraftSlot, type Draft, type DraftSlot } from "./use-draft";
export { useLatest } from "./use-latest";
export { useLock, type Lock } from "./use-lock";
export { useQuery, type QueryState } from "./use-query";
export { useReconnections } from "./use-reconnections";
export { UserText, UserTextLine } from "./UserText";
export { useSavedField, type FieldCommit, type SavedField, type SavedFieldOptions } from "./use-saved-field";
export { loadStateText, type LoadStateProps } from "./load-state";
