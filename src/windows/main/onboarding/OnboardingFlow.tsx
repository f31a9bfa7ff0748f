// The first-use setup after a sign-up: language, the messenger link, the
// calendar and the first widgets. Only Done stores the widgets.

import { useState } from "react";
import type { ApiClient } from "../../../shared/api";
import type { HubState } from "../../../shared/hub-rpc";
import { locales, strings } from "../../../shared/strings";
import { Logo, Mascot, Segmented, Wordmark, checkboxProps, useReconnections } from "../../../shared/ui";
import { onboardingWidgets, type WidgetKind } from "../../../shared/widgets";
import type { MainHub } from "../context";
import { CalendarSection } from "../views/settings/CalendarSection";
import { TelegramLink } from "../views/settings/TelegramLink";
import { finishPatch, type OnboardingStep, onboardingSteps, toggled } from "./steps";
import "./onboarding.css";

export interface OnboardingFlowProps {
  hub: MainHub;
  state: HubState;
  api: ApiClient | null;
  onDone(): void;
}

type WhyKind = keyof typeof strings.onbWidgetWhy;

const headings: Record<OnboardingStep, () => [string, string]> = {
  language: () => [strings.onbWelcome, strings.onbLanguageLine],
  telegram: () => [strings.onbTelegramTitle, strings.onbTelegramLine],
  calendar: () => [strings.onbCalendarTitle, strings.onbCalendarLine],
  widgets: () => [strings.onbWidgetsTitle, strings.onbWidgetsLine],
};

export function OnboardingFlow({ hub, state, api, onDone }: OnboardingFlowProps) {
  const [index, setIndex] = useState(0);
  const [chosen, setChosen] = useState<ReadonlySet<WidgetKind>>(() => new Set(onboardingWidgets));
  const [finishing, setFinishing] = useState(false);
  // The messenger's and the calendar's status load again when the connection comes back.
  const reconnections = useReconnections(state.live.connected);
  const step = onboardingSteps[index] ?? "language";
  const last = index === onboardingSteps.length - 1;
  const [heading, line] = headings[step]();

  const finish = async () => {
    setFinishing(true);
    try {
      await hub.setWidgets(finishPatch(chosen));
    } catch {
      // The widgets stay as they were; the setup ends all the same.
    }
    onDone();
  };

  return (
    <main className="onboarding">
      <section className="card onboarding-card" aria-labelledby="onboarding-heading">
        <div className="onboarding-head">
          <Logo size={40} />
          <Wordmark />
          <span className="muted onboarding-step">{strings.onbStep(index + 1, onboardingSteps.length)}</span>
          <Mascot size={56} mood="happy" />
        </div>
        <ol className="onboarding-dots" aria-hidden="true">
          {onboardingSteps.map((s, i) => (
            <li key={s} className={i <= index ? "on" : undefined} />
          ))}
        </ol>
        <h1 id="onboarding-heading">{heading}</h1>
        <p className="muted">{line}</p>
        <div className="onboarding-content">
          {step === "language" ? (
            <Segmented
              label={strings.languageLabel}
              options={locales.map((value) => ({ value, label: strings.languages[value] }))}
              value={state.locale}
              onChange={(locale) => void hub.setLocale(locale).catch(() => undefined)}
            />
          ) : step === "telegram" ? (
            <TelegramLink api={api} connected={state.live.connected} />
          ) : step === "calendar" ? (
            <CalendarSection api={api} reloadKey={reconnections} bare />
          ) : (
            <>
              <div className="card onboarding-widgets">
                <label className="settings-check">
                  <input type="checkbox" checked disabled />
                  <span>
                    {strings.widgetNames.nownext} · {strings.onbAlwaysOn}
                  </span>
                </label>
                {onboardingWidgets.map((kind) => (
                  <label key={kind} className="settings-check">
                    <input
                      type="checkbox"
                      {...checkboxProps(chosen.has(kind), () => setChosen((c) => toggled(c, kind)))}
                    />
                    <span>
                      {strings.widgetNames[kind]} · {strings.onbWidgetWhy[kind as WhyKind]}
                    </span>
                  </label>
                ))}
              </div>
              <p className="muted">{strings.onbWidgetsLater}</p>
            </>
          )}
        </div>
        <div className="onboarding-foot">
          <button type="button" className="link" onClick={onDone}>
            {strings.onbSkipAll}
          </button>
          <div className="onboarding-buttons">
            {index > 0 ? (
              <button type="button" className="ghost" onClick={() => setIndex(index - 1)}>
                {strings.onbBack}
              </button>
            ) : null}
            {last ? (
              <button type="button" className="primary" disabled={finishing} onClick={() => void finish()}>
                {strings.onbFinish}
              </button>
            ) : (
              <button type="button" className="primary" onClick={() => setIndex(index + 1)}>
                {strings.onbNext}
              </button>
            )}
          </div>
        </div>
      </section>
    </main>
  );
}
