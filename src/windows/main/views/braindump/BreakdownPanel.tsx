import type { ApiClient } from "../../../../shared/api";
import type { BreakdownRequest } from "../../../../shared/hub-rpc";
import { strings } from "../../../../shared/strings";

export interface BreakdownPanelProps {
  api: ApiClient | null;
  request: BreakdownRequest;
  onClose(): void;
}

/** Stands above the current view while a widget asks to break a task down. */
export function BreakdownPanel({ request, onClose }: BreakdownPanelProps) {
  return (
    <section className="card breakdown-coming" aria-label={request.title}>
      <h2>{request.title}</h2>
      <p className="muted">{strings.viewComing}</p>
      <button type="button" onClick={onClose}>
        {strings.close}
      </button>
    </section>
  );
}
