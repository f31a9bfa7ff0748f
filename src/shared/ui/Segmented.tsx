import { useId } from "react";
import { radioProps } from "./choice";
import "./Segmented.css";

export interface SegmentedOption<T extends string> {
  value: T;
  label: string;
}

export interface SegmentedProps<T extends string> {
  /** The group's accessible name. */
  label: string;
  options: readonly SegmentedOption<T>[];
  value: T;
  onChange(value: T): void;
}

/** A row of choices, one of which is on: a radio group the arrow keys move through. */
export function Segmented<T extends string>({ label, options, value, onChange }: SegmentedProps<T>) {
  const name = useId();
  return (
    <div className="segmented" role="radiogroup" aria-label={label}>
      {options.map((option) => {
        const on = option.value === value;
        return (
          <label key={option.value} className={on ? "seg on" : "seg"}>
            <input
              type="radio"
              className="seg-input"
              name={name}
              value={option.value}
              {...radioProps(on, () => onChange(option.value))}
            />
            <span>{option.label}</span>
          </label>
        );
      })}
    </div>
  );
}
