import { useDeferredValue, useId, useMemo, useState } from "react";
import { buildTaskRows, parentIds, relativeWhen } from "../../../../shared/lists";
import type { Area } from "../../../../shared/model";
import { strings } from "../../../../shared/strings";
import { AreaChip, Segmented, checkboxProps, useQuery } from "../../../../shared/ui";
import { KeptScope, KeptStates, LoadState, type ViewProps } from "../../context";
import { shownGroups } from "./groups";
import { loadTaskList } from "./load";
import {
  type AreaFilter,
  areaChips,
  type Grouping,
  groupingKey,
  handledReminders,
  panelContent,
  readGrouping,
  toggleArea,
  visibleRows,
} from "./rows";
import { TaskPanel } from "./TaskPanel";
import { TaskRow } from "./TaskRow";
import "./tasks.css";

export type TasksViewProps = ViewProps<"api" | "now" | "reloadKey" | "kv">;

/** Every open task with its reminders, and the reminders of no task: grouped, filtered, acted on. */
export function TasksView({ api, now, reloadKey, kv }: TasksViewProps) {
  const headingId = useId();
  const [grouping, setGroupingState] = useState<Grouping>(() => readGrouping(kv.get(groupingKey)));
  const [areaFilter, setAreaFilter] = useState<AreaFilter>("all");
  const [onlyWithReminder, setOnlyWithReminder] = useState(false);
  const [showHandled, setShowHandled] = useState(false);
  const [selectedTaskId, setSelectedTaskId] = useState<string | null>(null);

  const query = useQuery(api, (client) => loadTaskList(client, showHandled), `${reloadKey}:${showHandled}`);
  const data = query.data;
  const rows = useMemo(() => (data ? buildTaskRows(data.tasks, data.reminders) : []), [data]);
  const parents = useMemo(() => parentIds(rows), [rows]);
  const chips = useMemo(() => areaChips(rows), [rows]);
  const groups = useMemo(
    () => shownGroups(visibleRows(rows, areaFilter), grouping, onlyWithReminder, now),
    [rows, areaFilter, grouping, onlyWithReminder, now],
  );
  // A long list draws in the background: the switches answer at once and the page stays usable meanwhile.
  const shown = useDeferredValue(groups);
  const handled = useMemo(
    () => (showHandled && data ? handledReminders(data.reminders) : []),
    [showHandled, data],
  );
  const panel = panelContent(rows, selectedTaskId);

  const setGrouping = (next: Grouping) => {
    setGroupingState(next);
    kv.set(groupingKey, next);
  };

  return (
    <KeptStates>
      <section className={panel ? "tasks-view with-panel" : "tasks-view"} aria-labelledby={headingId}>
        <div className="tasks-list" data-focus-rows="">
          <header className="tasks-head">
            <h1 id={headingId}>{strings.views.tasks}</h1>
            <Segmented
              label={strings.groupBy}
              options={[
                { value: "time", label: strings.groupByTime },
                { value: "area", label: strings.groupByArea },
              ]}
              value={grouping}
              onChange={setGrouping}
            />
          </header>
          <div className="tasks-filters">
            <fieldset className="area-filters">
              <legend className="sr-only">{strings.areaFilter}</legend>
              {(["all", ...chips] as AreaFilter[]).map((area) => (
                <button
                  key={area}
                  type="button"
                  className={area === areaFilter ? "area-filter on" : "area-filter"}
                  aria-pressed={area === areaFilter}
                  onClick={() => setAreaFilter((current) => toggleArea(current, area))}
                >
                  {area === "all" ? strings.allAreas : <AreaChip area={area as Area} />}
                </button>
              ))}
            </fieldset>
            <label className="switch">
              <input type="checkbox" {...checkboxProps(onlyWithReminder, setOnlyWithReminder)} />
              <span>{strings.onlyWithReminder}</span>
            </label>
            <label className="switch">
              <input type="checkbox" {...checkboxProps(showHandled, setShowHandled)} />
              <span>{strings.showHandled}</span>
            </label>
          </div>
          <LoadState
            loading={query.loading}
            failed={query.failed}
            empty={shown.length === 0}
            emptyText={onlyWithReminder ? strings.remindersEmpty : strings.tasksEmpty}
          />
          {shown.map((group) => (
            <section
              key={group.key}
              className="task-group"
              aria-label={group.label ?? strings.onlyWithReminder}
            >
              {group.label !== null && <h2 className="group-title">{group.label}</h2>}
              <ul className="stack-list rows">
                {group.rows.map((row) => (
                  <TaskRow
                    key={`${row.kind}:${row.id}`}
                    row={row}
                    now={now}
                    hasSteps={parents.has(row.id)}
                    isStep={row.kind === "task" && row.task.parentId !== null}
                    selected={row.id === selectedTaskId}
                    onSelect={setSelectedTaskId}
                  />
                ))}
              </ul>
            </section>
          ))}
          {handled.length > 0 && (
            <section className="task-group handled" aria-labelledby={`${headingId}-handled`}>
              <h2 id={`${headingId}-handled`} className="group-title">
                {strings.handledTitle}
              </h2>
              <ul className="stack-list rows">
                {handled.map((reminder) => (
                  <li key={reminder.id} className="row handled-row">
                    <span className="row-time">🔔 {relativeWhen(reminder.fireAt, now)}</span>
                    <span className="row-title">
                      <bdi>{reminder.message}</bdi>
                    </span>
                    <span className="chip">
                      {(strings.handled as Record<string, string>)[reminder.state] ?? reminder.state}
                    </span>
                  </li>
                ))}
              </ul>
            </section>
          )}
        </div>
        {panel && (
          <KeptScope name={`panel:${panel.row.id}`}>
            <TaskPanel
              key={panel.row.id}
              task={panel.row.task}
              steps={panel.steps}
              reminders={panel.row.reminders}
              now={now}
              kv={kv}
              onClose={() => setSelectedTaskId(null)}
            />
          </KeptScope>
        )}
      </section>
    </KeptStates>
  );
}
