import type { FormEvent } from "react";
import type { ApiClient } from "../../../../shared/api";
import type { FocusSession, Task } from "../../../../shared/model";
import { strings } from "../../../../shared/strings";
import { notSavedText } from "../../../../shared/hub-rpc";
import { type KvStore, storageKeys } from "../../../../shared/platform/kv-store";
import { Card, useDraft, useLock } from "../../../../shared/ui";
import { useAction, useNavigation } from "../../context";

interface StuckPanelProps {
  session: FocusSession;
  step: Task | null;
  /** At least two steps: another one can be taken up. */
  canSwitch: boolean;
  /** What the coach is asked about: the step, else the session. */
  subject: string;
  onClose(): void;
  onSwitch(): void;
}

/** Ways out when the step does not move: split it, ask the coach, or take another step. */
export function StuckPanel({ session, step, canSwitch, subject, onClose, onSwitch }: StuckPanelProps) {
  const { performAction } = useAction();
  const { askCoach } = useNavigation();
  const { busy, run } = useLock();
  const target = step?.id ?? session.taskId;
  const breakDown = () =>
    run(async () => {
      if (!target) return;
      if (await performAction((client) => client.breakdown(target))) onClose();
    });
  return (
    <Card className="focus-panel" icon="🧗" title={strings.focusStuckTitle}>
      <div className="focus-buttons">
        {target ? (
          <button type="button" disabled={busy} onClick={breakDown}>
            {`✂️ ${strings.stuckBreakDown}`}
          </button>
        ) : null}
        <button type="button" onClick={() => askCoach(strings.coachNextMove(subject))}>
          {`🧭 ${strings.stuckExplain}`}
        </button>
        <button type="button" onClick={() => askCoach(strings.coachTwoMinutes(subject))}>
          {`⏱️ ${strings.stuckTwoMinutes}`}
        </button>
        {canSwitch ? (
          <button type="button" onClick={onSwitch}>
            {`🔀 ${strings.stuckSwitch}`}
          </button>
        ) : null}
      </div>
    </Card>
  );
}

/** The other open steps, to take one up instead. */
export function SwitchPanel({ steps, onChoose }: { steps: readonly Task[]; onChoose(id: string): void }) {
  return (
    <Card className="focus-panel" icon="🔀" title={strings.stuckSwitch}>
      <div className="focus-buttons">
        {steps.map((step) => (
          <button key={step.id} type="button" onClick={() => onChoose(step.id)}>
            <bdi>{step.title}</bdi>
          </button>
        ))}
      </div>
    </Card>
  );
}

const thoughtDraft = { key: storageKeys.drafts, place: "focus.thought" };

/**
 * A passing thought, sent straight to the server so that the focus can go on.
 * What is typed is kept until it is saved; what is typed while it is saved
 * stays, and the panel closes only when nothing is left in it.
 */
export function DumpPanel({ api, kv, onSaved }: { api: ApiClient | null; kv: KvStore; onSaved(): void }) {
  const { showNotice } = useAction();
  const { busy, run } = useLock();
  const { text, setText, sent } = useDraft(kv, thoughtDraft);
  const save = (event: FormEvent) => {
    event.preventDefault();
    const typed = text;
    const thought = typed.trim();
    if (!thought || !api) return;
    void run(async () => {
      try {
        await api.capture(thought, crypto.randomUUID());
      } catch (err) {
        showNotice(notSavedText(err));
        return;
      }
      showNotice(strings.focusDumpSaved);
      if (sent(typed) === "") onSaved();
    });
  };
  return (
    <Card className="focus-panel" icon="🧠" title={strings.focusBrainDump}>
      <form className="focus-dump" onSubmit={save}>
        <textarea
          rows={3}
          // biome-ignore lint/a11y/noAutofocus: the panel opens to write in it
          autoFocus
          value={text}
          placeholder={strings.focusDumpPlaceholder}
          aria-label={strings.focusBrainDump}
          onChange={(e) => setText(e.target.value)}
        />
        <button type="submit" className="primary" disabled={busy || text.trim() === ""}>
          {strings.focusDumpSave}
        </button>
      </form>
    </Card>
  );
}
