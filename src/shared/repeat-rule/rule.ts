/** A task's repeat rule as the views show it. */
export type RepeatFrequency = "DAILY" | "WEEKLY" | "MONTHLY";

export interface RepeatWeekday {
  /** 0 = Sunday … 6 = Saturday. */
  readonly day: number;
  /** The n-th weekday of the month (-1 = last); only in monthly rules. */
  readonly nth: number | null;
}

export interface RepeatRule {
  readonly freq: RepeatFrequency;
  readonly interval: number;
  readonly byDay: readonly RepeatWeekday[];
  readonly byMonthDay: readonly number[];
  /** End of the series, YYYY-MM-DDTHH:MM:SS.000Z (UTC). */
  readonly until: string | null;
  readonly count: number | null;
  readonly start: {
    /** YYYY-MM-DD in the rule's own time zone. */
    readonly date: string;
    /** HH:MM, seconds dropped. */
    readonly time: string;
    readonly timeZone: string;
  };
}
