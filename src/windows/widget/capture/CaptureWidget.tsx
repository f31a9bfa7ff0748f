import { strings } from "../../../shared/strings";
import type { FramedWidgetProps, WidgetHub } from "../widget-props";
import { CaptureBox } from "./CaptureBox";

export type CaptureWidgetProps = Pick<FramedWidgetProps, "size"> & { hub: Pick<WidgetHub, "capture"> };

/** Quick capture: one line, or a text area in the expanded size; the hint outside compact. */
export function CaptureWidget({ size, hub }: CaptureWidgetProps) {
  return (
    <>
      <CaptureBox
        multiline={size === "expanded"}
        placeholder={strings.capturePlaceholder}
        capture={hub.capture}
      />
      {size === "compact" ? null : <p className="widget-hint">{strings.widgetCaptureHint}</p>}
    </>
  );
}

/** The brain dump: always a text area; the reassurance outside compact. */
export function BrainDumpWidget({ size, hub }: CaptureWidgetProps) {
  return (
    <>
      <CaptureBox multiline placeholder={strings.dumpPlaceholder} capture={hub.capture} />
      {size === "compact" ? null : <p className="widget-hint">{strings.dumpLine}</p>}
    </>
  );
}
