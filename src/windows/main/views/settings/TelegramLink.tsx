// Linking the account to the messenger bot: a code to send it, then a poll
// until the server reports the link or the code runs out.

import { useCallback, useEffect, useId, useState } from "react";
import type { ApiClient, IssuedLinkCode } from "../../../../shared/api";
import type { TelegramStatus } from "../../../../shared/model";
import { openUrl } from "../../../../shared/platform/shell-bridge";
import { isolate, strings } from "../../../../shared/strings";
import { clock } from "../../../../shared/theme";
import { cancelOnEscape, useConfirmation } from "../../focus";
import { codeExpiry, minutesLeft } from "./rules";
import { Section } from "./Section";
import { usePoll } from "./use-poll";
import { useLock, useReconnections } from "../../../../shared/ui";
import { notSavedText } from "../../../../shared/hub-rpc";
import { LiveText } from "../../../../shared/setup";

export const telegramPollMs = 3000;

interface TelegramLinkProps {
  api: ApiClient | null;
  /** The hub's live connection: the status loads again when it comes back. */
  connected: boolean;
}

export function TelegramSection({ api, connected }: TelegramLinkProps) {
  return (
    <Section title={strings.telegramTitle}>
      <TelegramLink api={api} connected={connected} />
    </Section>
  );
}

export function TelegramLink({ api, connected }: TelegramLinkProps) {
  const [status, setStatus] = useState<TelegramStatus | null>(null);
  // The code shown, and when it stops working by this computer's clock.
  const [code, setCode] = useState<(IssuedLinkCode & { expiry: number }) | null>(null);
  const [expired, setExpired] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const { busy, run } = useLock();
  const confirmation = useConfirmation<HTMLButtonElement>();
  const confirmTextId = useId();

  const load = useCallback(() => {
    api?.telegramStatus().then(
      (next) => {
        setStatus(next);
        if (next.linked) setCode(null);
      },
      () => undefined,
    );
  }, [api]);

  const reconnections = useReconnections(connected);
  // biome-ignore lint/correctness/useExhaustiveDependencies: the status loads again with every reconnection
  useEffect(load, [load, reconnections]);

  const linked = status?.linked ?? false;
  usePoll(code !== null && !linked, telegramPollMs, () => {
    // A spent code can never link: stop asking and offer a new one.
    if (code && minutesLeft(code.expiry, clock.now().getTime()) === 0) {
      setCode(null);
      setExpired(true);
      return;
    }
    load();
  });

  if (!api || !status) return null;

  // Each press locks both buttons until the server answered, and a failure says why.
  const send = (request: () => Promise<void>) =>
    run(async () => {
      setFailure(null);
      await request().catch((err: unknown) => setFailure(notSavedText(err)));
    });

  const newCode = () =>
    void send(async () => {
      const next = await api.telegramLink();
      setCode({ ...next, expiry: codeExpiry(next, clock.now().getTime()) });
      setExpired(false);
    });

  const unlink = () => {
    confirmation.end();
    // Once the server answered, the button in the confirmation's place (Unlink again, or
    // Link) takes the focus: both stand where the opener stood.
    void send(async () => setStatus(await api.telegramUnlink())).finally(confirmation.closed);
  };

  return (
    <div className="telegram-link">
      {linked ? (
        <>
          <p className="telegram-status ok" role="status">
            {status.chat?.name ? strings.telegramLinkedTo(isolate(status.chat.name)) : strings.telegramLinked}
          </p>
          {confirmation.shown ? (
            <div
              className="settings-confirm"
              role="alertdialog"
              aria-label={strings.telegramUnlink}
              aria-describedby={confirmTextId}
              onKeyDown={cancelOnEscape(confirmation.cancel)}
            >
              <p id={confirmTextId}>{strings.telegramUnlinkConfirm}</p>
              <div className="settings-actions">
                <button
                  ref={confirmation.inside}
                  type="button"
                  className="danger"
                  disabled={busy}
                  onClick={unlink}
                >
                  {strings.telegramUnlink}
                </button>
                <button type="button" className="ghost" onClick={confirmation.cancel}>
                  {strings.cancel}
                </button>
              </div>
            </div>
          ) : (
            <button ref={confirmation.opener} type="button" className="ghost" onClick={confirmation.ask}>
              {strings.telegramUnlink}
            </button>
          )}
        </>
      ) : (
        <>
          <p className="telegram-status">{strings.telegramNotLinked}</p>
          {code ? (
            <>
              <p className="ltr settings-code">
                {strings.telegramHowTo(code.code, minutesLeft(code.expiry, clock.now().getTime()))}
              </p>
              {code.link ? (
                <button
                  type="button"
                  className="link"
                  onClick={() => void openUrl(code.link ?? "").catch(() => undefined)}
                >
                  {strings.telegramOpen}
                </button>
              ) : null}
              <p className="muted" role="status">
                {strings.telegramWaiting}
              </p>
            </>
          ) : expired ? (
            <p className="muted" role="status">
              {strings.telegramExpired}
            </p>
          ) : null}
          <button
            ref={confirmation.opener}
            type="button"
            className="primary"
            disabled={busy}
            onClick={newCode}
          >
            {code || expired ? strings.telegramNewCode : strings.telegramLink}
          </button>
        </>
      )}
      <LiveText className="error" role="alert">
        {failure}
      </LiveText>
    </div>
  );
}
