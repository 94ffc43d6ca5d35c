/*
 * Turns text into a number within a range in two steps: a hand-written grammar check, then
 * std::from_chars for the value. WholeIn, UnsignedIn and DecimalIn share that path and fail
 * through one of two throws: NotA for text of the wrong form, Outside for a number of the right
 * form that the range or the type can't hold. Because the grammar runs first, from_chars sees no
 * text it would read only in part.
 */
#include "platform/parse.hpp"

#include <charconv>
#include <cstdio>

namespace qy::parse {
namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Length of the run of digits from pos.
size_t Digits(std::string_view t, size_t pos) {
  size_t n = 0;
  while (pos + n < t.size() && Digit(t[pos + n])) ++n;
  return n;
}

bool IsWhole(std::string_view t) {
  size_t p = !t.empty() && t[0] == '-' ? 1 : 0;
  size_t n = Digits(t, p);
  return n > 0 && p + n == t.size();
}

// Digits may be missing on one side of the point but not on both: "5." and ".5" pass, "." and "-"
// don't.
bool IsDecimal(std::string_view t) {
  size_t p = !t.empty() && t[0] == '-' ? 1 : 0;
  size_t whole = Digits(t, p);
  p += whole;
  size_t frac = 0;
  if (p < t.size() && t[p] == '.') {
    frac = Digits(t, p + 1);
    p += 1 + frac;
  }
  if (whole + frac == 0) return false;
  if (p < t.size() && (t[p] == 'e' || t[p] == 'E')) {
    ++p;
    if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
    size_t e = Digits(t, p);
    // An exponent mark needs at least one digit after it, so "2e" and "2e+" are refused.
    if (e == 0) return false;
    p += e;
  }
  return p == t.size();
}

std::string Text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

[[noreturn]] void NotA(std::string_view text, std::string_view what, const char* kind) {
  throw NumberError(std::string(what) + ": " + Quote(text) + " is not " + kind);
}

// The text has passed the grammar by now, so it is shown bare unless it is long: "step: 300 is
// outside 1..100".
[[noreturn]] void Outside(std::string_view text, std::string_view what, const std::string& min, const std::string& max) {
  std::string shown = text.size() > 40 ? Quote(text) : std::string(text);
  throw NumberError(std::string(what) + ": " + shown + " is outside " + min + ".." + max);
}

// The magnitude of a whole number's digits; false when it passes 2^64 - 1.
bool Magnitude(std::string_view digits, uint64_t& out) {
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  return ec == std::errc() && p == digits.data() + digits.size();
}

}  // namespace

std::string Quote(std::string_view text, size_t keep) {
  if (text.size() <= keep) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, keep)) + "...\" (" + std::to_string(text.size()) + " characters)";
}

int64_t WholeIn(std::string_view text, std::string_view what, int64_t min, int64_t max) {
  if (!IsWhole(text)) NotA(text, what, "a whole number");
  const bool negative = text[0] == '-';
  uint64_t m = 0;
  bool fits = Magnitude(negative ? text.substr(1) : text, m);
  // The most negative int64 has a magnitude one above the largest.
  const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1 : uint64_t(std::numeric_limits<int64_t>::max());
  if (fits && m <= limit) {
    // The magnitude 2^63 is mapped to the minimum directly, because negating it as an int64 would
    // overflow.
    int64_t v = negative ? (m == limit ? std::numeric_limits<int64_t>::min() : -int64_t(m)) : int64_t(m);
    if (v >= min && v <= max) return v;
  }
  Outside(text, what, std::to_string(min), std::to_string(max));
}

uint64_t UnsignedIn(std::string_view text, std::string_view what, uint64_t min, uint64_t max) {
  if (!IsWhole(text)) NotA(text, what, "a whole number");
  uint64_t m = 0;
  // A '-' skips this line, so "-5" ends in the range message rather than wrapping to a huge value.
  if (text[0] != '-' && Magnitude(text, m) && m >= min && m <= max) return m;
  // "-0" is zero, like the signed reading.
  if (text[0] == '-' && Magnitude(text.substr(1), m) && m == 0 && min == 0) return 0;
  Outside(text, what, std::to_string(min), std::to_string(max));
}

double DecimalIn(std::string_view text, std::string_view what, double min, double max) {
  if (!IsDecimal(text)) NotA(text, what, "a number");
  double v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // "1e999" has the right form but overflows a double; from_chars reports that in ec, and it is
  // refused as outside the range.
  if (ec == std::errc() && p == text.data() + text.size() && v >= min && v <= max) return v;
  Outside(text, what, Text(min), Text(max));
}

}  // namespace qy::parse
