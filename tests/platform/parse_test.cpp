// Numbers typed to the game, the command line's messages about them, and the clock's range.
#include <gtest/gtest.h>

#include "platform/app.hpp"
#include "platform/datetime.hpp"
#include "platform/parse.hpp"

using namespace qy;

namespace {

// Runs f and gives back the text of the NumberError it throws, or an empty string when it returns,
// so one comparison checks both success and the exact message. An exception of another type passes
// through and fails the test.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const NumberError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(Numbers, OneGrammarAndOneSetOfMessages) {
  struct Case { const char* text; int64_t min, max; int64_t value; const char* error; };
  // A row with an empty error must be accepted and give its value; the value of the other rows is
  // not looked at. Digits too many for an int64_t still count as a whole number, so they are
  // reported as out of range and not as malformed.
  const Case cases[] = {
      {"5", 1, 10, 5, ""},
      {"05", 1, 10, 5, ""},
      {"-3", -5, 5, -3, ""},
      {"-9223372036854775808", INT64_MIN, INT64_MAX, INT64_MIN, ""},
      {"+5", 1, 10, 0, "n: \"+5\" is not a whole number"},
      {" 5", 1, 10, 0, "n: \" 5\" is not a whole number"},
      {"5.0", 1, 10, 0, "n: \"5.0\" is not a whole number"},
      {"0x10", 1, 100, 0, "n: \"0x10\" is not a whole number"},
      {"", 1, 10, 0, "n: \"\" is not a whole number"},
      {"-", 1, 10, 0, "n: \"-\" is not a whole number"},
      {"11", 1, 10, 0, "n: 11 is outside 1..10"},
      {"0", 1, 10, 0, "n: 0 is outside 1..10"},
      {"99999999999", 1, 1000000, 0, "n: 99999999999 is outside 1..1000000"},
      {"99999999999999999999999", 1, 10, 0, "n: 99999999999999999999999 is outside 1..10"},
      {"-9223372036854775809", INT64_MIN, INT64_MAX, 0, "is outside -9223372036854775808..9223372036854775807"},
  };
  for (auto& c : cases) {
    int64_t got = 0;
    std::string err = ErrorOf([&] { got = parse::WholeIn(c.text, "n", c.min, c.max); });
    if (!*c.error) {
      EXPECT_EQ(err, "") << c.text;
      EXPECT_EQ(got, c.value) << c.text;
    } else {
      // Only a part is searched for, because the row for -9223372036854775809 gives just the tail
      // of its message, without the name and the number.
      EXPECT_NE(err.find(c.error), std::string::npos) << c.text << " -> " << err;
    }
  }
}

TEST(Numbers, DecimalsAndUnsignedShareTheMessages) {
  EXPECT_DOUBLE_EQ(parse::DecimalIn("1.5", "s", 0, 2), 1.5);
  EXPECT_DOUBLE_EQ(parse::DecimalIn("-2e3", "s", -1e4, 0), -2000);
  EXPECT_DOUBLE_EQ(parse::DecimalIn(".5", "s", 0, 1), 0.5);
  // The C library's strtod would take "inf", "nan", "+1" and "0x1p3" whole, and the leading part
  // of "1e" and "1,5"; here each is refused as it stands.
  for (const char* bad : {"inf", "nan", "1e", "+1", "1,5", "0x1p3", ""})
    EXPECT_EQ(ErrorOf([&] { parse::DecimalIn(bad, "s", -1e9, 1e9); }), std::string("s: \"") + bad + "\" is not a number");
  // 1e400 is well formed but beyond the largest double, about 1.8e308, so the message must speak
  // of the range and repeat the text as typed, not call it malformed.
  EXPECT_EQ(ErrorOf([] { parse::DecimalIn("1e400", "s", 0, 1); }), "s: 1e400 is outside 0..1");
  EXPECT_EQ(parse::Whole<uint64_t>("18446744073709551615", "u"), UINT64_MAX);
  // A minus sign must not wrap round: -1 is out of range rather than UINT64_MAX. The next check is
  // one past the largest value, which must not wrap to 0.
  EXPECT_EQ(ErrorOf([] { parse::Whole<uint64_t>("-1", "u"); }), "u: -1 is outside 0..18446744073709551615");
  EXPECT_EQ(ErrorOf([] { parse::Whole<uint64_t>("18446744073709551616", "u"); }),
            "u: 18446744073709551616 is outside 0..18446744073709551615");
  // A long text is named by a short prefix and its length.
  std::string huge(1 << 20, '7');
  // 1 << 20 is 1048576 digits, yet the whole message has to stay under 120 characters.
  std::string err = ErrorOf([&] { parse::WholeIn(huge, "n", 0, 9); });
  EXPECT_LT(err.size(), 120u);
  EXPECT_NE(err.find("(1048576 characters)"), std::string::npos) << err;
}

