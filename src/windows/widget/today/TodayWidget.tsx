import { useState } from "react";
import { formatTime } from "../../../shared/platform/format";
import { strings } from "../../../shared/strings";
import { dayRange } from "../../../shared/lists";
import { checkboxProps, loadStateText, useQuery } from "../../../shared/ui";
import { useFrameActions } from "../frame/actions";
import type { FramedWidgetProps } from "../widget-props";
import { remainingToday, todayItemsShown } from "./today-items";

const kindMark = { event: "📌", reminder: "🔔" } as const;

/** What is left of today's agenda, with a tick box for each task. */
export function TodayWidget({ api, state, size, now }: FramedWidgetProps) {
  const actions = useFrameActions();
  const [ticking, setTicking] = useState<string | null>(null);
  const range = dayRange(now);
  const agenda = useQuery(
    api,
    (client) => client.agenda(range.from, range.to),
    `${state.live.changes}|${range.from}`,
  );
  const left = remainingToday(api ? (agenda.data?.items ?? []) : [], now);
  // "Nothing left" only after a load that succeeded; signed out there is no line at all.
  const status = api
    ? loadStateText({ ...agenda, empty: left.length === 0, emptyText: strings.widgetLeftToday(0) })
    : null;
  const line = status ?? (left.length > 0 ? strings.widgetLeftToday(left.length) : null);
  const shown = left.slice(0, todayItemsShown[size]);
  // The count is of all that is left: the rows it does not list are said to be there.
  const unlisted = left.length - shown.length;

  const complete = (id: string) => {
    if (!api) return;
    setTicking(id);
    // A failed completion is ignored: the item stays until the list reloads.
    void actions
      .run(
        () => api.updateTask(id, { status: "done" }),
        () => true,
      )
      .finally(() => setTicking(null));
  };

  return (
    <>
      {line !== null ? (
        <div className="today-head">
          <p className={agenda.failed ? "today-left wframe-failed" : "today-left"}>{line}</p>
          {unlisted > 0 ? <span className="today-more">{strings.widgetMoreToday(unlisted)}</span> : null}
        </div>
      ) : null}
      <ul className="today-list">
        {shown.map((item) => (
          <li key={`${item.kind}-${item.id}`} className="today-row">
            {item.kind === "task" ? (
              <input
                type="checkbox"
                aria-label={strings.btnDone}
                title={strings.btnDone}
                disabled={!api || actions.busy}
                {...checkboxProps(ticking === item.id, () => complete(item.id))}
              />
            ) : (
              <span className="today-mark" aria-hidden="true">
                {kindMark[item.kind]}
              </span>
            )}
            <span className="today-time ltr">{item.allDay ? "" : formatTime(item.at)}</span>
            <span className="today-title" dir="auto">
              {item.title}
            </span>
          </li>
        ))}
      </ul>
    </>
  );
}
