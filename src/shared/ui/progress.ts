/** The value held within 0 .. 1; anything not a number counts as 0. */
export function clampUnit(value: number): number {
  if (!Number.isFinite(value)) return value === Number.POSITIVE_INFINITY ? 1 : 0;
  return Math.min(1, Math.max(0, value));
}

/**
 * The share a ring draws: `value` in whole degrees. A ring fed by a one-second clock
 * then repaints its arc only when it moves by a degree, not on every tick.
 */
export function ringShare(value: number): number {
  return Math.floor(clampUnit(value) * 360) / 360;
}

/** The ring's geometry: radius, circumference and the dash gap that leaves `value` drawn. */
export function ringGeometry(value: number, size: number, stroke: number) {
  const radius = Math.max(0, (size - stroke) / 2);
  const circumference = 2 * Math.PI * radius;
  return { radius, circumference, offset: circumference * (1 - ringShare(value)) };
}
