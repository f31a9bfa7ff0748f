// The settings view: the list of sections beside the chosen section's panel.

import { type ReactNode, useState } from "react";
import { strings } from "../../../../shared/strings";
import type { ViewProps } from "../../context";
import { AboutSection } from "./AboutSection";
import { AccountSection } from "./AccountSection";
import { AppearanceSection } from "./AppearanceSection";
import { CalendarSection } from "./CalendarSection";
import { DataSection } from "./DataSection";
import { GeneralSection } from "./GeneralSection";
import { MemorySection } from "./MemorySection";
import { RemindersSection } from "./RemindersSection";
import {
  type SettingsSection,
  readSection,
  sectionIcons,
  settingsSectionKey,
  settingsSections,
} from "./rules";
import { TelegramSection } from "./TelegramLink";
import { WidgetsSection } from "./WidgetsSection";
import "./settings.css";

export type SettingsViewProps = ViewProps<"hub" | "state" | "api" | "reloadKey" | "kv">;

export function SettingsView({ hub, state, api, reloadKey, kv }: SettingsViewProps) {
  const [section, setSection] = useState<SettingsSection>(() => readSection(kv.get(settingsSectionKey)));
  // The sign-out confirmation outlives a change of section, not the view.
  const [unpairAsked, setUnpairAsked] = useState(false);

  const choose = (next: SettingsSection) => {
    setSection(next);
    kv.set(settingsSectionKey, next);
  };

  const panels: Record<SettingsSection, () => ReactNode> = {
    general: () => (
      <GeneralSection
        hub={hub}
        serverUrl={state.serverUrl}
        unpairAsked={unpairAsked}
        onAskUnpair={() => setUnpairAsked(true)}
      />
    ),
    widgets: () => <WidgetsSection hub={hub} state={state} />,
    appearance: () => <AppearanceSection hub={hub} appearance={state.appearance} />,
    account: () => (
      <AccountSection hub={hub} api={api} locale={state.locale} connected={state.live.connected} />
    ),
    telegram: () => <TelegramSection api={api} connected={state.live.connected} />,
    reminders: () => <RemindersSection api={api} reloadKey={reloadKey} />,
    calendar: () => <CalendarSection api={api} reloadKey={reloadKey} />,
    memory: () => <MemorySection api={api} reloadKey={reloadKey} />,
    data: () => <DataSection hub={hub} api={api} kv={kv} />,
    about: () => <AboutSection serverUrl={state.serverUrl} />,
  };

  return (
    <div className="settings-view">
      <h1>{strings.settingsTitle}</h1>
      <div className="settings-body">
        <nav className="settings-nav" aria-label={strings.settingsNavLabel}>
          {settingsSections.map((id) => (
            <button
              key={id}
              type="button"
              className={id === section ? "nav-item active" : "nav-item"}
              aria-current={id === section ? "page" : undefined}
              onClick={() => choose(id)}
            >
              <span className="nav-icon" aria-hidden="true">
                {sectionIcons[id]}
              </span>
              <span>{strings.settingsSections[id]}</span>
            </button>
          ))}
        </nav>
        <div className="settings-panel" key={section}>
          {panels[section]()}
        </div>
      </div>
    </div>
  );
}
