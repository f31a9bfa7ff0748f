import { dayRange } from "../../../../shared/lists";
import { strings } from "../../../../shared/strings";
import { Card, CheckinCard, useQuery, useReconnections } from "../../../../shared/ui";
import type { ViewProps } from "../../context";
import { type AgendaLoad, RemindersCard, ScheduleCard, TodayCard } from "./AgendaCards";
import { BreakdownCard } from "./BreakdownCard";
import { DumpCard } from "./DumpCard";
import { FocusCard } from "./FocusCard";
import { HomeHeader } from "./HomeHeader";
import { InboxCard, NotesCard } from "./ListCards";
import { NowNextCard } from "./NowNextCard";
import "./home.css";

const noItems: never[] = [];

export type HomeViewProps = ViewProps<"api" | "now" | "reloadKey" | "state" | "kv">;

/** The day at a glance: a greeting, what to do next, and one card per slice of the day. */
export function HomeView({ api, now, reloadKey, state, kv }: HomeViewProps) {
  const nowNext = state.live.nowNext;
  const day = dayRange(now);
  // Keyed by the day's start too, so the agenda turns over at midnight.
  const agenda = useQuery(api, (client) => client.agenda(day.from, day.to), `${reloadKey}:${day.from}`);
  // The name once per client and connection: a load that failed while the server was away is retried.
  const me = useQuery(api, (client) => client.me(), `me:${useReconnections(state.live.connected)}`);
  const focusSessionId = nowNext?.focus?.sessionId ?? "";
  const focus = useQuery(api, (client) => client.focusCurrent(), `${reloadKey}:${focusSessionId}`);
  const inbox = useQuery(api, (client) => client.allTasks("inbox"), reloadKey);
  const notes = useQuery(api, (client) => client.allNotes(), reloadKey);

  const agendaLoad: AgendaLoad = {
    items: agenda.data?.items ?? noItems,
    loading: agenda.loading,
    failed: agenda.failed,
  };

  return (
    <div className="home-view">
      <HomeHeader
        now={now}
        name={me.data?.name ?? null}
        items={agenda.data?.items ?? null}
        nowNext={nowNext}
      />
      <div className="home-grid">
        <NowNextCard nowNext={nowNext} />
        <FocusCard current={focus} nowNext={nowNext} />
        <TodayCard agenda={agendaLoad} />
        <ScheduleCard agenda={agendaLoad} now={now} />
        <RemindersCard agenda={agendaLoad} now={now} />
        <InboxCard inbox={inbox} />
        <BreakdownCard api={api} kv={kv} />
        <DumpCard api={api} kv={kv} />
        <NotesCard notes={notes} now={now} />
        <Card className="home-card" icon="🙂" title={strings.checkinTitle}>
          <CheckinCard api={api} reloadKey={reloadKey} />
        </Card>
      </div>
    </div>
  );
}
