import { Coming, type NotesViewProps } from "../../context";

export function NotesView(_props: NotesViewProps) {
  return <Coming view="notes" />;
}
