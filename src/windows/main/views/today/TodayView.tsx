import { Fragment, useId } from "react";
import { dayRange } from "../../../../shared/lists";
import { strings } from "../../../../shared/strings";
import { Card, useQuery } from "../../../../shared/ui";
import { LoadState, type ViewProps } from "../../context";
import { DayPlanCard } from "./DayPlanCard";
import { FitInCard } from "./FitInCard";
import { NowMarker } from "./NowMarker";
import { TimelineRow } from "./TimelineRow";
import { nowMarkerIndex } from "./timeline";
import "./today.css";

export type TodayViewProps = ViewProps<"api" | "now" | "reloadKey" | "planSeq">;

/** The day as a timeline with the now line, the day plan above it and the fit-in list beside it. */
export function TodayView({ api, now, reloadKey, planSeq }: TodayViewProps) {
  const headingId = useId();
  const day = dayRange(now);
  // The day's start in the key: the list loads again when the clock crosses midnight.
  const query = useQuery(api, (client) => client.agenda(day.from, day.to), `${reloadKey}:${day.from}`);
  const items = query.data?.items ?? [];
  const marker = nowMarkerIndex(items, now);

  return (
    <section className="today-view" aria-labelledby={headingId}>
      <header className="today-head">
        <h1 id={headingId}>{strings.views.today}</h1>
        <p className="muted today-date">{strings.dateLine(now)}</p>
      </header>
      <DayPlanCard api={api} planSeq={planSeq} />
      <div className="today-grid">
        <Card icon="🗓️" title={strings.timelineTitle} className="timeline-card">
          <LoadState
            loading={query.loading}
            failed={query.failed}
            empty={items.length === 0}
            emptyText={strings.todayEmpty}
          />
          {items.length > 0 && (
            <ol className="timeline" data-focus-rows="">
              {items.map((item, i) => (
                <Fragment key={`${item.kind}:${item.id}`}>
                  {marker === i && <NowMarker />}
                  <TimelineRow item={item} nowBefore={marker === i} />
                </Fragment>
              ))}
              {marker === items.length && <NowMarker />}
            </ol>
          )}
        </Card>
        <FitInCard api={api} now={now} reloadKey={reloadKey} />
      </div>
    </section>
  );
}
