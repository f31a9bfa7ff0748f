// The main window. Until its views land it shows who and where it is, which
// is enough to see the page, the channel and the shared chunks at work.
import { useEffect, useState } from "react";
import { type HubState, hubClient } from "../../shared/hub-rpc";
import { useHubState, usePageAppearance, usePageLocale } from "../../shared/setup";
import { mountPage } from "../../shared/setup/mount";
import { currentWindow } from "../../shell/window";
import { formatTime } from "../../shared/platform/format";
import { Card, MascotContext } from "../../shared/ui";
import { getVersion } from "../../shell/app";
import { CommandBox } from "../../shared/command";
import "./main.css";

const hub = hubClient<HubState>();

function MainWindow() {
  const state = useHubState(hub);
  usePageLocale(state);
  const appearance = usePageAppearance(state);
  const [version, setVersion] = useState<string | null>(null);
  useEffect(() => {
    getVersion().then(setVersion, () => setVersion(null));
  }, []);
  return (
    <MascotContext value={appearance.mascot}>
      <main className="main-window">
        <Card title="Korvane">
          <p className="main-window-meta ltr">
            {version ?? "—"} · {currentWindow().label} · {formatTime(new Date().toISOString())}
          </p>
          <CommandBox hub={hub} />
        </Card>
      </main>
    </MascotContext>
  );
}

mountPage(<MainWindow />);
