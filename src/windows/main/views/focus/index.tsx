import { Coming, type FocusViewProps } from "../../context";

export function FocusView(_props: FocusViewProps) {
  return <Coming view="focus" />;
}
