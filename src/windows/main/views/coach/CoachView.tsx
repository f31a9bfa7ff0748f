import { type FormEvent, useEffect, useId, useRef, useState } from "react";
import type { ApiClient } from "../../../../shared/api";
import type { ChatReply } from "../../../../shared/model";
import { strings } from "../../../../shared/strings";
import { storageKeys } from "../../../../shared/platform/kv-store";
import { notSavedText } from "../../../../shared/hub-rpc";
import { useDraft, useLatest, useLock, useQuery, useReconnections } from "../../../../shared/ui";
import { LoadState, type ViewProps } from "../../context";
import { ViewIntro } from "../braindump/ViewIntro";
import { ChatMessages } from "./ChatMessages";
import { handsOver, replyButtons } from "./coach";
import "./coach.css";
import { LiveText } from "../../../../shared/setup";

const historyLength = 50;
const loadHistory = (api: ApiClient) => api.chatMessages(historyLength);

export type CoachViewProps = ViewProps<
  "api" | "state" | "onChanged" | "coachMessage" | "onCoachMessageSent" | "kv"
>;

const inputDraft = { key: storageKeys.drafts, place: "coach" };

/**
 * A chat with the assistant, which knows the day and asks before it changes
 * things that need consent. What is typed and not sent is kept across a switch
 * of view and a restart; questions handed over go out one after the other. The
 * conversation loads again when the connection comes back.
 */
export function CoachView({ api, state, onChanged, coachMessage, onCoachMessageSent, kv }: CoachViewProps) {
  const headingId = useId();
  const reconnections = useReconnections(state.live.connected);
  const history = useQuery(api, loadHistory, `chat:${reconnections}`);
  const { text: input, setText: setInput, failed: unsent } = useDraft(kv, inputDraft);
  const [pending, setPending] = useState<string | null>(null);
  const [lastReply, setLastReply] = useState<ChatReply | null>(null);
  // Why the last call failed; read as the page renders, so it follows the language.
  const [failure, setFailure] = useState<{ err: unknown } | null>(null);
  // One call to the coach at a time, also for a press before the next render.
  const { busy: acting, run } = useLock();
  const field = useRef<HTMLInputElement>(null);

  useEffect(() => field.current?.focus(), []);

  const messages = history.data?.items ?? [];
  // The end of the conversation, with the buttons under the last reply, stays in sight as it grows.
  const end = useRef<HTMLDivElement>(null);
  // biome-ignore lint/correctness/useExhaustiveDependencies: a new message, a pending one or a new reply scrolls
  useEffect(() => {
    end.current?.scrollIntoView?.({ block: "nearest" });
  }, [messages.length, pending, lastReply, failure]);

  /** Runs one call; its answer (none for an undo) becomes the last reply. Gives undefined when none ran. */
  const call = (work: (client: ApiClient) => Promise<ChatReply | null>, before?: () => void) => {
    if (!api) return Promise.resolve(undefined);
    return run(async () => {
      before?.();
      setFailure(null);
      try {
        setLastReply(await work(api));
        onChanged();
        return true;
      } catch (err) {
        setFailure({ err });
        return false;
      } finally {
        setPending(null);
        history.reload();
      }
    });
  };

  /**
   * `started` runs only when the question really goes out (no other call holds the coach).
   * `typed`: the question was taken out of the field.
   */
  const send = async (text: string, started?: () => void, typed = false) => {
    if (!text) return;
    const sent = await call(
      (client) => client.chat(text),
      () => {
        setLastReply(null);
        setPending(text);
        started?.();
      },
    );
    if (sent !== false) return;
    // What was asked is not lost: a typed question comes back before anything typed meanwhile;
    // a suggestion or a handed-over question goes into the field when it is empty.
    if (typed) unsent(text);
    else if (inputNow.current.trim() === "") setInput(text);
  };
  const inputNow = useLatest(input);

  // A question handed over goes out once the coach is free; it leaves the queue only when it went.
  // biome-ignore lint/correctness/useExhaustiveDependencies: a question goes out when it is handed over or the coach is free
  useEffect(() => {
    if (coachMessage === null || !handsOver(coachMessage, api !== null, acting)) return;
    void send(coachMessage, onCoachMessageSent);
  }, [api, coachMessage, acting]);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const text = input.trim();
    if (!text || pending !== null) return;
    setInput("");
    void send(text, undefined, true);
  };

  // Once a reply's button is answered, the conversation goes on in the field: the buttons change
  // or go, and a second Enter must not undo what the first one confirmed.
  const actions = useRef<HTMLDivElement>(null);
  const backToField = () => {
    const active = document.activeElement;
    if (active === null || active === document.body || actions.current?.contains(active))
      field.current?.focus();
  };
  const confirm = async (id: string, accept: boolean) => {
    await call((client) => client.chatConfirm(id, accept));
    backToField();
  };
  const undo = async (groupId: string) => {
    await call(async (client) => {
      const result = await client.undoGroup(groupId);
      // The server undid nothing: say so rather than drop the button.
      if (!result.undone) throw new Error("nothing was undone");
      return null;
    });
    backToField();
  };

  const buttons = replyButtons(lastReply);
  return (
    <section className="coach-view" aria-labelledby={headingId}>
      <ViewIntro headingId={headingId} title={strings.views.coach} line={strings.coachLine} mascotSize={52} />
      <div className="chat-scroll">
        <LoadState
          loading={history.loading}
          failed={history.failed}
          empty={messages.length === 0 && pending === null}
          emptyText={strings.chatEmpty}
        />
        <ChatMessages messages={messages} pending={pending} />
        {/* The list is long and reloads whole: what is new is said here, the assistant thinking, then its reply. */}
        <LiveText className="sr-only">
          {pending !== null ? strings.chatThinking : (lastReply?.reply ?? null)}
        </LiveText>
        <LiveText className="error chat-failed">{failure ? notSavedText(failure.err) : null}</LiveText>
        {buttons.confirm || buttons.undo ? (
          <div ref={actions} className="chat-reply-actions">
            {buttons.confirm ? (
              <>
                <button
                  type="button"
                  className={buttons.confirm.danger ? "danger" : "primary"}
                  disabled={acting}
                  onClick={() => buttons.confirm && confirm(buttons.confirm.id, true)}
                >
                  {strings.chatConfirm[buttons.confirm.kind]}
                </button>
                <button
                  type="button"
                  disabled={acting}
                  onClick={() => buttons.confirm && confirm(buttons.confirm.id, false)}
                >
                  {strings.chatConfirmCancel}
                </button>
              </>
            ) : buttons.undo ? (
              <button type="button" disabled={acting} onClick={() => buttons.undo && undo(buttons.undo)}>
                {strings.undo}
              </button>
            ) : null}
          </div>
        ) : null}
        <div ref={end} className="chat-end" />
      </div>
      {pending === null ? (
        <fieldset className="chat-suggestions" aria-label={strings.coachSuggestionsLabel}>
          {strings.coachSuggestions.map((text) => (
            <button key={text} type="button" disabled={acting} onClick={() => send(text)}>
              {text}
            </button>
          ))}
        </fieldset>
      ) : null}
      <form className="chat-input" onSubmit={submit}>
        <input
          ref={field}
          type="text"
          value={input}
          placeholder={strings.chatPlaceholder}
          aria-label={strings.chatPlaceholder}
          onChange={(event) => setInput(event.target.value)}
        />
        <button
          type="submit"
          className="primary"
          disabled={input.trim() === "" || pending !== null || acting}
        >
          {strings.chatSend}
        </button>
      </form>
    </section>
  );
}
