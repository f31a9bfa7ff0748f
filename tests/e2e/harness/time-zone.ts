// Flows whose screens depend on the hour (a greeting, a day plan, the calendar's
// fixed entries) run the account and the program in a zone where the hour is fixed.

/**
 * A fixed-offset zone (an IANA name) where the local hour is now `hour`, the
 * minutes as they are; for `useKorvane({ timeZone })`.
 */
export function zoneAtHour(hour: number, now = new Date()): string {
  let east = hour - now.getUTCHours();
  // The zone database knows offsets from 12 hours west to 14 east.
  if (east > 14) east -= 24;
  if (east < -12) east += 24;
  // It writes offsets east of Greenwich with a minus.
  return east === 0 ? "Etc/GMT" : `Etc/GMT${east > 0 ? "-" : "+"}${Math.abs(east)}`;
}
