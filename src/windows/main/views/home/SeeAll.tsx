import type { ViewId } from "../../../../shared/views";
import { strings } from "../../../../shared/strings";
import { useNavigation } from "../../context";

/** The card's way into the full view. */
export function SeeAll({ view }: { view: ViewId }) {
  const { go } = useNavigation();
  return (
    <button type="button" className="link see-all" onClick={() => go(view)}>
      {strings.seeAll}
    </button>
  );
}
