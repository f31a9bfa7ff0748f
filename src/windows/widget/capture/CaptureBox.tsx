import { type KeyboardEvent, useState } from "react";
import { type CaptureOutcome, notSavedText } from "../../../shared/hub-rpc";
import type { DraftPlace } from "../../../shared/platform/drafts";
import type { KvStore } from "../../../shared/platform/kv-store";
import { strings } from "../../../shared/strings";
import { LiveText } from "../../../shared/setup";
import { useDraft, useLock } from "../../../shared/ui";

export interface CaptureBoxProps {
  /** A text area of three rows, sent with Ctrl+Enter or Command+Enter; else one line sent with Enter. */
  multiline: boolean;
  placeholder: string;
  /** The hub's capture. */
  capture(text: string): Promise<CaptureOutcome>;
  /** Where the text typed and not yet captured is kept; without it, only while the box shows. */
  keep?: { kv: KvStore; at: DraftPlace };
}

const nowhere: DraftPlace = { key: "", place: "" };

/** What the status line says after a capture came back. */
export function captureStatus(outcome: CaptureOutcome): string | null {
  if (outcome.status === "queued") return strings.captureQueued;
  return outcome.reply === "" ? null : outcome.reply;
}

/**
 * A field that hands its text to the hub's capture. One capture at a time: a
 * second press or Enter while one is under way sends nothing. The field stays
 * editable meanwhile, and the reply takes out only what was sent; what is
 * typed is kept as a draft until it is captured.
 */
export function CaptureBox({ multiline, placeholder, capture, keep }: CaptureBoxProps) {
  const { text, setText, sent } = useDraft(keep?.kv ?? null, keep?.at ?? nowhere);
  const [status, setStatus] = useState<string | null>(null);
  const { busy: sending, run } = useLock();
  const trimmed = text.trim();

  const send = async () => {
    if (trimmed === "") return;
    const typed = text;
    await run(async () => {
      setStatus(strings.captureSending);
      try {
        const outcome = await capture(trimmed);
        sent(typed);
        setStatus(captureStatus(outcome));
      } catch (err) {
        // The hub did not answer, or could not take it: the text stays for another try.
        setStatus(notSavedText(err));
      }
    });
  };

  const onKeyDown = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    if (e.key === "Enter" && (e.ctrlKey || e.metaKey) && !e.nativeEvent.isComposing) {
      e.preventDefault();
      void send();
    }
  };

  const field = {
    value: text,
    placeholder,
    "aria-label": placeholder,
    onChange: (e: { target: { value: string } }) => setText(e.target.value),
  };

  return (
    <form
      className="capture-box"
      onSubmit={(e) => {
        e.preventDefault();
        void send();
      }}
    >
      <div className="capture-row">
        {multiline ? (
          <textarea rows={3} onKeyDown={onKeyDown} {...field} />
        ) : (
          // Empty, the placeholder follows the page; written, the text's own direction (a text
          // area takes it paragraph by paragraph from the base sheet).
          <input type="text" dir={text === "" ? undefined : "auto"} {...field} />
        )}
        <button
          type="submit"
          className="primary capture-send"
          aria-label={strings.dumpSend}
          title={strings.dumpSend}
          disabled={trimmed === "" || sending}
        >
          <span className="reading-arrow" aria-hidden="true">
            ➜
          </span>
        </button>
      </div>
      <LiveText className="capture-status">{status}</LiveText>
    </form>
  );
}
