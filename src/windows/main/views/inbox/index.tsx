export { InboxView, type InboxViewProps } from "./InboxView";
