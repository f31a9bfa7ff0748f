import { describe, expect, it } from "vitest";
import type { z } from "zod";
import {
  Email,
  FocusMinutes,
  Password,
  Phone,
  refusal,
  TimeOfDay,
  Timestamp,
  TimestampInput,
  Ulid,
} from "./primitives";
import { passes } from "./validate";

function messages(schema: z.ZodType, value: unknown): string[] {
  const result = schema.safeParse(value);
  return result.success ? [] : result.error.issues.map((issue) => issue.message);
}

type Row = [label: string, value: unknown];

function accepts(schema: z.ZodType, rows: Row[]) {
  it.each(rows)("accepts %s", (_label, value) => {
    expect(passes(schema, value)).toBe(true);
  });
}

function refuses(schema: z.ZodType, rows: Row[], message?: string) {
  it.each(rows)("refuses %s", (_label, value) => {
    expect(passes(schema, value)).toBe(false);
    if (message) expect(messages(schema, value)).toContain(message);
  });
}

const ulid = "01ARZ3NDEKTSV4RRFFQ69G5FAV";

describe("Ulid", () => {
  accepts(Ulid, [
    ["26 upper-case characters", ulid],
    ["digits only", "0".repeat(26)],
  ]);
  refuses(
    Ulid,
    [
      ["lower case", ulid.toLowerCase()],
      ["25 characters", ulid.slice(1)],
      ["27 characters", `${ulid}0`],
      ["an I", `I${ulid.slice(1)}`],
      ["an L", `L${ulid.slice(1)}`],
      ["an O", `O${ulid.slice(1)}`],
      ["a U", `U${ulid.slice(1)}`],
      ["surrounding space", ` ${ulid}`],
    ],
    refusal.ulid,
  );
  refuses(Ulid, [["a number", 26]]);
});

const timestamps: Row[] = [
  ["UTC", "2024-05-01T10:20:30Z"],
  ["a positive offset with a colon", "2024-05-01T10:20:30+02:00"],
  ["a negative offset", "2024-05-01T10:20:30-05:30"],
  ["a nine-digit fraction", "2024-05-01T10:20:30.123456789Z"],
  ["a one-digit fraction", "2024-05-01T23:59:59.5+14:00"],
  ["29 February in a leap year", "2024-02-29T00:00:00Z"],
  ["29 February in a century divisible by 400", "2000-02-29T00:00:00Z"],
  ["31 December", "1999-12-31T23:59:59Z"],
];

describe("Timestamp", () => {
  accepts(Timestamp, timestamps);
  refuses(Timestamp, [
    ["no seconds", "2024-05-01T10:20Z"],
    ["no zone", "2024-05-01T10:20:30"],
    ["a lower-case z", "2024-05-01T10:20:30z"],
    ["a lower-case t", "2024-05-01t10:20:30Z"],
    ["an offset without a colon", "2024-05-01T10:20:30+0200"],
    ["hour 24", "2024-05-01T24:00:00Z"],
    ["minute 60", "2024-05-01T10:60:00Z"],
    ["second 60", "2024-05-01T10:20:60Z"],
    ["an offset of 24 hours", "2024-05-01T10:20:30+24:00"],
    ["29 February in a common year", "2023-02-29T00:00:00Z"],
    ["29 February in 1900", "1900-02-29T00:00:00Z"],
    ["31 April", "2024-04-31T00:00:00Z"],
    ["month 13", "2024-13-01T00:00:00Z"],
    ["day 00", "2024-05-00T00:00:00Z"],
    ["a point without digits", "2024-05-01T10:20:30.Z"],
    ["a date only", "2024-05-01"],
    ["text after the zone", "2024-05-01T10:20:30Z "],
    ["a five-digit year", "12024-05-01T10:20:30Z"],
    ["a space for T", "2024-05-01 10:20:30Z"],
    ["a number", 1714558830],
  ]);
});

