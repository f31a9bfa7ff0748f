// Every widget window. Until the widget views land: the kind from the query
// and the live state's connection.
import { mountPage } from "../../shared/setup/mount";
import { currentWindow } from "../../shell/window";
import { formatTime } from "../../shared/platform/format";
import { Card } from "../../shared/ui/Card";
import { initialLive } from "../../shared/live-state";
import "./widget.css";

const kind = new URLSearchParams(location.search).get("kind") ?? "nownext";
const live = initialLive(new Date(), null);

mountPage(
  <div className="widget-window">
    <Card title={kind}>
      <p className="ltr">
        {currentWindow().label} · {live.connected ? "live" : "offline"} · {formatTime(new Date().toISOString())}
      </p>
    </Card>
  </div>,
);
