// Every widget window: the kind named in the page's query, live from the hub.
import type { HubState } from "../../shared/hub-rpc";
import { hubClient } from "../../shared/hub-rpc";
import { watchWindowMoves, zoomWindow } from "../../shared/platform/shell-bridge";
import { mountPage } from "../../shared/setup/mount";
import { currentWindow } from "../../shell/window";
import { followCompositing } from "./compositing";
import { widgetKindOf } from "./kind";
import { WidgetApp, type WidgetWindow } from "./WidgetApp";
import "./widget.css";

const ownWindow: WidgetWindow = {
  watchMoves: watchWindowMoves,
  zoom: zoomWindow,
  startDragging: () => currentWindow().startDragging(),
  setOpacity: (opacity) => currentWindow().setOpacity(opacity),
};

followCompositing(document.documentElement);
mountPage(<WidgetApp kind={widgetKindOf(location.search)} hub={hubClient<HubState>()} window={ownWindow} />);
