import { strings } from "../../../../shared/strings";

/** The line between what is past and what is coming. */
export function NowMarker() {
  return (
    <li className="now-marker" aria-label={strings.nowMarker}>
      <span className="now-label">{strings.nowMarker}</span>
    </li>
  );
}
