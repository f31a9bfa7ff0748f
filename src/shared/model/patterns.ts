/**
 * The text forms of the primitives. They are plain ECMAScript patterns that also compile as
 * std::regex (ECMAScript grammar) and as `u`-flag patterns: anchored, ASCII classes, no
 * look-behind, no named groups.
 */

const hourMinute = "(?:[01]\\d|2[0-3]):[0-5]\\d";
const seconds = ":[0-5]\\d(?:\\.\\d+)?";
const zone = `(?:Z|[+-]${hourMinute})`;

const monthDay =
  "(?:(?:0[13578]|1[02])-(?:0[1-9]|[12]\\d|3[01])" +
  "|(?:0[469]|11)-(?:0[1-9]|[12]\\d|30)" +
  "|02-(?:0[1-9]|1\\d|2[0-8]))";
// Gregorian leap years: divisible by 4, centuries only when divisible by 400.
const leapYear = "(?:\\d\\d(?:0[48]|[2468][048]|[13579][26])|(?:[02468][048]|[13579][26])00)";
const date = `(?:\\d{4}-${monthDay}|${leapYear}-02-29)`;

export const ulidPattern = /^[0-9A-HJKMNP-TV-Z]{26}$/;
export const timestampPattern = new RegExp(`^${date}T${hourMinute}${seconds}${zone}$`);
/** A timestamp, or a local date-time without zone whose seconds may be left out. */
export const timestampInputPattern = new RegExp(
  `^${date}T${hourMinute}(?:${seconds}${zone}|(?:${seconds})?)$`,
);
export const timeOfDayPattern = new RegExp(`^${hourMinute}$`);
export const phonePattern = /^\+[1-9]\d{6,14}$/;
/** Checked after trimming and lower-casing; the last character of the local part is no apostrophe. */
export const emailPattern =
  /^(?:[A-Za-z0-9_'+-]+\.)*[A-Za-z0-9_'+-]*[A-Za-z0-9_+-]@(?:[A-Za-z0-9][A-Za-z0-9-]*\.)+[A-Za-z]{2,}$/;
