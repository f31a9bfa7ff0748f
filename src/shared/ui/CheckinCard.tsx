import { useEffect, useRef, useState } from "react";
import type { ApiClient } from "../api";
import { notSavedText } from "../hub-rpc";
import type { Checkin } from "../model";
import { strings } from "../strings";
import { radioGroupKeys, radioTabIndex } from "./arrow-keys";
import { type CheckinChoice, type CheckinVariant, energyDots, moodFaces, withChoice } from "./checkin";
import { ProgressBar } from "./ProgressBar";
import "./CheckinCard.css";
import { LiveText } from "../setup";

export interface CheckinCardProps {
  api: ApiClient | null;
  /** Loads the check-in again when it changes (the live change counter). */
  reloadKey?: string | number;
  variant?: CheckinVariant;
}

/**
 * Mood and energy right now. A choice shows at once and is saved field by
 * field. Only the reply to the latest load or choice is shown, but every failed
 * save says so; signing out clears the card.
 */
export function CheckinCard({ api, reloadKey, variant = "full" }: CheckinCardProps) {
  const [checkin, setCheckin] = useState<Checkin | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const sequence = useRef(0);
  const client = useRef(api);
  client.current = api;

  // biome-ignore lint/correctness/useExhaustiveDependencies: a new reload key loads again
  useEffect(() => {
    const ticket = ++sequence.current;
    if (!api) {
      setCheckin(null);
      setFailure(null);
      return;
    }
    api.quickCheckin().then(
      (loaded) => ticket === sequence.current && setCheckin(loaded),
      () => undefined,
    );
  }, [api, reloadKey]);

  const choose = (choice: CheckinChoice) => {
    if (!api) return;
    const ticket = ++sequence.current;
    setFailure(null);
    setCheckin((shown) => withChoice(shown, choice));
    api.saveQuickCheckin(choice).then(
      (saved) => ticket === sequence.current && setCheckin(saved),
      // Every failed save is told, also one overtaken by a later choice: the
      // later reply shows the server's check-in, without the choice that failed.
      (err: unknown) => client.current === api && setFailure(notSavedText(err)),
    );
  };

  const compact = variant !== "full";
  const mood = checkin?.mood ?? null;
  const energy = checkin?.energy ?? null;
  return (
    <div className={compact ? "checkin compact" : "checkin"}>
      {variant !== "faces" ? <p className="checkin-question">{strings.checkinQuestion}</p> : null}
      {/* Each choice is saved and kept: the arrow keys move between the faces, Space or Enter chooses. */}
      <div
        className="checkin-faces"
        role="radiogroup"
        aria-label={strings.checkinMoodLabel}
        {...radioGroupKeys(false)}
      >
        {moodFaces.map(({ mood: n, emoji }, i) => {
          const name = strings.moods[n];
          return (
            // biome-ignore lint/a11y/useSemanticElements: a press saves at once, so arrow keys must not choose
            <button
              key={n}
              type="button"
              role="radio"
              aria-checked={mood === n}
              tabIndex={radioTabIndex(mood === n, i, mood !== null)}
              aria-label={name}
              title={name}
              className={mood === n ? "face on" : "face"}
              onClick={() => choose({ mood: n })}
            >
              <span className="face-emoji" aria-hidden="true">
                {emoji}
              </span>
              {variant === "full" ? (
                <span className="face-label" aria-hidden="true">
                  {name}
                </span>
              ) : null}
            </button>
          );
        })}
      </div>
      {variant !== "faces" ? (
        <div className="checkin-energy">
          <span className="checkin-energy-label">{strings.energyLabel}</span>
          <div
            className="checkin-dots"
            role="radiogroup"
            aria-label={strings.energyLabel}
            {...radioGroupKeys(false)}
          >
            {energyDots.map((n, i) => (
              // biome-ignore lint/a11y/useSemanticElements: a press saves at once, so arrow keys must not choose
              <button
                key={n}
                type="button"
                role="radio"
                aria-checked={energy === n}
                tabIndex={radioTabIndex(energy === n, i, energy !== null)}
                aria-label={strings.energyOf(n)}
                title={strings.energyOf(n)}
                className={energy !== null && energy >= n ? "dot on" : "dot"}
                onClick={() => choose({ energy: n })}
              >
                {n}
              </button>
            ))}
          </div>
          {energy !== null ? <span className="checkin-energy-value ltr">{energy} / 5</span> : null}
        </div>
      ) : null}
      {variant === "full" && energy !== null ? (
        <ProgressBar value={energy / 5} label={strings.energyLabel} />
      ) : null}
      <LiveText className="error" role="alert">
        {failure}
      </LiveText>
    </div>
  );
}
