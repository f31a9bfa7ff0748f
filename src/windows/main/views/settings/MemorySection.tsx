import type { ApiClient } from "../../../../shared/api";
import { strings } from "../../../../shared/strings";
import { useQuery } from "../../../../shared/ui";
import { LoadState, useAction } from "../../context";
import { Section } from "./Section";

const loadFacts = (client: ApiClient) => client.memoryFacts();

export function MemorySection({ api, reloadKey }: { api: ApiClient | null; reloadKey: number }) {
  const facts = useQuery(api, loadFacts, reloadKey);
  const { performAction } = useAction();
  const items = facts.data?.items ?? [];

  const forget = async (id: string) => {
    if (await performAction((client) => client.forgetFact(id))) facts.reload();
  };

  return (
    <Section title={strings.memoryTitle}>
      {/* Like every list: "nothing yet" only after a load that said so, a failure said as one. */}
      <LoadState
        loading={facts.loading}
        failed={facts.failed}
        empty={items.length === 0}
        emptyText={strings.memoryEmpty}
      />
      {items.length === 0 ? null : (
        <ul className="stack-list settings-list" data-focus-rows="">
          {items.map((fact) => (
            <li key={fact.id} className="settings-list-row" data-focus-row="">
              <span dir="auto">{fact.fact}</span>
              <button
                type="button"
                className="quiet-danger"
                aria-label={`${strings.memoryForget}: ${fact.fact}`}
                onClick={() => void forget(fact.id)}
              >
                {strings.memoryForget}
              </button>
            </li>
          ))}
        </ul>
      )}
    </Section>
  );
}
