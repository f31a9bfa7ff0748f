import { strings } from "../strings";
import type { ParsedCommand } from "./parse";

/** The hint of what Enter will do, in the page's language. */
export function describeCommand(command: ParsedCommand): string {
  switch (command.kind) {
    case "focus":
      return strings.cmdFocus(command.minutes);
    case "stopFocus":
      return strings.cmdStopFocus;
    case "plan":
      return strings.cmdPlan;
    case "open":
      return strings.cmdOpen(strings.views[command.view]);
    case "ask":
      return strings.cmdAsk;
    case "capture":
      return strings.cmdCapture;
  }
}
