// What the coach's last answer offers, and when a question handed over by
// another view goes out.

import type { ChatReply } from "../../../../shared/model";

export type ConfirmKind = "delete" | "remember" | "forget";

export interface ReplyButtons {
  /** A change the coach asks consent for; a reply without a kind asks to delete. */
  confirm: { id: string; kind: ConfirmKind; danger: boolean } | null;
  /** The change group the coach made, which can be undone. */
  undo: string | null;
}

export function replyButtons(reply: ChatReply | null): ReplyButtons {
  if (!reply) return { confirm: null, undo: null };
  if (reply.confirmationId !== null) {
    const kind = reply.confirmationKind ?? "delete";
    return { confirm: { id: reply.confirmationId, kind, danger: kind === "delete" }, undo: null };
  }
  return { confirm: null, undo: reply.groupId };
}

/**
 * Whether the first question handed over goes out now: with a client, once no
 * other call is under way. One handed over while another question is pending
 * waits for it, and is sent after it.
 */
export function handsOver(question: string | null, hasClient: boolean, busy: boolean): boolean {
  return hasClient && question !== null && !busy;
}
