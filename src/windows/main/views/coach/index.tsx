export { CoachView } from "./CoachView";
