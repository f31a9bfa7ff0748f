// Controlled checkboxes and radio buttons that act on the click itself.
//
// React reports a box's change only when its checked state differs from the one it
// last drew. An answer from the server can re-render the page while a click is still
// being dispatched (its promise settles between two listeners of that click); that
// render draws the stored state back before React looks, and the click would be lost.
// A click reaches `onClick` whatever was drawn meanwhile, and browsers click the box
// that the keyboard selects, so acting on the click covers the keys too.

export interface ChoiceProps {
  checked: boolean;
  onClick(): void;
  /** React wants a handler beside `checked`; the click does the work. */
  onChange(): void;
}

const drawnByClick = () => undefined;

/** A checkbox: `toggle` gets the state the click asks for. */
export function checkboxProps(checked: boolean, toggle: (next: boolean) => void): ChoiceProps {
  return { checked, onClick: () => toggle(!checked), onChange: drawnByClick };
}

/** A radio button: `select` runs when the click picks it while it is not on. */
export function radioProps(checked: boolean, select: () => void): ChoiceProps {
  return {
    checked,
    onClick: () => {
      if (!checked) select();
    },
    onChange: drawnByClick,
  };
}
