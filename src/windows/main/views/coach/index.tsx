import { Coming, type CoachViewProps } from "../../context";

export function CoachView(_props: CoachViewProps) {
  return <Coming view="coach" />;
}
