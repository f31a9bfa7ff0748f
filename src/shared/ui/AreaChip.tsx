import type { Area } from "../model";
import { strings } from "../strings";

/** The life area's name on its own colour (the chip rules are in the base sheet). */
export function AreaChip({ area }: { area: Area }) {
  return (
    <span className="chip" data-area={area}>
      {strings.areas[area]}
    </span>
  );
}
