import type { HubState } from "../../../../shared/hub-rpc";
import { strings } from "../../../../shared/strings";
import { Segmented, checkboxProps } from "../../../../shared/ui";
import {
  type WidgetKind,
  type WidgetsPatch,
  widgetKinds,
  widgetLayers,
  widgetSizes,
} from "../../../../shared/widgets";
import type { MainHub } from "../../context";
import { opacityMax, opacityMin, opacityPercent, opacityStep } from "./rules";
import { Section } from "./Section";

/** Every control shows the hub's state: a change shows once the hub broadcast it. */
export function WidgetsSection({ hub, state }: { hub: MainHub; state: HubState }) {
  const percent = opacityPercent(state.opacity);
  const change = (patch: WidgetsPatch) => void hub.setWidgets(patch).catch(() => undefined);
  return (
    <Section title={strings.widgetsTitle}>
      <label className="settings-slider">
        <span>{strings.opacity}</span>
        <input
          type="range"
          min={opacityMin}
          max={opacityMax}
          step={opacityStep}
          value={percent}
          onChange={(event) => void hub.setOpacity(Number(event.target.value) / 100).catch(() => undefined)}
        />
        <span className="settings-value ltr">{percent}%</span>
      </label>
      {widgetKinds.map((kind: WidgetKind) => {
        const config = state.widgets[kind];
        const name = strings.widgetNames[kind];
        return (
          <div key={kind} className="settings-widget">
            <label className="settings-check">
              <input
                type="checkbox"
                {...checkboxProps(config.enabled, (enabled) => change({ [kind]: { enabled } }))}
              />
              <span>{name}</span>
            </label>
            {config.enabled ? (
              <div className="settings-widget-choices">
                <Segmented
                  label={`${name} · ${strings.widgetSizeLabel}`}
                  options={widgetSizes.map((value) => ({ value, label: strings.widgetSizes[value] }))}
                  value={config.size}
                  onChange={(size) => change({ [kind]: { size } })}
                />
                <Segmented
                  label={`${name} · ${strings.widgetLayerLabel}`}
                  options={widgetLayers.map((value) => ({ value, label: strings.widgetLayers[value] }))}
                  value={config.layer}
                  onChange={(layer) => change({ [kind]: { layer } })}
                />
              </div>
            ) : null}
          </div>
        );
      })}
      <p className="muted">{strings.widgetsHint}</p>
    </Section>
  );
}
