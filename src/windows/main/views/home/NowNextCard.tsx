import type { NowItem, NowNext } from "../../../../shared/model";
import { formatTime } from "../../../../shared/platform/format";
import { strings } from "../../../../shared/strings";
import { Card, useLock } from "../../../../shared/ui";
import { useAction, useNavigation } from "../../context";

function TimeChip({ at }: { at: string | null }) {
  return at ? <span className="chip ltr">{formatTime(at)}</span> : null;
}

/**
 * What is on now and next, straight from the live summary. Before the first
 * summary reaches this computer it is loading: "nothing right now" is the
 * server's word only.
 */
export function NowNextCard({ nowNext }: { nowNext: NowNext | null }) {
  const { performAction } = useAction();
  const { go } = useNavigation();
  const { busy, run } = useLock();
  const now: NowItem | null = nowNext?.now ?? null;
  const next = nowNext?.next ?? null;

  const done = () => run(() => performAction((api) => api.nowAction({ action: "done" })));
  const focus = () =>
    run(async () => {
      if (await performAction((api) => api.nowAction({ action: "start_focus" }))) go("focus");
    });

  return (
    <Card
      className="home-card wide now-next-card"
      icon={<span className="reading-arrow">➡️</span>}
      title={strings.widgetNames.nownext}
    >
      <div className="home-row">
        <span className="home-now-title">
          {now ? now.title : nowNext ? strings.nothingNow : strings.loading}
        </span>
        <TimeChip at={now ? (now.leaveAt ?? now.startsAt) : null} />
      </div>
      {now?.kind === "task" ? (
        <div className="home-actions">
          <button type="button" className="primary" disabled={busy} onClick={done}>
            {`✓ ${strings.btnDone}`}
          </button>
          <button type="button" disabled={busy} onClick={focus}>
            {`🎯 ${strings.btnFocus}`}
          </button>
        </div>
      ) : null}
      {next ? (
        <div className="home-row home-next">
          <span className="muted">{strings.next}</span>
          <span className="home-next-title">{next.title}</span>
          <TimeChip at={next.startsAt} />
        </div>
      ) : null}
    </Card>
  );
}
