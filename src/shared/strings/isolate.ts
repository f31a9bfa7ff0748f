// Someone's own text (a title, a message, a name) set among the program's texts: the
// direction controls it may hold (embeddings, overrides, isolates: U+202A–U+202E,
// U+2066–U+2069) could reorder whatever follows it on the line. Inside the page such a
// text is shown in its own element that isolates it (`<bdi>`, or an element with `dir`);
// set into a sentence or a notification it goes through `isolate`.

const directionControls = /[\u202A-\u202E\u2066-\u2069]/g;

/** The text without its direction controls, isolated (FSI … PDI): it keeps its own direction and nothing of it reaches outside. */
export function isolate(text: string): string {
  return `\u2068${text.replace(directionControls, "")}\u2069`;
}
