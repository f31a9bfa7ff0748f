import { Coming, type BrainDumpViewProps } from "../../context";

export function BrainDumpView(_props: BrainDumpViewProps) {
  return <Coming view="braindump" />;
}
