// The keyboard focus in the main window: one rule for where it goes when its
// element goes away, modal dialogs that keep it, and the window's regions.
export { nextRegionEntry, regionAttr, regionStep } from "./regions";
export {
  canFocus,
  entryAttr,
  keyAttr,
  rescueTarget,
  rowAttr,
  rowsAttr,
  scopeAttr,
  spotOf,
  tabbables,
  viewHeading,
  type Spot,
} from "./spots";
export { useFocusKeeper } from "./use-focus-keeper";
export { useModalFocus } from "./use-modal-focus";
export {
  type Confirmation,
  type ConfirmationFocus,
  cancelOnEscape,
  useConfirmation,
  useConfirmationFocus,
} from "./use-confirmation-focus";
