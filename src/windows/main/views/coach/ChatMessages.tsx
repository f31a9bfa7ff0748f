import { useEffect, useRef } from "react";
import type { ChatMessage } from "../../../../shared/model";
import { formatTime } from "../../../../shared/platform/format";
import { strings } from "../../../../shared/strings";

interface ChatMessagesProps {
  messages: readonly ChatMessage[];
  /** The message on its way, shown with the assistant thinking under it. */
  pending: string | null;
}

/** The conversation in the server's order; its end stays in sight as it grows. */
export function ChatMessages({ messages, pending }: ChatMessagesProps) {
  const end = useRef<HTMLLIElement>(null);
  // biome-ignore lint/correctness/useExhaustiveDependencies: a new message or a pending one scrolls
  useEffect(() => {
    end.current?.scrollIntoView?.({ block: "end" });
  }, [messages.length, pending]);

  return (
    <ol className="chat-messages" aria-label={strings.views.coach}>
      {messages.map((message) => (
        <li key={message.id} className={`message ${message.role}`}>
          <p className="message-text">{message.text}</p>
          <span className="message-time ltr">{formatTime(message.createdAt)}</span>
        </li>
      ))}
      {pending !== null ? (
        <>
          <li className="message user">
            <p className="message-text">{pending}</p>
          </li>
          <li className="message assistant thinking">
            <p className="message-text">{strings.chatThinking}</p>
          </li>
        </>
      ) : null}
      <li ref={end} className="chat-end" aria-hidden="true" />
    </ol>
  );
}
