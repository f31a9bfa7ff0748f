// The quick-capture window. Until quick capture lands: a command line that
// takes the keyboard focus whenever the shell shows the window.
import { type HubState, hubClient } from "../../shared/hub-rpc";
import { useHubState, usePageAppearance, usePageLocale } from "../../shared/setup";
import { mountPage } from "../../shared/setup/mount";
import { currentWindow } from "../../shell/window";
import { CommandBox } from "../../shared/command/CommandBox";
import { strings } from "../../shared/strings";
import "./capture.css";

const self = currentWindow();

void self.listen("window:opened", () => {
  document.querySelector<HTMLInputElement>(".command-box-input")?.focus();
});

const hub = hubClient<HubState>();

function CaptureWindow() {
  const state = useHubState(hub);
  usePageLocale(state);
  usePageAppearance(state);
  return (
    <main className="capture-window">
      <CommandBox label={strings.trayCapture} onSubmit={() => void self.hide()} />
    </main>
  );
}

mountPage(<CaptureWindow />);
