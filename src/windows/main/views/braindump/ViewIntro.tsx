import { Mascot, type MascotMood } from "../../../../shared/ui";
import "./view-intro.css";

interface ViewIntroProps {
  /** The id the view's section is labelled by. */
  headingId: string;
  title: string;
  line: string;
  mascotSize: number;
  mood?: MascotMood;
}

/** The mascot beside the view's title and its one line. */
export function ViewIntro({ headingId, title, line, mascotSize, mood = "calm" }: ViewIntroProps) {
  return (
    <header className="view-intro">
      <Mascot size={mascotSize} mood={mood} />
      <div>
        <h1 id={headingId}>{title}</h1>
        <p className="muted">{line}</p>
      </div>
    </header>
  );
}
