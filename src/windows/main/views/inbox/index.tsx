import { Coming, type InboxViewProps } from "../../context";

export function InboxView(_props: InboxViewProps) {
  return <Coming view="inbox" />;
}
