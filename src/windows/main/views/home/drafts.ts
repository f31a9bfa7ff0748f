// Where the home cards keep what is typed and not yet sent.
import { storageKeys } from "../../../../shared/platform/kv-store";

export const homeDrafts = {
  breakdown: { key: storageKeys.drafts, place: "home.breakdown" },
  dump: { key: storageKeys.drafts, place: "home.dump" },
} as const;
