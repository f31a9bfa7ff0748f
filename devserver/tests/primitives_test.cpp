// Timestamps, identifiers, path and query decoding, repeat rules.
#include <gtest/gtest.h>

#include <set>

#include "rules/repeat_rule.hpp"
#include "util/local_time.hpp"
#include "util/text.hpp"
#include "util/timestamp.hpp"
#include "util/ulid.hpp"
#include "util/url_codec.hpp"

namespace devserver {
namespace {

TEST(Timestamp, FormatsWithSecondsMillisAndZone) {
  // The output always carries three millisecond digits and a Z suffix.
  EXPECT_EQ(format_timestamp(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(format_timestamp(1741075200123), "2025-03-04T08:00:00.123Z");
  EXPECT_EQ(parse_timestamp(format_timestamp(951782400000)), 951782400000);  // 2000-02-29
}

TEST(Timestamp, ReplyFormAcceptsAndRefuses) {
  struct Case {
    const char* text;
    bool ok;
  };
  // Zones must be Z or ±HH:MM, and fractions of any length are accepted. Seconds are required,
  // hour 24 is refused, and so is trailing text. The 29th of February is valid only in leap years:
  // 1900 divides by 100 but not 400, while 2000 divides by 400.
  for (auto c : std::initializer_list<Case>{{"2025-03-04T08:00:00Z", true},
                                            {"2025-03-04T08:00:00.123456789Z", true},
                                            {"2025-03-04T10:00:00+02:00", true},
                                            {"2025-03-04T10:00:00+0200", false},
                                            {"2025-03-04T08:00Z", false},
                                            {"2025-03-04T24:00:00Z", false},
                                            {"2025-03-04T08:00:00z", false},
                                            {"2025-03-04T08:00:00", false},
                                            {"2023-02-29T00:00:00Z", false},
                                            {"1900-02-29T00:00:00Z", false},
                                            {"2000-02-29T00:00:00Z", true},
                                            {"2025-03-04T08:00:00Zx", false}}) {
    EXPECT_EQ(parse_timestamp(c.text).has_value(), c.ok) << c.text;
  }
  // The offset is subtracted: 10:00 at +02:00 is 08:00 UTC.
  EXPECT_EQ(*parse_timestamp("2025-03-04T10:00:00+02:00"), *parse_timestamp("2025-03-04T08:00:00Z"));
}

TEST(Timestamp, InputFormReadsLocalTimesInTheAccountsZone) {
  TimeZone jerusalem = TimeZone::named("Asia/Jerusalem");
  // The input form takes no zone of its own; the given zone applies, so 10:00 in Jerusalem, two
  // hours ahead then, becomes 08:00Z. Seconds and fractions are optional, but an offset or a bare
  // date is refused.
  EXPECT_EQ(parse_timestamp_input("2025-03-04T10:00", jerusalem), parse_timestamp("2025-03-04T08:00:00Z"));
  EXPECT_EQ(parse_timestamp_input("2025-03-04T10:00:30.5", TimeZone::utc()),
            parse_timestamp("2025-03-04T10:00:30.500Z"));
  EXPECT_FALSE(parse_timestamp_input("2025-03-04T10:00+02:00", jerusalem));
  EXPECT_FALSE(parse_timestamp_input("2025-03-04", jerusalem));
}

TEST(Timestamp, TimeOfDay) {
  // Minutes since midnight: 7·60 + 30 = 450. The hour needs two digits and must be below 24.
  EXPECT_EQ(parse_time_of_day("07:30"), 450);
  EXPECT_FALSE(parse_time_of_day("7:30"));
  EXPECT_FALSE(parse_time_of_day("24:00"));
  EXPECT_EQ(format_time_of_day(450), "07:30");
}

TEST(Ulid, UpperCaseCrockfordAndStrictlyIncreasing) {
  UlidGenerator ids;
  std::string previous;
  std::set<std::string> seen;
  // All 1000 ids share one millisecond, yet each one must be larger and distinct, so the generator
  // has to order ids within a millisecond on its own.
  for (int i = 0; i < 1000; ++i) {
    std::string id = ids.next(1741075200000);  // the same millisecond every time
    EXPECT_TRUE(is_ulid(id)) << id;
    EXPECT_GT(id, previous);
    previous = id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 1000u);
  EXPECT_GT(ids.next(1000), previous) << "a clock that goes back keeps the order";
  // Refused: lower case, the letter I (not in the Crockford alphabet), and 25 characters where a
  // ULID has 26.
  EXPECT_FALSE(is_ulid("01arz3ndektsv4rrffq69g5fav"));
  EXPECT_FALSE(is_ulid("01ARZ3NDEKTSV4RRFFQ69G5FAI"));
  EXPECT_FALSE(is_ulid("01ARZ3NDEKTSV4RRFFQ69G5FA"));
}

TEST(UrlCodec, PathSegmentsAndQueries) {
  // Segments are decoded after splitting, so an escaped slash stays inside its segment; one bad
  // escape fails the whole path.
  auto segments = split_path("/api/v1/tasks/a%2Fb%20c");
  ASSERT_TRUE(segments);
  EXPECT_EQ(segments->back(), "a/b c");
  EXPECT_FALSE(split_path("/tasks/%zz"));
  // In queries, + decodes to a space and the first value of a repeated key wins.
  auto q = parse_query("from=2025-03-04T10%3A00%3A00%2B02%3A00&to=x+y&to=ignored");
  EXPECT_EQ(q["from"], "2025-03-04T10:00:00+02:00");
  EXPECT_EQ(q["to"], "x y");
}

TEST(Text, CodePointsAndTrim) {
  // Counts encoded sequences, not bytes: one four-byte sequence plus 'x' gives 2.
  EXPECT_EQ(code_points("\xF0\x9F\x98\x80x"), 2u);  // an emoji outside the BMP counts once
  EXPECT_EQ(trim(" \n\t hi \xC2\xA0"), "hi");
  // Only ASCII letters change; the multibyte sequence passes through as is.
  EXPECT_EQ(fold_case("ABC\xD7\x90"), "abc\xD7\x90");
}

TEST(RepeatRule, NormalisesAndRollsOn) {
  TimeZone utc = TimeZone::utc();
  Millis start = *parse_timestamp("2025-03-04T09:30:00Z");  // a Tuesday
  // Normalising prefixes a DTSTART line built from the start time and zone.
  auto text = normalise_repeat_rule("FREQ=WEEKLY;BYDAY=TU,TH", start, utc);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "DTSTART;TZID=UTC:20250304T093000\nRRULE:FREQ=WEEKLY;BYDAY=TU,TH");
  auto rule = parse_repeat_rule(*text);
  ASSERT_TRUE(rule);
  // The next occurrence is strictly after the given time, so starting on a Tuesday gives Thursday,
  // and after Thursday's slot the following Tuesday.
  EXPECT_EQ(format_timestamp(*next_occurrence(*rule, start)), "2025-03-06T09:30:00.000Z");
  EXPECT_EQ(format_timestamp(*next_occurrence(*rule, *parse_timestamp("2025-03-06T10:00:00Z"))),
            "2025-03-11T09:30:00.000Z");

  auto daily =
      parse_repeat_rule("DTSTART;TZID=UTC:20250304T080000\nRRULE:FREQ=DAILY;INTERVAL=2;UNTIL=20250307T000000Z");
  ASSERT_TRUE(daily);
  // Every second day from the start day's 08:00, so after 09:30 the next is two days later; after
  // that, UNTIL has passed.
  EXPECT_EQ(format_timestamp(*next_occurrence(*daily, start)), "2025-03-06T08:00:00.000Z");
  EXPECT_FALSE(next_occurrence(*daily, *parse_timestamp("2025-03-06T09:00:00Z"))) << "the series ended";

  auto monthly = parse_repeat_rule("DTSTART;TZID=UTC:20250131T080000\nRRULE:FREQ=MONTHLY");
  ASSERT_TRUE(monthly);
  // A series on the 31st skips a month without one, going straight to the next 31st.
  EXPECT_EQ(format_timestamp(*next_occurrence(*monthly, *parse_timestamp("2025-02-01T00:00:00Z"))),
            "2025-03-31T08:00:00.000Z");

  // Refused: a rule without DTSTART, free text, and a repeated FREQ.
  EXPECT_FALSE(parse_repeat_rule("RRULE:FREQ=YEARLY"));
  EXPECT_FALSE(normalise_repeat_rule("every day", start, utc));
  EXPECT_FALSE(parse_repeat_rule("DTSTART;TZID=UTC:20250304T080000\nRRULE:FREQ=DAILY;FREQ=DAILY"));
}

}  // namespace
}  // namespace devserver
