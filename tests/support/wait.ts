// Waiting for what nobody tells us about (a port, a page, a window): poll until a
// condition holds. Shared by the end-to-end flows and the bench.

export interface WaitOptions {
  timeout?: number;
  interval?: number;
}

export const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/**
 * Calls `probe` until it returns something other than undefined, null or false,
 * and returns that. Errors thrown by `probe` count as "not yet"; the last one is
 * reported when the time is up. The default time is generous: a loaded two-core
 * machine may take many seconds for what an idle one does at once, and only a
 * failing wait ever uses all of it.
 */
export async function eventually<T>(
  what: string,
  probe: () => T | Promise<T>,
  { timeout = 30_000, interval = 100 }: WaitOptions = {},
): Promise<NonNullable<Exclude<T, false>>> {
  const deadline = Date.now() + timeout;
  let last: unknown;
  for (;;) {
    try {
      const value = await probe();
      if (value !== undefined && value !== null && value !== false)
        return value as NonNullable<Exclude<T, false>>;
    } catch (err) {
      last = err;
    }
    if (Date.now() > deadline) {
      const cause = last instanceof Error ? `: ${last.message}` : "";
      throw new Error(`timed out after ${timeout} ms waiting for ${what}${cause}`);
    }
    await sleep(interval);
  }
}
