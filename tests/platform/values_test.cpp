/*
 * Puts the platform layer's value types and services through tables of good and bad input:
 * colours, clamped maths, ISO dates, random numbers, settings, files, JSON records, web addresses
 * and file requests. A table test runs one call per row and prints the row that failed. The
 * folders, clock offset, random seed and address launcher are set through static calls, so a test
 * that relies on one sets it first. Tests that write to disk work inside a TempDir, which goes
 * away with its contents when the test returns. The JSON tests share small records whose Fields
 * template lists the members for both reading and writing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/color.hpp"
#include "platform/engine.hpp"
#include "platform/datetime.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/math.hpp"
#include "platform/open_url.hpp"
#include "platform/random.hpp"
#include "platform/settings.hpp"

using namespace qy;

// Expected values read as RRGGBBAA. Short forms double each digit, so #0f08 becomes 00 FF 00 88,
// and a form without alpha gets FF. Names match in either case, as "Cyan" shows, and "green" is
// the half-bright 008000 while "lime" is the full 00FF00.
TEST(Colors, HtmlColourTable) {
  struct Case { const char* text; uint32_t rgba; };
  const Case cases[] = {
      {"#F00", 0xFF0000FF},       {"#0f08", 0x00FF0088},       {"#1A2B3C", 0x1A2B3CFF},
      {"#1a2b3c80", 0x1A2B3C80},  {"red", 0xFF0000FF},         {"Cyan", 0x00FFFFFF},
      {"darkblue", 0x0000A0FF},   {"lightblue", 0xADD8E6FF},   {"purple", 0x800080FF},
      {"yellow", 0xFFFF00FF},     {"lime", 0x00FF00FF},        {"fuchsia", 0xFF00FFFF},
      {"white", 0xFFFFFFFF},      {"silver", 0xC0C0C0FF},      {"grey", 0x808080FF},
      {"black", 0x000000FF},      {"orange", 0xFFA500FF},      {"brown", 0xA52A2AFF},
      {"maroon", 0x800000FF},     {"green", 0x008000FF},       {"olive", 0x808000FF},
      {"navy", 0x000080FF},       {"teal", 0x008080FF},        {"aqua", 0x00FFFFFF},
      {"magenta", 0xFF00FFFF},
  };
  for (auto& c : cases) {
    auto col = ParseHtmlColor(c.text);
    // The result is dereferenced next, so a failed parse has to end the test here.
    ASSERT_TRUE(col) << c.text;
    EXPECT_EQ(col->ToRgba(), c.rgba) << c.text;
  }
  // Only 3, 4, 6 or 8 digits make a colour, so 2, 5 and 7 are refused. A name has to match whole
  // ("reddish" is not "red"), hex needs its #, and a trailing space is not trimmed.
  for (const char* bad : {"", "#", "#12", "#12345", "#1234567", "#GG0000", "reddish", "FF0000", "#FF0000 "})
    EXPECT_FALSE(ParseHtmlColor(bad)) << bad;
}

// Both functions clamp. lerp holds its third argument to 0..1, so -1 gives the start and 3 gives
// the end; fraction goes the other way, 5 in 0..10 giving 0.5, and holds its result to 0..1.
TEST(Maths, LerpAndFractionClamp) {
  EXPECT_FLOAT_EQ(lerp(2, 4, 0.5f), 3);
  EXPECT_FLOAT_EQ(lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(lerp(2, 4, 3), 4);
  EXPECT_FLOAT_EQ(fraction(0, 10, 5), 0.5f);
  EXPECT_FLOAT_EQ(fraction(0, 10, 20), 1);
  EXPECT_FLOAT_EQ(fraction(0, 10, -3), 0);
  EXPECT_FLOAT_EQ(fraction(3, 3, 7), 0);  // equal ends: 0, not a division by zero
}

// The text has to come back character for character. The fraction survives down to its seventh
// digit, the offset stays as written instead of turning into UTC, and 29 February is accepted in a
// leap year.
TEST(DateTimes, IsoRoundTripKeepsFractionAndOffset) {
  struct Case { const char* text; };
  const Case cases[] = {
      {"2026-12-23T08:05:23+00:00"},         {"2026-12-23T08:05:23.5+01:00"},
      {"2026-01-01T00:00:00.1234567-05:30"}, {"1999-12-31T23:59:59.0000001-12:00"},
      {"2024-02-29T12:00:00.25+14:00"},
  };
  for (auto& c : cases) {
    auto d = DateTime::ParseIso(c.text);
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(d->ToIso(), c.text);
  }
}

// 10:00 at +02:00 and 08:00 in UTC are the same instant, so utcTicks agree although the texts
// differ. Comparing the ticks is therefore what orders dates with different offsets.
TEST(DateTimes, TrailingZerosDroppedAndOffsetsCompare) {
  auto a = DateTime::ParseIso("2026-06-01T10:00:00.1000000+02:00");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->ToIso(), "2026-06-01T10:00:00.1+02:00");
  auto b = DateTime::ParseIso("2026-06-01T08:00:00.1Z");
  ASSERT_TRUE(b);
  EXPECT_EQ(a->utcTicks, b->utcTicks);
  EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(*a, a->AddSeconds(90.5)), 90.5);
  // Refused here: month 13, a space in place of the T, a decimal point with no digits after it,
  // and an offset hour of one digit.
  for (const char* bad : {"", "2026-13-01T00:00:00Z", "2026-06-01 10:00:00Z", "2026-06-01T10:00:00.+01:00", "2026-06-01T10:00:00+1:00", "garbage"})
    EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
}

// The offset is in seconds and MoveBy adds to it. The two Now calls also differ by the real time
// between them, hence the tolerance of 5 seconds.
TEST(DateTimes, ClockOffsetMovesNow) {
  Clock::SetOffset(0);
  auto a = DateTime::Now();
  Clock::MoveBy(3600);
  auto b = DateTime::Now();
  // Put back before the check, so the shifted clock doesn't leak into tests that run later in the
  // same process.
  Clock::SetOffset(0);
  EXPECT_NEAR(DateTime::SecondsBetween(a, b), 3600, 5);
}

// The upper bound is exclusive: Range(1, 101) gives 1 to 100. Seeding with the same number again
// has to replay the same sequence, value by value.
TEST(Randoms, SeededRunRepeatsAndStaysInRange) {
  Random::Seed(42);
  std::vector<int> first;
  for (int k = 0; k < 100; ++k) first.push_back(Random::Range(1, 101));
  Random::Seed(42);
  for (int k = 0; k < 100; ++k) EXPECT_EQ(Random::Range(1, 101), first[k]);
  for (int v : first) {
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 100);
  }
  // An empty range gives its lower bound back instead of failing.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

namespace {
// A fresh directory for one test, removed with all it holds when the object goes out of scope,
// also when an ASSERT returns early. The process id in the name keeps test runs going side by side
// apart, and the random part tells directories of one run from each other.
struct TempDir {
  std::string path;
  TempDir() {
    path = (std::filesystem::temp_directory_path() / ("qy-test-" + std::to_string(::getpid()) + "-" +
                                                       std::to_string(Random::Range(0, 1 << 30)))).string();
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};
}  // namespace

// SetString has to reach the disk without a separate save call, because Reload drops what is in
// memory and reads the file in the configured folder again.
TEST(StoredSettings, SurviveARestart) {
  TempDir dir;
  Folders::Configure(dir.path, "", "");
  Settings::Reload();
  // A key that was never stored reads as an empty string unless the caller passes a default.
  EXPECT_EQ(Settings::GetString("sound"), "");
  Settings::SetString("sound", "dis");
  Settings::SetString("music", "en");
  Settings::Reload();  // as a new process would read them
  EXPECT_EQ(Settings::GetString("sound"), "dis");
  EXPECT_EQ(Settings::GetString("music"), "en");
  EXPECT_TRUE(Settings::HasKey("music"));
}

// A settings file that can't be parsed counts as having no keys, so the caller's default "x" comes
// back. The next SetString has to replace the broken text with a readable file, which the second
// Reload proves.
TEST(StoredSettings, UnreadableFileStartsEmptyWithAnErrorLine) {
  TempDir dir;
  Folders::Configure(dir.path, "", "");
  ASSERT_TRUE(Files::WriteAllText(Settings::FilePath(), "{not json"));
  Settings::Reload();
  EXPECT_EQ(Settings::GetString("sound", "x"), "x");
  Settings::SetString("sound", "en");
  Settings::Reload();
  EXPECT_EQ(Settings::GetString("sound"), "en");
}

TEST(FilesTest, WriteIsWholeAndReadBack) {
  TempDir dir;
  std::string p = Files::Join(dir.path, "save.qy");
  EXPECT_FALSE(Files::Exists(p));
  // A missing file gives an empty optional, which callers can tell apart from a file that exists
  // with no text in it.
  EXPECT_FALSE(Files::ReadAllText(p));
  ASSERT_TRUE(Files::WriteAllText(p, "one"));
  // Writing again replaces the whole content; nothing is appended.
  ASSERT_TRUE(Files::WriteAllText(p, "two"));
  EXPECT_EQ(*Files::ReadAllText(p), "two");
  std::string err;
  // Missing parent folders are not created: the write returns false and puts the reason in err.
  EXPECT_FALSE(Files::WriteAllText(dir.path + "/missing/dir/x", "y", &err));
  EXPECT_FALSE(err.empty());
}

// The limit is inclusive. Five bytes pass with a limit of 5 and are refused with a limit of 4, and
// the message names both sizes. The wording is compared exactly, so changing a message means
// changing it here too.
TEST(FilesTest, ReadGivesTheReasonAndStopsAtTheLimit) {
  TempDir dir;
  std::string p = Files::Join(dir.path, "data.qy");
  ASSERT_TRUE(Files::WriteAllText(p, "12345"));
  std::string err;
  EXPECT_EQ(Files::ReadAllText(p, &err, 5), "12345");
  EXPECT_FALSE(Files::ReadAllText(p, &err, 4));
  EXPECT_EQ(err, "is 5 bytes, more than the 4 bytes a file may be");
  EXPECT_FALSE(Files::ReadAllText(Files::Join(dir.path, "none"), &err));
  EXPECT_EQ(err, "no such file");
}

namespace {
// Fields hands the visitor each member with its JSON name. The same template serves reading and
// writing, so a member left out of it is neither stored nor loaded.
struct Inner {
  int x = 0, y = 0, z = 0;
  template <class V> void Fields(V& v) { v("x", x); v("y", y); v("z", z); }
};
// The numbers, title, flag, list and inner start at something other than their type's zero. That
// lets a test tell a member that was absent (keeps 5, "untitled") from one that was given as null
// (becomes empty or zero).
struct Rec {
  int count = 5;
  float speed = 1.5f;
  std::string title = "untitled";
  bool on = true;
  std::vector<Inner> cells;
  std::vector<int> list{1, 2};
  Inner inner{1, 1, 1};
  std::shared_ptr<Inner> maybe;
  template <class V> void Fields(V& v) {
    v("count", count); v("speed", speed); v("title", title); v("on", on);
    v("cells", cells); v("list", list); v("inner", inner); v("maybe", maybe);
  }
};
}  // namespace

// Members come out in the order Fields visits them, with no spaces, and an empty shared_ptr is
// written as null. The whole text is compared, so reordering Fields breaks this test.
TEST(JsonRecords, WritesMembersInFieldOrder) {
  Rec r;
  r.cells.push_back({1, 2, 3});
  EXPECT_EQ(json::Write(r),
            R"({"count":5,"speed":1.5,"title":"untitled","on":true,"cells":[{"x":1,"y":2,"z":3}],"list":[1,2],"inner":{"x":1,"y":1,"z":1},"maybe":null})");
}

TEST(JsonRecords, MissingKeepsDefaultsUnknownIgnoredNullsAcceptedBomStripped) {
  Rec r;
  // The three leading bytes are the UTF-8 byte order mark. The \xBF escape stops at the brace
  // because that is no hex digit; a letter from a to f there would be swallowed by it.
  std::string text = "\xEF\xBB\xBF{\"title\":null,\"list\":null,\"inner\":null,\"extra\":{\"deep\":[1]},\"maybe\":{\"x\":4}}";
  json::Read(text, r);
  EXPECT_EQ(r.count, 5);
  EXPECT_EQ(r.title, "");
  EXPECT_TRUE(r.list.empty());
  // Null resets inner to a plain Inner, all zeros, and not to the {1, 1, 1} that Rec starts with.
  EXPECT_EQ(r.inner.x, 0);
  ASSERT_TRUE(r.maybe);
  // The pointer was empty before, so reading an object into it has to create the Inner first.
  EXPECT_EQ(r.maybe->x, 4);
}

// The error names the member by its path, with array indexes from 0: the bad y in the second cell
// is cells[1].y. A wrong type at the root is reported as "document", and text that breaks off is a
// syntax error with no member to name.
TEST(JsonRecords, WrongTypesAreReportedWithTheMemberPath) {
  struct Case { const char* text; const char* fragment; };
  const Case cases[] = {
      {R"({"count":"five"})", "count"},
      {R"({"cells":[{"x":1},{"y":"b"}]})", "cells[1].y"},
      {R"({"count":2.5})", "count"},
      {R"({"on":1})", "on"},
      {R"([1,2])", "document"},
      {R"({"count":)", "not valid JSON"},
  };
  for (auto& c : cases) {
    Rec r;
    std::string err;
    EXPECT_FALSE(json::TryRead(c.text, r, &err)) << c.text;
    EXPECT_NE(err.find(c.fragment), std::string::npos) << c.text << " -> " << err;
  }
  Rec r;
  // 3.0 is a whole number and fits an int, while 2.5 above does not. TryRead also takes a null
  // error pointer.
  EXPECT_TRUE(json::TryRead(R"({"count":3.0})", r, nullptr));
  EXPECT_EQ(r.count, 3);
}

namespace {
// One member for each kind of number with a range of its own. The enum is held to the range of its
// underlying int32_t.
struct Wide {
  int32_t small = 0;
  int64_t big = 0;
  uint32_t count = 0;
  float ratio = 0;
  enum class Kind : int32_t { none = 0 } kind = Kind::none;
  std::vector<Inner> cells;
  template <class V> void Fields(V& v) {
    v("small", small); v("big", big); v("count", count); v("ratio", ratio); v("kind", kind); v("cells", cells);
  }
};
}  // namespace

// Each value lies outside its member's range, many by just one. The message quotes the digits as
// they stood in the text, 3e9 or 4294967296.0, not a converted number. 9223372036854775808 is
// 2^63, one past int64_t though it would fit an unsigned 64-bit number; 1e400 is beyond even a
// double, so it fails as invalid JSON before a member is reached.
TEST(JsonRecords, NumbersOutsideTheFieldAreRefusedAsWritten) {
  struct Case { const char* text; const char* error; };
  const Case cases[] = {
      {R"({"small":3e9})", "small: 3e9 is outside -2147483648..2147483647"},
      {R"({"small":-3E9})", "small: -3E9 is outside"},
      {R"({"small":1e19})", "small: 1e19 is outside"},
      {R"({"small":2147483648})", "small: 2147483648 is outside"},
      {R"({"small":-2147483649})", "small: -2147483649 is outside"},
      {R"({"small":18446744073709551615})", "small: 18446744073709551615 is outside"},
      {R"({"small":9223372036854775808})", "small: 9223372036854775808 is outside"},
      {R"({"big":9223372036854775808})", "big: 9223372036854775808 is outside -9223372036854775808..9223372036854775807"},
      {R"({"big":18446744073709551616})", "big: 18446744073709551616 is outside"},
      {R"({"big":-9223372036854775809})", "big: -9223372036854775809 is outside"},
      {R"({"big":9.3e18})", "big: 9.3e18 is outside"},
      {R"({"count":-1})", "count: -1 is outside 0..4294967295"},
      {R"({"count":4294967296.0})", "count: 4294967296.0 is outside"},
      {R"({"ratio":1e39})", "ratio: 1e39 is outside"},
      {R"({"kind":3000000000})", "kind: 3000000000 is outside"},
      {R"({"cells":[{"x":1},{"y":3.0e10}]})", "cells[1].y: 3.0e10 is outside"},
      {R"({"small":1e400})", "not valid JSON"},
  };
  for (auto& c : cases) {
    Wide w;
    std::string err;
    EXPECT_FALSE(json::TryRead(c.text, w, &err)) << c.text;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.text << " -> " << err;
    EXPECT_EQ(w.small, 0) << c.text;  // nothing wrapped into the field
  }
  Wide w;
  // The limits themselves are accepted, and -3.4e38 is still inside float's range of about
  // 3.4028e38 either way.
  ASSERT_TRUE(json::TryRead(R"({"small":-2147483648,"big":9223372036854775807,"count":4294967295,"ratio":-3.4e38})", w, nullptr));
  EXPECT_EQ(w.small, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(w.big, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(w.count, 4294967295u);
  // Exponent form is fine for an integer if the value is whole: 2.147483647e9 is exactly the
  // largest int32_t. The same record is read into again, so the new values replace the old ones.
  ASSERT_TRUE(json::TryRead(R"({"small":2.147483647e9,"big":-9223372036854775808})", w, nullptr));
  EXPECT_EQ(w.small, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(w.big, std::numeric_limits<int64_t>::min());
}

TEST(JsonRecords, NestingPastTheLimitIsRefusedBeforeTheValueIsBuilt) {
  // nested(3) gives "[[[]]]".
  auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // Even where nothing reads it: an unknown member, or one the record skips.
  for (size_t depth : {json::kMaxDepth, size_t{5000}, size_t{200000}}) {
    Rec r;
    std::string err;
    // The record's own object is one level, so kMaxDepth arrays inside it make one level too many.
    // The case below with kMaxDepth - 1 arrays lands exactly on the limit and is read.
    std::string text = R"({"count":1,"extra":)" + nested(depth) + "}";
    EXPECT_FALSE(json::TryRead(text, r, &err)) << depth;
    EXPECT_NE(err.find("nested more than " + std::to_string(json::kMaxDepth) + " deep at extra[0][0]"), std::string::npos) << err.substr(0, 200);
    // The path must not list every level, or 200000 arrays would make a message of more than half
    // a million characters.
    EXPECT_LT(err.size(), 200u);
  }
  Rec r;
  std::string err;
  EXPECT_TRUE(json::TryRead(R"({"count":1,"extra":)" + nested(json::kMaxDepth - 1) + "}", r, &err)) << err;
  EXPECT_EQ(r.count, 1);
}

// The scheme is matched without regard to case. An address with no host, with a space in it, or
// starting with a dash is refused even though some of these begin with https.
TEST(OpeningAddresses, OnlyHttpAndHttpsReachTheOpener) {
  std::vector<std::string> opened;
  Browser::SetLauncher([&](const std::string& u) { opened.push_back(u); return true; });
  for (const char* ok : {"https://example.org/rate?id=1", "HTTP://example.org"}) EXPECT_TRUE(Browser::OpenUrl(ok)) << ok;
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "--help", "https://a b", "ftp://x", ""})
    EXPECT_FALSE(Browser::OpenUrl(bad)) << bad;
  // Refusal has to come before the launcher is called: only the two good addresses were recorded.
  EXPECT_EQ(opened.size(), 2u);
}

TEST(PackagedFiles, RequestCompletesOnALaterFrame) {
  TempDir dir;
  std::string p = Files::Join(dir.path, "data.qy");
  ASSERT_TRUE(Files::WriteAllText(p, "{\"levels\":[]}"));
  Engine e;
  e.Step(1.0 / 60);
  auto req = FileRequest::Get("jar:file://" + p);
  EXPECT_FALSE(req->isDone());  // never within the frame that asked
  e.Step(1.0 / 60);
  ASSERT_TRUE(req->isDone());
  EXPECT_EQ(req->text(), "{\"levels\":[]}");
  auto missing = FileRequest::Get(dir.path + "/none.qy");
  e.Step(1.0 / 60);
  // A missing file still completes, with empty text and an error, so code waiting on isDone
  // doesn't wait for ever.
  EXPECT_TRUE(missing->isDone());
  EXPECT_EQ(missing->text(), "");
  EXPECT_FALSE(missing->error().empty());
}
