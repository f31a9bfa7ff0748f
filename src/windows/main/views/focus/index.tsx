export { FocusView } from "./FocusView";