describe("TimestampInput", () => {
  accepts(TimestampInput, [
    ...timestamps,
    ["hours and minutes only", "2024-05-01T10:20"],
    ["a local time with seconds", "2024-05-01T10:20:30"],
    ["a local time with a fraction", "2024-05-01T10:20:30.25"],
    ["a local 29 February of 2000", "2000-02-29T08:00"],
  ]);
  refuses(TimestampInput, [
    ["hours and minutes with an offset", "2024-05-01T10:20+02:00"],
    ["hours and minutes with Z", "2024-05-01T10:20Z"],
    ["a fraction without seconds", "2024-05-01T10:20.5"],
    ["a local 29 February of 1900", "1900-02-29T08:00"],
    ["a date only", "2024-05-01"],
    ["hour 24", "2024-05-01T24:00"],
  ]);
});

describe("Email", () => {
  it.each([
    ["  Dana.Levi@Example.COM \n", "dana.levi@example.com"],
    ["a+b_c-d'e@mail.example.co", "a+b_c-d'e@mail.example.co"],
    ["x@a-b.io", "x@a-b.io"],
  ])("reads %j as %j", (input, value) => {
    expect(Email.parse(input)).toBe(value);
  });
  refuses(
    Email,
    [
      ["two dots in a row", "a..b@example.com"],
      ["a leading dot", ".a@example.com"],
      ["a trailing dot in the local part", "a.@example.com"],
      ["an apostrophe last in the local part", "dana'@example.com"],
      ["a final label of one letter", "a@example.c"],
      ["a final label with a digit", "a@example.c0m"],
      ["a label that starts with a hyphen", "a@-example.com"],
      ["no domain label", "a@com"],
      ["no local part", "@example.com"],
      ["a space inside", "da na@example.com"],
      ["two at signs", "a@b@example.com"],
    ],
    refusal.email,
  );
  it("limits the trimmed address to 254 characters", () => {
    const address = (length: number) => `${"a".repeat(length - "@example.com".length)}@example.com`;
    expect(passes(Email, `  ${address(254)}  `)).toBe(true);
    expect(passes(Email, address(255))).toBe(false);
  });
});

describe("Password", () => {
  it.each([
    [7, false],
    [8, true],
    [200, true],
    [201, false],
  ])("of %i characters: accepted %s", (length, ok) => {
    expect(passes(Password, "p".repeat(length))).toBe(ok);
  });
  it("says what is missing when too short, and keeps spaces", () => {
    expect(messages(Password, "1234567")).toEqual([refusal.password]);
    expect(Password.parse("  secret  ")).toBe("  secret  ");
  });
});

describe("Phone", () => {
  accepts(Phone, [
    ["an Israeli mobile number", "+972501234567"],
    ["7 digits", "+1234567"],
    ["15 digits", "+123456789012345"],
  ]);
  refuses(
    Phone,
    [
      ["a leading 0 after the plus", "+0501234567"],
      ["spaces", "+972 50 123 4567"],
      ["hyphens", "+972-50-1234567"],
      ["6 digits", "+123456"],
      ["16 digits", "+1234567890123456"],
      ["no plus", "972501234567"],
    ],
    refusal.phone,
  );
});

describe("TimeOfDay", () => {
  accepts(TimeOfDay, [
    ["midnight", "00:00"],
    ["the last minute", "23:59"],
    ["morning", "07:05"],
  ]);
  refuses(TimeOfDay, [
    ["hour 24", "24:00"],
    ["a one-digit hour", "7:05"],
    ["minute 60", "12:60"],
    ["a one-digit minute", "12:5"],
    ["seconds", "12:05:00"],
    ["a leading space", " 12:05"],
  ]);
});

describe("FocusMinutes and integers", () => {
  it.each([
    [1, true],
    [240, true],
    [2.0, true],
    [0, false],
    [241, false],
    [2.5, false],
    ["25", false],
  ])("%j: accepted %s", (value, ok) => {
    expect(passes(FocusMinutes, value)).toBe(ok);
  });
});
