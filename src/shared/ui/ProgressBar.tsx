import { clampUnit } from "./progress";
import "./ProgressBar.css";

export interface ProgressBarProps {
  /** Share filled, 0 .. 1 (clamped). */
  value: number;
  /** The accessible name. */
  label: string;
}

export function ProgressBar({ value, label }: ProgressBarProps) {
  const share = clampUnit(value);
  return (
    <div
      className="bar"
      role="progressbar"
      aria-label={label}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={Math.round(share * 100)}
    >
      <div className="bar-fill" style={{ inlineSize: `${share * 100}%` }} />
    </div>
  );
}
