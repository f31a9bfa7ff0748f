// Samples shown inside hints: an address under a domain reserved for examples,
// and a telephone number in the international form the settings expect.
export const EXAMPLE_SERVER_URL = "https://assistant.example.com";
export const EXAMPLE_PHONE = "+972501234567";
/** Left-to-right mark: keeps the "+" of a number on its left inside Hebrew text. */
export const LRM = "\u200E";
