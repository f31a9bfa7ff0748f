import type { ReactNode } from "react";
import type { OpenMainRequest } from "../../../shared/hub-rpc";
import { strings } from "../../../shared/strings";
import { type WidgetKind, type WidgetSize, widgetMainView } from "../../../shared/widgets";
import { widgetIcons } from "../icons";
import { WidgetActionsContext, useWidgetActions } from "./actions";
import { dragRegion } from "./drag";
import { LiveText } from "../../../shared/setup";

export interface WidgetFrameProps {
  kind: WidgetKind;
  size: WidgetSize;
  openMain(request: OpenMainRequest): Promise<void>;
  startDragging(): Promise<void>;
  children: ReactNode;
}

/**
 * The rounded frame of every widget but now/next: a header that opens the app
 * or the widget settings, a body that scrolls, the failure text of the last
 * action, and the whole box a window drag region.
 */
export function WidgetFrame({ kind, size, openMain, startDragging, children }: WidgetFrameProps) {
  const actions = useWidgetActions();
  const name = strings.widgetNames[kind];
  return (
    <WidgetActionsContext.Provider value={actions}>
      <section
        className={`wframe wframe-${kind} size-${size}`}
        aria-label={name}
        {...dragRegion(startDragging)}
      >
        <header className="wframe-head">
          <button
            type="button"
            className="wframe-title"
            title={strings.widgetOpenApp}
            onClick={() => actions.report(() => openMain({ view: widgetMainView[kind] }))}
          >
            <span aria-hidden="true">{widgetIcons[kind]}</span> {name}
          </button>
          <button
            type="button"
            className="wframe-settings"
            aria-label={strings.widgetSettings}
            title={strings.widgetSettings}
            onClick={() => actions.report(() => openMain({ view: "settings" }))}
          >
            ⋯
          </button>
        </header>
        <div className="wframe-body">
          {children}
          <LiveText className="wframe-failed" role="alert">
            {actions.failure}
          </LiveText>
        </div>
      </section>
    </WidgetActionsContext.Provider>
  );
}
