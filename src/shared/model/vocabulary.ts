// Enumeration values the pages without schemas need, as plain lists. The capture, alert and
// most widget pages load no zod (its chunk is the hub's and the main window's), so these
// live apart from the schemas; `enums.ts` builds its schemas from the same lists.

export const locales = ["he", "en"] as const;
export const areas = ["job", "project", "personal", "leisure", "admin", "health", "social"] as const;

/** Focus lengths offered, in minutes. */
export const focusPresets = [15, 25, 45] as const;
