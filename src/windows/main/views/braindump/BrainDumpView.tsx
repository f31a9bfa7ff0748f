import { type KeyboardEvent, useEffect, useId, useRef, useState } from "react";
import { notSavedText } from "../../../../shared/hub-rpc";
import { strings } from "../../../../shared/strings";
import { storageKeys } from "../../../../shared/platform/kv-store";
import { Card, useDraft, useLock } from "../../../../shared/ui";
import { useAction, type ViewProps } from "../../context";
import { DumpReview } from "./DumpReview";
import type { Review } from "./review";
import { sendDump } from "./send";
import { ViewIntro } from "./ViewIntro";
import "./braindump.css";

export type BrainDumpViewProps = ViewProps<"api" | "hub" | "kv">;

const dumpDraft = { key: storageKeys.drafts, place: "braindump" };

/**
 * One big text in; the server sorts it, and the review shows how. What is typed
 * is kept until it is sent, across a switch of view and a restart.
 */
export function BrainDumpView({ api, hub, kv }: BrainDumpViewProps) {
  const { showNotice } = useAction();
  const { busy: sending, run } = useLock();
  const { text, setText, sent } = useDraft(kv, dumpDraft);
  const [review, setReview] = useState<Review | null>(null);
  const headingId = useId();
  const hintId = useId();
  const reviewBox = useRef<HTMLDivElement>(null);

  // A new review comes into sight: it is the answer to what was just sent.
  const reviewId = review?.result.captureId;
  useEffect(() => {
    if (reviewId !== undefined) reviewBox.current?.scrollIntoView?.({ block: "nearest" });
  }, [reviewId]);

  const send = () => {
    const typed = text;
    const dump = typed.trim();
    if (!api || !dump) return;
    void run(async () => {
      const outcome = await sendDump(api, hub, dump, crypto.randomUUID());
      if (outcome.kind === "failed") {
        showNotice(notSavedText(outcome.error));
        return;
      }
      // Only what was sent goes: anything typed while it was being sorted stays.
      sent(typed);
      if (outcome.kind === "review") setReview(outcome.review);
      else showNotice(outcome.kind === "queued" ? strings.captureQueued : outcome.reply);
    });
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      send();
    }
  };

  return (
    <section className="braindump-view" aria-labelledby={headingId}>
      <ViewIntro
        headingId={headingId}
        title={strings.views.braindump}
        line={strings.dumpLine}
        mascotSize={56}
        mood="happy"
      />
      <Card className="dump-input">
        <form
          onSubmit={(event) => {
            event.preventDefault();
            send();
          }}
        >
          <textarea
            rows={8}
            value={text}
            placeholder={strings.dumpPlaceholder}
            aria-label={strings.views.braindump}
            aria-describedby={hintId}
            onChange={(event) => setText(event.target.value)}
            onKeyDown={onKeyDown}
          />
          <div className="dump-input-foot">
            <span id={hintId} className="muted dump-hint">
              {strings.dumpHint}
            </span>
            <button type="submit" className="primary" disabled={sending || text.trim() === ""}>
              {sending ? strings.dumpSorting : strings.dumpSend}
            </button>
          </div>
        </form>
      </Card>
      <div ref={reviewBox} className="dump-review-box">
        {review ? (
          <DumpReview
            // A new dump starts a new review, with nothing locked from the last.
            key={review.result.captureId}
            review={review}
            onChange={(update) => setReview((r) => (r ? update(r) : r))}
            onClose={() => setReview(null)}
          />
        ) : null}
      </div>
    </section>
  );
}
