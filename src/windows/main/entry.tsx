// The main window. Until its views land it shows who and where it is, which
// is enough to see the page, the channel and the shared chunks at work.
import { useEffect, useState } from "react";
import { mountPage } from "../../shared/setup/mount";
import { currentWindow } from "../../shell/window";
import { formatTime } from "../../shared/platform/format";
import { Card } from "../../shared/ui/Card";
import { getVersion } from "../../shell/app";
import { CommandBox } from "../../shared/command/CommandBox";
import "./main.css";

function MainWindow() {
  const [version, setVersion] = useState<string | null>(null);
  const [lines, setLines] = useState<string[]>([]);
  useEffect(() => {
    getVersion().then(setVersion, () => setVersion(null));
  }, []);
  return (
    <main className="main-window">
      <Card title="Korvane">
        <p className="main-window-meta ltr">
          {version ?? "—"} · {currentWindow().label} · {formatTime(new Date().toISOString())}
        </p>
        <CommandBox label="Korvane" onSubmit={(line) => setLines((l) => [...l, line])} />
        <ul>
          {lines.map((line, i) => (
            // biome-ignore lint/suspicious/noArrayIndexKey: an append-only list
            <li key={i}>{line}</li>
          ))}
        </ul>
      </Card>
    </main>
  );
}

mountPage(<MainWindow />);