TEST(CommandLine, NumberOptionsNameTheRangeTheyTake) {
  const Clock::Range clock = Clock::OffsetRange();
  struct Case { std::vector<std::string> args; std::string message; };
  // The --clock-offset rows stop at "is outside " because the bounds that follow depend on the
  // current time. The last row is a 16 MiB argument, there for the length check below.
  const Case cases[] = {
      {{"--seed", "-1"}, "--seed: -1 is outside 0..18446744073709551615"},
      {{"--seed", "+5"}, "--seed: \"+5\" is not a whole number"},
      {{"--level", "99999999999"}, "--level: 99999999999 is outside -2147483648..2147483647"},
      {{"--frame-time", "0"}, "--frame-time: 0 is outside 0.0001..1"},
      {{"--frame-time", "fast"}, "--frame-time: \"fast\" is not a number"},
      {{"--clock-offset", "1e13"}, "--clock-offset: 1e13 is outside "},
      {{"--clock-offset", "922000000000"}, "--clock-offset: 922000000000 is outside "},
      {{"--clock-offset", "-1e11"}, "--clock-offset: -1e11 is outside "},
      {{"--clock-offset", "soon"}, "--clock-offset: \"soon\" is not a number"},
      {{std::string(1 << 24, 'x')}, "unknown option \"xxxxxxxx"},
  };
  for (auto& c : cases) {
    auto r = ParseCommandLine(c.args);
    // A refused command line has no options, exit code 2 and a message under 200 characters,
    // whatever the length of the argument.
    EXPECT_FALSE(r.options) << c.message;
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message.substr(0, 200);
    EXPECT_LT(r.message.size(), 200u);
  }
  // The bounds are the years 1 to 9999, about -63.9 and +252 billion seconds from now.
  EXPECT_LT(clock.min, -6.3e10);
  EXPECT_GT(clock.max, 2.5e11);
  // 2.4e11 seconds is about 7,600 years, inside the upper bound just checked to be above 2.5e11.
  auto ok = ParseCommandLine({"--seed", "18446744073709551615", "--level", "05", "--clock-offset", "2.4e11"});
  ASSERT_TRUE(ok.options) << ok.message;
  EXPECT_EQ(*ok.options->seed, UINT64_MAX);
  EXPECT_EQ(*ok.options->level, 5);
}

TEST(DateTimes, TheClockStaysWithinTheDatesItCanWrite) {
  const Clock::Range range = Clock::OffsetRange();
  // The first two values lie a whole day past either end, so the little time that passes after the
  // range was read cannot bring them inside.
  for (double bad : {range.max + 86400, range.min - 86400, 922000000000.0, 1e13, -1e13}) {
    // Both calls below start from zero, so a refused one that still moved the clock would show in
    // offset().
    Clock::SetOffset(0);
    EXPECT_FALSE(Clock::SetOffset(bad)) << bad;
    EXPECT_FALSE(Clock::MoveBy(bad)) << bad;
    EXPECT_EQ(Clock::offset(), 0) << bad;
  }
  // At either end the date still writes and reads back (a second inside: the range follows now).
  for (double edge : {range.min + 1, range.max - 1}) {
    ASSERT_TRUE(Clock::SetOffset(edge));
    DateTime now = DateTime::Now();
    auto back = DateTime::ParseIso(now.ToIso());
    ASSERT_TRUE(back) << now.ToIso();
    // Equal ticks mean that the text loses nothing, not even a fraction of a second.
    EXPECT_EQ(back->utcTicks, now.utcTicks) << now.ToIso();
  }
  // The loop ended on range.max - 1 and the clock still stands there, so this check depends on the
  // order of the two edges.
  EXPECT_EQ(DateTime::Now().ToIso().substr(0, 4), "9999");
  // The offset is shared by the whole process; left here, it would put later tests in the year
  // 9999.
  Clock::SetOffset(0);
}
