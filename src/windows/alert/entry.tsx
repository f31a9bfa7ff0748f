// The reminder alert. Until the alert view lands: counts how often the shell
// has shown this window.
import { useState } from "react";
import { currentLabel } from "../../shell/core";
import { mountPage } from "../../shared/setup/mount";
import { useShellEvent } from "../../shared/setup/hooks";
import { type HubState, hubClient } from "../../shared/hub-rpc";
import { useHubState, usePageLocale } from "../../shared/setup";
import "./alert.css";

const hub = hubClient<HubState>();

// The alert follows the hub's locale; its colours follow the system's light or dark setting.
function AlertWindow() {
  usePageLocale(useHubState(hub));
  const [opened, setOpened] = useState(0);
  useShellEvent("window:opened", () => setOpened((n) => n + 1), { target: currentLabel() });
  return (
    <main className="alert-window">
      <p className="alert-window-count">{opened}</p>
    </main>
  );
}

mountPage(<AlertWindow />);
