export { NotesView } from "./NotesView";
