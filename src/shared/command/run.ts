import { type HubOperations, RpcError, errorCode, notSavedText } from "../hub-rpc";
import { isRecord } from "../hub-rpc/protocol";
import { strings } from "../strings";
import type { ParsedCommand } from "./parse";

/** The hub operations a command line needs. */
export type CommandHub = Pick<HubOperations, "nowAction" | "openMain" | "capture">;

/** A status to show, read as the page renders, so that it follows a change of language. */
export type StatusText = () => string;

/**
 * Carries the command out through the hub. Resolves with the status to show
 * (null for none); fails with the hub call's error.
 */
export async function runCommand(hub: CommandHub, command: ParsedCommand): Promise<StatusText | null> {
  switch (command.kind) {
    case "focus":
      try {
        await hub.nowAction(
          command.minutes === null
            ? { action: "start_focus" }
            : { action: "start_focus", minutes: command.minutes },
        );
        return () => strings.cmdFocusStarted;
      } catch (err) {
        // Nothing to focus on, or a focus already running: the focus view lets the user choose.
        const code = errorCode(err);
        if (code !== "not_found" && code !== "conflict") throw err;
        await hub.openMain({ view: "focus" });
        return () => strings.cmdFocusChoose;
      }
    case "stopFocus":
      await hub.nowAction({ action: "stop_focus" });
      return () => strings.cmdFocusStopped;
    case "plan":
      await hub.openMain({ view: "today", plan: true });
      return null;
    case "open":
      await hub.openMain({ view: command.view });
      return null;
    case "ask":
      await hub.openMain({ view: "coach", ask: command.text });
      return null;
    case "capture": {
      // Only a capture the server took or the hub queued is safe; anything else fails the run.
      const outcome: unknown = await hub.capture(command.text);
      if (isRecord(outcome) && outcome.status === "sent") {
        const reply = typeof outcome.reply === "string" ? outcome.reply : "";
        return reply === "" ? null : () => reply;
      }
      if (isRecord(outcome) && outcome.status === "queued") return () => strings.captureQueued;
      throw new RpcError("error");
    }
  }
}

/**
 * What a failed run says: why a change was not saved, when that is known; a
 * view that did not open (a plan or a question included) only did not work.
 */
export function commandFailure(command: ParsedCommand, err: unknown): StatusText {
  const changes = command.kind === "focus" || command.kind === "stopFocus" || command.kind === "capture";
  return changes ? () => notSavedText(err) : () => strings.actionFailed;
}
