export { NotesView, type NotesViewProps } from "./NotesView";
