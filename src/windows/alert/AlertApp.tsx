import { useEffect, useId, useRef, useState } from "react";
import { type HubClient, type HubState, hubClient, notSavedText } from "../../shared/hub-rpc";
import type { LiveAlert } from "../../shared/live-state";
import type { AckAction } from "../../shared/model";
import { LiveText, useHubState, usePageLocale } from "../../shared/setup";
import { strings } from "../../shared/strings";
import "./alert.css";

/** The short snooze when the hub state does not say. */
export const DEFAULT_SNOOZE_SHORT_MIN = 15;

/**
 * The reminder alert window: the reminder that needs an answer now, with one
 * button per answer. It follows the system's light or dark setting, not the
 * user's theme.
 */
export function AlertApp({ hub: given }: { hub?: HubClient<HubState> }) {
  const [hub] = useState(() => given ?? hubClient<HubState>());
  const state = useHubState(hub);
  usePageLocale(state);
  const alert = state?.live.alert ?? null;
  return (
    <main className="alert-window">
      {alert && (
        <AlertCard
          key={`${alert.reminderId}:${alert.step}`}
          hub={hub}
          alert={alert}
          snoozeMinutes={state?.snoozeShortMin ?? DEFAULT_SNOOZE_SHORT_MIN}
        />
      )}
    </main>
  );
}

interface AlertCardProps {
  hub: Pick<HubClient, "ack">;
  alert: LiveAlert;
  snoozeMinutes: number;
}

// Keyed by the reminder: a new alert starts with no failure and no answer under way.
function AlertCard({ hub, alert, snoozeMinutes }: AlertCardProps) {
  const [busy, setBusy] = useState(false);
  // Why the answer failed; said as the page renders, so that it follows a change of language.
  const [failure, setFailure] = useState<{ err: unknown } | null>(null);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  const messageId = useId();

  const answer = async (action: AckAction) => {
    setBusy(true);
    setFailure(null);
    try {
      await hub.ack(alert.reminderId, action);
    } catch (err) {
      if (mounted.current) setFailure({ err });
    } finally {
      if (mounted.current) setBusy(false);
    }
  };

  return (
    <section className="alert-card" role="alertdialog" aria-labelledby={messageId}>
      <h1 id={messageId} className="alert-message" dir="auto">
        {alert.message}
      </h1>
      <div className="alert-actions">
        {alert.actions.map((action, i) => (
          <button
            key={action}
            type="button"
            className={i === 0 ? "primary" : undefined}
            disabled={busy}
            onClick={() => void answer(action)}
          >
            {strings.ack(action, snoozeMinutes) ?? action}
          </button>
        ))}
      </div>
      <LiveText className="alert-failure" role="alert">
        {failure ? notSavedText(failure.err) : null}
      </LiveText>
    </section>
  );
}
