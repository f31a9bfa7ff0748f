import { branding } from "../../../../shared/branding";
import { strings } from "../../../../shared/strings";
import { type AppearancePrefs, motions, themes } from "../../../../shared/theme";
import { Segmented, checkboxProps } from "../../../../shared/ui";
import type { MainHub } from "../../context";
import { Section } from "./Section";

/** Each change sends only its own member; the page follows once the hub's state arrives. */
export function AppearanceSection({ hub, appearance }: { hub: MainHub; appearance: AppearancePrefs }) {
  const change = (prefs: Partial<AppearancePrefs>) => void hub.setAppearance(prefs).catch(() => undefined);
  return (
    <Section title={strings.appearanceTitle}>
      <div className="settings-field">
        <span className="settings-label">{strings.themeLabel}</span>
        <Segmented
          label={strings.themeLabel}
          options={themes.map((value) => ({ value, label: strings.themes[value] }))}
          value={appearance.theme}
          onChange={(theme) => change({ theme })}
        />
      </div>
      <div className="settings-field">
        <span className="settings-label">{strings.motionLabel}</span>
        <Segmented
          label={strings.motionLabel}
          options={motions.map((value) => ({ value, label: strings.motions[value] }))}
          value={appearance.motion}
          onChange={(motion) => change({ motion })}
        />
      </div>
      {branding.mascot.enabled ? (
        <label className="settings-check">
          <input type="checkbox" {...checkboxProps(appearance.mascot, (mascot) => change({ mascot }))} />
          <span>{strings.mascotShow}</span>
        </label>
      ) : null}
    </Section>
  );
}
