import type { ChatMessage } from "../../../../shared/model";
import { formatTime } from "../../../../shared/platform/format";
import { strings } from "../../../../shared/strings";

interface ChatMessagesProps {
  messages: readonly ChatMessage[];
  /** The message on its way, shown with the assistant thinking under it. */
  pending: string | null;
}

/** The conversation in the server's order. */
export function ChatMessages({ messages, pending }: ChatMessagesProps) {
  return (
    <ol className="stack-list chat-messages" aria-label={strings.views.coach}>
      {messages.map((message) => (
        <li key={message.id} className={`message ${message.role}`}>
          <p className="written-text" dir="auto">
            {message.text}
          </p>
          <span className="message-time ltr">{formatTime(message.createdAt)}</span>
        </li>
      ))}
      {pending !== null ? (
        <>
          <li className="message user">
            <p className="written-text" dir="auto">
              {pending}
            </p>
          </li>
          <li className="message assistant thinking">
            <p className="written-text">{strings.chatThinking}</p>
          </li>
        </>
      ) : null}
    </ol>
  );
}
