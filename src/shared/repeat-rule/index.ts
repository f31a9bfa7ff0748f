export type { RepeatFrequency, RepeatRule, RepeatWeekday } from "./rule";
export { parseRepeatRule } from "./parse";
