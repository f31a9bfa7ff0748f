// The cards that show slices of today's agenda.
import type { AgendaItem } from "../../../../shared/model";
import { formatTime } from "../../../../shared/platform/format";
import { strings } from "../../../../shared/strings";
import { Card, checkboxProps, useLock } from "../../../../shared/ui";
import { LoadState, useAction } from "../../context";
import { agendaTasks, cardLimits, scheduleItems, upcomingReminders } from "./home";
import { SeeAll } from "./SeeAll";

export interface AgendaLoad {
  items: readonly AgendaItem[];
  loading: boolean;
  failed: boolean;
}

function TodayTask({ item }: { item: AgendaItem }) {
  const { performAction } = useAction();
  const { busy, run } = useLock();
  // The box is never kept ticked: the row leaves with the reload that follows.
  const tick = () => run(() => performAction((api) => api.updateTask(item.id, { status: "done" })));
  return (
    <li className="home-task" data-focus-row="">
      <label>
        <input type="checkbox" disabled={busy} {...checkboxProps(false, tick)} />
        <bdi className="home-task-title">{item.title}</bdi>
      </label>
      <span className="muted ltr home-time">{item.allDay ? "" : formatTime(item.at)}</span>
    </li>
  );
}

export function TodayCard({ agenda }: { agenda: AgendaLoad }) {
  const tasks = agendaTasks(agenda.items).slice(0, cardLimits.today);
  return (
    <Card className="home-card" icon="🗓️" title={strings.views.today} action={<SeeAll view="today" />}>
      <LoadState {...agenda} empty={tasks.length === 0} emptyText={strings.homeTodayEmpty} />
      {tasks.length > 0 ? (
        <ul className="stack-list home-list" data-focus-rows="">
          {tasks.map((item) => (
            <TodayTask key={item.id} item={item} />
          ))}
        </ul>
      ) : null}
    </Card>
  );
}

export function ScheduleCard({ agenda, now }: { agenda: AgendaLoad; now: Date }) {
  const items = scheduleItems(agenda.items, now);
  return (
    <Card className="home-card" icon="🕒" title={strings.scheduleTitle} action={<SeeAll view="today" />}>
      <LoadState {...agenda} empty={items.length === 0} emptyText={strings.scheduleEmpty} />
      {items.length > 0 ? (
        <ol className="stack-list home-list home-schedule">
          {items.map((item) => (
            <li key={`${item.kind}-${item.id}`} className={`block kind-${item.kind}`}>
              <span className="ltr home-time">{formatTime(item.at)}</span>
              <bdi className="home-item-title">{item.title}</bdi>
            </li>
          ))}
        </ol>
      ) : null}
    </Card>
  );
}

export function RemindersCard({ agenda, now }: { agenda: AgendaLoad; now: Date }) {
  const entries = upcomingReminders(agenda.items, now);
  return (
    <Card className="home-card" icon="🔔" title={strings.remindersCardTitle} action={<SeeAll view="today" />}>
      <LoadState {...agenda} empty={entries.length === 0} emptyText={strings.remindersCardEmpty} />
      {entries.length > 0 ? (
        <ul className="stack-list home-list">
          {entries.map((entry) => (
            <li key={entry.id} className={`home-reminder level-${entry.level}`}>
              <span className="ltr home-time">{formatTime(entry.at)}</span>
              <bdi className="home-item-title">{entry.title}</bdi>
            </li>
          ))}
        </ul>
      ) : null}
    </Card>
  );
}
