import type { AgendaItem, NowNext } from "../../../../shared/model";
import { isolate, strings } from "../../../../shared/strings";
import { Mascot } from "../../../../shared/ui";
import { type HomeSuggestion, homeSuggestion, partOfDay } from "./home";

function suggestionText(suggestion: HomeSuggestion): string {
  switch (suggestion.kind) {
    case "nextEvent":
      return strings.suggestNextEvent(suggestion.minutes, isolate(suggestion.title));
    case "now":
      return strings.suggestNow(isolate(suggestion.title));
    case "free":
      return strings.suggestFree;
  }
}

interface HomeHeaderProps {
  now: Date;
  name: string | null;
  items: readonly AgendaItem[];
  nowNext: NowNext | null;
}

/** Greeting, the suggestion beside the mascot, and today's date. */
export function HomeHeader({ now, name, items, nowNext }: HomeHeaderProps) {
  return (
    <header className="home-head">
      <div className="home-greeting">
        <h1>{strings.greeting(partOfDay(now), name)}</h1>
        <p className="muted">{strings.homeLine}</p>
      </div>
      <div className="home-suggestion">
        <Mascot size={72} mood="happy" />
        <p className="home-bubble" role="status" aria-live="polite">
          {suggestionText(homeSuggestion(items, nowNext, now))}
        </p>
      </div>
      <p className="card home-date">{strings.dateLine(now)}</p>
    </header>
  );
}
