import { describe, expect, it } from "vitest";
import { chunkOf } from "../../vite.chunks.ts";

describe("shared chunk of a module", () => {
  it.each([
    ["node_modules/zod/v4/classic/schemas.js", "model"],
    ["src/shell/core.ts", "appearance"],
    ["src/shell/event.ts", "appearance"],
    ["src/shared/model/records.ts", "model"],
    ["src/shared/contracts/tasks.ts", "model"],
    ["src/shared/api/client.ts", "model"],
    ["src/shared/model/vocabulary.ts", "appearance"],
    ["src/shared/api/errors.ts", "appearance"],
    ["src/shared/api/deadline.ts", "appearance"],
    ["src/shared/hub-rpc/client.ts", "appearance"],
    ["src/shared/strings/he.ts", "appearance"],
    ["src/shared/theme/appearance.ts", "appearance"],
    ["src/shared/repeat-rule/parse.ts", "appearance"],
    ["src/shared/views/ids.ts", "appearance"],
    ["node_modules/react/index.js", "setup"],
    ["node_modules/react-dom/cjs/react-dom-client.production.js", "setup"],
    ["node_modules/scheduler/index.js", "setup"],
    ["src/shared/setup/hooks.ts", "setup"],
    ["src/shared/setup/base.css", "setup"],
    ["src/shell/window.ts", "window"],
    ["src/shell/window/monitor.ts", "window"],
    ["src/shell/app.ts", "app"],
    ["src/shell/window-state.ts", "format"],
    ["src/shell/http.ts", "format"],
    ["src/shared/platform/kv-store.ts", "format"],
    ["src/shared/widgets/manager.ts", "format"],
    ["src/shared/live-state/reduce.ts", "live-state"],
    ["src/shared/ui/Card.tsx", "notifications"],
    ["src/shared/ui/Card.css", "notifications"],
    ["src/shared/lists/task-rows.ts", "notifications"],
    ["src/shared/command/CommandBox.css?used", "CommandBox"],
    ["src/windows/main/entry.tsx", null],
    ["src/windows/widget/widget.css", null],
    ["node_modules/react-is/index.js", null],
    ["src/shellfish.ts", null],
  ])("%s goes to %s", (path, chunk) => {
    expect(chunkOf(path)).toBe(chunk);
  });

  it("refuses a style sheet in a chunk that the hub page loads", () => {
    expect(() => chunkOf("src/shared/theme/base.css")).toThrow(/would load in the hub page/);
    expect(() => chunkOf("src/shared/platform/format.css")).toThrow(/"format" chunk/);
  });
});
