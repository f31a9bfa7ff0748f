import type { AgendaItem, NowNext } from "../../../../shared/model";
import { isolate, strings } from "../../../../shared/strings";
import { Mascot } from "../../../../shared/ui";
import { type HomeSuggestion, homeSuggestion, partOfDay } from "./home";

function suggestionText(suggestion: HomeSuggestion | null): string | null {
  switch (suggestion?.kind) {
    case "nextEvent":
      return strings.suggestNextEvent(suggestion.minutes, isolate(suggestion.title));
    case "now":
      return strings.suggestNow(isolate(suggestion.title));
    case "free":
      return strings.suggestFree;
    default:
      return null;
  }
}

interface HomeHeaderProps {
  now: Date;
  name: string | null;
  /** Today's agenda; null until a load of it succeeded. */
  items: readonly AgendaItem[] | null;
  nowNext: NowNext | null;
}

/** Greeting, the suggestion beside the mascot, and today's date. */
export function HomeHeader({ now, name, items, nowNext }: HomeHeaderProps) {
  const suggestion = suggestionText(homeSuggestion(items, nowNext, now));
  return (
    <header className="home-head">
      <div className="home-greeting">
        <h1>{strings.greeting(partOfDay(now), name)}</h1>
        <p className="muted">{strings.homeLine}</p>
      </div>
      <div className="home-suggestion">
        <Mascot size={72} mood="happy" />
        {/* The region stays in the page, empty and unseen while there is nothing to suggest. */}
        <p
          className={suggestion === null ? "home-bubble empty" : "home-bubble"}
          role="status"
          aria-live="polite"
        >
          {suggestion}
        </p>
      </div>
      <p className="card home-date">{strings.dateLine(now)}</p>
    </header>
  );
}
