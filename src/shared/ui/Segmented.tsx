import { useId, useState } from "react";
import { radioProps } from "./choice";
import "./Segmented.css";

export interface SegmentedOption<T extends string> {
  value: T;
  label: string;
  /** The accessible name, when the label alone says too little (a sign such as "—"). */
  name?: string;
}

export interface SegmentedProps<T extends string> {
  /** The group's accessible name. */
  label: string;
  options: readonly SegmentedOption<T>[];
  value: T;
  onChange(value: T): void;
}

// The arrow keys move the focus and the choice together; the browser then no longer
// counts the focus as the keyboard's, so the group marks keyboard use itself (until
// the next press of the pointer) to keep the focus ring on.
const keysOfTheGroup = new Set(["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End", " "]);

/** A row of choices, one of which is on: a radio group the arrow keys move through. */
export function Segmented<T extends string>({ label, options, value, onChange }: SegmentedProps<T>) {
  const name = useId();
  const [keyed, setKeyed] = useState(false);
  return (
    <div
      className={keyed ? "segmented keyed" : "segmented"}
      role="radiogroup"
      aria-label={label}
      onKeyDown={(event) => {
        if (keysOfTheGroup.has(event.key)) setKeyed(true);
      }}
      onPointerDown={() => setKeyed(false)}
    >
      {options.map((option) => {
        const on = option.value === value;
        return (
          <label key={option.value} className={on ? "seg on" : "seg"}>
            <input
              type="radio"
              className="seg-input"
              name={name}
              value={option.value}
              aria-label={option.name}
              {...radioProps(on, () => onChange(option.value))}
            />
            <span>{option.label}</span>
          </label>
        );
      })}
    </div>
  );
}
