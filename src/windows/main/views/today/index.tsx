import { Coming, type TodayViewProps } from "../../context";

export function TodayView(_props: TodayViewProps) {
  return <Coming view="today" />;
}
