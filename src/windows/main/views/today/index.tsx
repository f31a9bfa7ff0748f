export { TodayView, type TodayViewProps } from "./TodayView";
