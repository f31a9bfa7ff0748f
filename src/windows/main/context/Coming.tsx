import { strings } from "../../../shared/strings";
import { Card } from "../../../shared/ui";
import type { ViewId } from "../../../shared/views";

/** What a view shows until it is built. */
export function Coming({ view }: { view: ViewId }) {
  return (
    <div className="view-coming">
      <Card title={strings.views[view]}>
        <p className="muted">{strings.viewComing}</p>
      </Card>
    </div>
  );
}
