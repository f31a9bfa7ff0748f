import { type FormEvent, useState } from "react";
import type { ApiClient } from "../../../../shared/api";
import { strings } from "../../../../shared/strings";
import { Card, useLock } from "../../../../shared/ui";
import { useAction } from "../../context";
import { SeeAll } from "./SeeAll";

/** Everything on the mind in one go; the server sorts it and says what it made of it. */
export function DumpCard({ api }: { api: ApiClient | null }) {
  const { showNotice } = useAction();
  const { busy, run } = useLock();
  const [text, setText] = useState("");

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const dump = text.trim();
    if (!dump || !api) return;
    void run(async () => {
      try {
        const reply = await api.capture(dump, crypto.randomUUID());
        setText("");
        showNotice(reply.reply);
      } catch {
        // The text stays for another try; nothing is queued from here.
        showNotice(strings.actionFailed);
      }
    });
  };

  return (
    <Card
      className="home-card wide dump-card"
      icon="🧠"
      title={strings.views.braindump}
      action={<SeeAll view="braindump" />}
    >
      <p className="muted">{strings.dumpLine}</p>
      <form className="home-dump-form" onSubmit={submit}>
        <textarea
          rows={3}
          value={text}
          placeholder={strings.dumpPlaceholder}
          aria-label={strings.views.braindump}
          onChange={(e) => setText(e.target.value)}
        />
        <button type="submit" className="primary" disabled={busy || text.trim() === ""}>
          {strings.dumpSend}
        </button>
      </form>
    </Card>
  );
}
