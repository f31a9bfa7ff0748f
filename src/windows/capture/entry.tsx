// The quick-capture window. Until quick capture lands: a command line that
// takes the keyboard focus whenever the shell shows the window.
import { mountPage } from "../../shared/setup/mount";
import { currentWindow } from "../../shell/window";
import { CommandBox } from "../../shared/command/CommandBox";
import "./capture.css";

const self = currentWindow();

void self.listen("window:opened", () => {
  document.querySelector<HTMLInputElement>(".command-box-input")?.focus();
});

mountPage(
  <main className="capture-window">
    <CommandBox label="רישום מהיר" onSubmit={() => void self.hide()} />
  </main>,
);
