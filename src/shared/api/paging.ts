import type { ListPage } from "../model";

/**
 * The items of every page, fetched one page after another until a page has no
 * next cursor (null or empty). A failing page fails the whole call. A cursor
 * that comes a second time would repeat the chain for ever, so it fails the
 * call too.
 */
export async function allPages<T>(fetchPage: (cursor: string | null) => Promise<ListPage<T>>): Promise<T[]> {
  const items: T[] = [];
  const seen = new Set<string>();
  let cursor: string | null = null;
  do {
    const page: ListPage<T> = await fetchPage(cursor);
    items.push(...page.items);
    cursor = page.nextCursor;
    if (cursor !== null && cursor !== "") {
      if (seen.has(cursor))
        throw new Error(`paging stopped: the server sent the cursor ${JSON.stringify(cursor)} twice`);
      seen.add(cursor);
    }
  } while (cursor !== null && cursor !== "");
  return items;
}
