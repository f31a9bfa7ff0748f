import type { ReactNode } from "react";
import { ringGeometry } from "./progress";
import "./ProgressRing.css";

export interface ProgressRingProps {
  /** Share drawn, 0 .. 1 (clamped). */
  value: number;
  size?: number;
  stroke?: number;
  children?: ReactNode;
}

/** A ring filled clockwise from the top, with its children in the middle. */
export function ProgressRing({ value, size = 120, stroke = 10, children }: ProgressRingProps) {
  const { radius, circumference, offset } = ringGeometry(value, size, stroke);
  const centre = size / 2;
  return (
    <div className="ring" style={{ width: size, height: size }}>
      <svg width={size} height={size} viewBox={`0 0 ${size} ${size}`} aria-hidden="true" focusable="false">
        <circle className="ring-track" cx={centre} cy={centre} r={radius} strokeWidth={stroke} />
        <circle
          className="ring-fill"
          cx={centre}
          cy={centre}
          r={radius}
          strokeWidth={stroke}
          strokeDasharray={circumference}
          strokeDashoffset={offset}
          transform={`rotate(-90 ${centre} ${centre})`}
        />
      </svg>
      <div className="ring-centre">{children}</div>
    </div>
  );
}
