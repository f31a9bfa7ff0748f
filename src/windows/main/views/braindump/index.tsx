export { BrainDumpView } from "./BrainDumpView";
