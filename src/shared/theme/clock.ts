export interface Clock {
  now(): Date;
}

/**
 * The one place the pages read the time from. Replacing `now` (in tests, or to
 * drive a demo) moves every module that reads it.
 */
export const clock: Clock = {
  now: () => new Date(),
};
