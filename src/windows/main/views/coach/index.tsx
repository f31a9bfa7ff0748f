export { CoachView, type CoachViewProps } from "./CoachView";
