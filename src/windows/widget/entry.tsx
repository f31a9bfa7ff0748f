// Every widget window. Until the widget views land: the kind from the query
// and whether the hub's live connection is up.
import { mountPage } from "../../shared/setup/mount";
import { useHubState } from "../../shared/setup/hub-state";
import { currentWindow } from "../../shell/window";
import { formatTime } from "../../shared/platform/format";
import { Card } from "../../shared/ui/Card";
import { type HubState, hubClient } from "../../shared/hub-rpc";
import { initialLive } from "../../shared/live-state";
import "./widget.css";

const kind = new URLSearchParams(location.search).get("kind") ?? "nownext";
const hub = hubClient<HubState>();

function Widget() {
  const live = useHubState(hub)?.live ?? initialLive(new Date(), null);
  return (
    <div className="widget-window">
      <Card title={kind}>
        <p className="ltr">
          {currentWindow().label} · {live.connected ? "live" : "offline"} ·{" "}
          {formatTime(new Date().toISOString())}
        </p>
      </Card>
    </div>
  );
}

mountPage(<Widget />);
