import { Coming, type SettingsViewProps } from "../../context";

export function SettingsView(_props: SettingsViewProps) {
  return <Coming view="settings" />;
}
