import type { ApiClient } from "../../../../shared/api";
import { strings } from "../../../../shared/strings";
import { useQuery } from "../../../../shared/ui";
import { useAction } from "../../context";
import { Section } from "./Section";

const loadFacts = (client: ApiClient) => client.memoryFacts();

export function MemorySection({ api, reloadKey }: { api: ApiClient | null; reloadKey: number }) {
  const facts = useQuery(api, loadFacts, reloadKey);
  const { performAction } = useAction();
  if (!facts.data) return null;
  const items = facts.data.items;

  const forget = async (id: string) => {
    if (await performAction((client) => client.forgetFact(id))) facts.reload();
  };

  return (
    <Section title={strings.memoryTitle}>
      {items.length === 0 ? (
        <p className="muted">{strings.memoryEmpty}</p>
      ) : (
        <ul className="stack-list settings-list" data-focus-rows="">
          {items.map((fact) => (
            <li key={fact.id} className="settings-list-row" data-focus-row="">
              <span dir="auto">{fact.fact}</span>
              <button
                type="button"
                className="ghost"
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
