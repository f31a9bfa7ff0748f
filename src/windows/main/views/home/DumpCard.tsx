import type { FormEvent } from "react";
import type { ApiClient } from "../../../../shared/api";
import type { KvStore } from "../../../../shared/platform/kv-store";
import { notSavedText } from "../../../../shared/hub-rpc";
import { strings } from "../../../../shared/strings";
import { Card, useDraft, useLock } from "../../../../shared/ui";
import { useAction } from "../../context";
import { homeDrafts } from "./drafts";
import { SeeAll } from "./SeeAll";

/**
 * Everything on the mind in one go; the server sorts it and says what it made
 * of it. What is typed is kept until it is captured; typing meanwhile stays.
 */
export function DumpCard({ api, kv }: { api: ApiClient | null; kv: KvStore | null }) {
  const { showNotice } = useAction();
  const { busy, run } = useLock();
  const { text, setText, sent } = useDraft(kv, homeDrafts.dump);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const typed = text;
    const dump = typed.trim();
    if (!dump || !api) return;
    void run(async () => {
      try {
        const reply = await api.capture(dump, crypto.randomUUID());
        sent(typed);
        showNotice(reply.reply);
      } catch (err) {
        // The text stays for another try; nothing is queued from here.
        showNotice(notSavedText(err));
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
