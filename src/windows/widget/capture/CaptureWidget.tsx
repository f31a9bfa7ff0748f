import { storageKeys } from "../../../shared/platform/kv-store";
import { strings } from "../../../shared/strings";
import type { FramedWidgetProps, WidgetHub } from "../widget-props";
import { CaptureBox } from "./CaptureBox";

export type CaptureWidgetProps = Pick<FramedWidgetProps, "size" | "kv"> & { hub: Pick<WidgetHub, "capture"> };

const captureDraft = { key: storageKeys.captureWidgetDraft, place: "capture" };
const dumpDraft = { key: storageKeys.braindumpWidgetDraft, place: "braindump" };

/** Quick capture: one line, or a text area in the expanded size; the hint outside compact. */
export function CaptureWidget({ size, hub, kv }: CaptureWidgetProps) {
  return (
    <>
      <CaptureBox
        multiline={size === "expanded"}
        placeholder={strings.capturePlaceholder}
        capture={hub.capture}
        keep={{ kv, at: captureDraft }}
      />
      {size === "compact" ? null : <p className="widget-hint">{strings.widgetCaptureHint}</p>}
    </>
  );
}

/** The brain dump: always a text area; the reassurance outside compact. */
export function BrainDumpWidget({ size, hub, kv }: CaptureWidgetProps) {
  return (
    <>
      <CaptureBox
        multiline
        placeholder={strings.dumpPlaceholder}
        capture={hub.capture}
        keep={{ kv, at: dumpDraft }}
      />
      {size === "compact" ? null : <p className="widget-hint">{strings.dumpLine}</p>}
    </>
  );
}
