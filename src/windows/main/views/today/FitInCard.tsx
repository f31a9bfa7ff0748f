import { useMemo } from "react";
import type { ApiClient } from "../../../../shared/api";
import type { Task } from "../../../../shared/model";
import { strings } from "../../../../shared/strings";
import { AreaChip, Card, useQuery, useLock } from "../../../../shared/ui";
import { LoadState, useAction } from "../../context";
import { fitInCandidates } from "./fit-in";

export interface FitInCardProps {
  api: ApiClient | null;
  now: Date;
  reloadKey: number;
}

async function openTasks(api: ApiClient): Promise<Task[]> {
  const todo = await api.allTasks("todo");
  const doing = await api.allTasks("doing");
  return [...todo, ...doing];
}

/** Up to six tasks without a time, each placed into today's free time with one press. */
export function FitInCard({ api, now, reloadKey }: FitInCardProps) {
  const { performAction, showNotice } = useAction();
  const query = useQuery(api, openTasks, reloadKey);
  const candidates = useMemo(() => fitInCandidates(query.data ?? [], now), [query.data, now]);
  // One fit-in at a time for the whole card: two plans asked at once would offer the same free slot.
  const { busy, run } = useLock();

  const fitIn = (taskId: string) =>
    run(async () => {
      if (!api) return;
      let startAt: string | null;
      try {
        const plan = await api.dayPlan([taskId]);
        const first = plan.blocks[0];
        if (!first) {
          showNotice(strings.actionFailed);
          return;
        }
        startAt = first.startAt;
      } catch {
        showNotice(strings.actionFailed);
        return;
      }
      if (startAt === null) {
        showNotice(strings.fitInNoTime);
        return;
      }
      const blocks = [{ taskId, startAt }];
      await performAction((client) => client.applyDayPlan({ blocks }));
    });

  return (
    <Card icon="🧩" title={strings.fitInTitle} className="fit-in-card">
      <LoadState
        loading={query.loading}
        failed={query.failed}
        empty={candidates.length === 0}
        emptyText={strings.fitInEmpty}
      />
      {candidates.length === 0 ? null : (
        <ul className="fit-in-list" data-focus-rows="">
          {candidates.map((task) => (
            <li key={task.id} className="fit-in-row" data-focus-row="">
              <bdi className="fit-in-title">{task.title}</bdi>
              <span className="fit-in-tags">
                <AreaChip area={task.area} />
                {task.estimateMin !== null && (
                  <span className="chip">{strings.minutes(task.estimateMin)}</span>
                )}
              </span>
              <button
                type="button"
                disabled={busy}
                aria-busy={busy || undefined}
                onClick={() => fitIn(task.id)}
              >
                {strings.fitInButton}
              </button>
            </li>
          ))}
        </ul>
      )}
    </Card>
  );
}
