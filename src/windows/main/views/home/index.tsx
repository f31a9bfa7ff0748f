import { Coming, type HomeViewProps } from "../../context";

export function HomeView(_props: HomeViewProps) {
  return <Coming view="home" />;
}
