export { BrainDumpView, type BrainDumpViewProps } from "./BrainDumpView";
