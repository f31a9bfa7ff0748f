// Every widget window. Until the widget views land: the kind from the query
// and whether the hub's live connection is up.
import { mountPage } from "../../shared/setup/mount";
import { useHubState, usePageAppearance, usePageLocale } from "../../shared/setup";
import { currentWindow } from "../../shell/window";
import { formatTime } from "../../shared/platform/format";
import { Card, MascotContext } from "../../shared/ui";
import { type HubState, hubClient } from "../../shared/hub-rpc";
import { initialLive } from "../../shared/live-state";
import "./widget.css";

const kind = new URLSearchParams(location.search).get("kind") ?? "nownext";
const hub = hubClient<HubState>();

function Widget() {
  const state = useHubState(hub);
  usePageLocale(state);
  const appearance = usePageAppearance(state);
  const live = state?.live ?? initialLive(new Date(), null);
  return (
    <MascotContext value={appearance.mascot}>
      <div className="widget-window">
        <Card title={kind}>
          <p className="ltr">
            {currentWindow().label} · {live.connected ? "live" : "offline"} ·{" "}
            {formatTime(new Date().toISOString())}
          </p>
        </Card>
      </div>
    </MascotContext>
  );
}

mountPage(<Widget />);
