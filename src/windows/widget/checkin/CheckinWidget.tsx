import { CheckinCard } from "../../../shared/ui";
import type { WidgetSize } from "../../../shared/widgets";
import type { FramedWidgetProps } from "../widget-props";

const variant = { compact: "faces", medium: "compact", expanded: "full" } as const satisfies Record<
  WidgetSize,
  string
>;

/** The mood and energy check-in, smaller in the smaller sizes. */
export function CheckinWidget({ api, state, size }: FramedWidgetProps) {
  return <CheckinCard api={api} reloadKey={state.live.changes} variant={variant[size]} />;
}
