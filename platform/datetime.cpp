/*
 * Provides a shiftable wall clock and converts date-times to and from ISO text. Clock keeps one
 * offset in seconds, bounded by OffsetRange, which DateTime::Now adds to the system time. A
 * DateTime holds UTC ticks of 100 ns counted from 1970 and a local offset in minutes; ToIso and
 * ParseIso apply that offset in opposite directions and rely on the two civil-date helpers.
 */
#include "platform/datetime.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace qy {
namespace {

double gOffset = 0;

// Days from 1970-01-01 for a civil date (proleptic Gregorian), after H. Hinnant.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day falls at the year's end; January and February
  // belong to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // Day of the March-based year: 1 March gives 0 and 1 April gives (153 * 1 + 2) / 5 = 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  // Lowering a negative count first makes the truncating division round down, so `doe` stays
  // within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  y += m <= 2;
}

// Rounds towards minus infinity where plain division truncates: -1 over 86400 gives -1, not 0, so
// the remainders its callers derive are never negative.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

Clock::Range Clock::OffsetRange() {
  using namespace std::chrono;
  const double now = duration<double>(system_clock::now().time_since_epoch()).count();
  // The limits are the starts of 2 January of year 1 and 31 December 9999, so a local offset of
  // some hours doesn't leave those years.
  const double first = double(DaysFromCivil(1, 1, 2)) * 86400, last = double(DaysFromCivil(9999, 12, 31)) * 86400;
  return {first - now, last - now};
}

bool Clock::SetOffset(double s) {
  const Range r = OffsetRange();
  // Written as a negation so that NaN is refused too.
  if (!(s >= r.min && s <= r.max)) return false;
  gOffset = s;
  return true;
}

bool Clock::MoveBy(double s) { return SetOffset(gOffset + s); }
double Clock::offset() { return gOffset; }

DateTime DateTime::Now() {
  using namespace std::chrono;
  auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  int64_t ticks = ns / 100 + int64_t(gOffset * kTicksPerSecond);
  std::time_t secs = std::time_t(FloorDiv(ticks, kTicksPerSecond));
  std::tm local{};
  // The shifted instant is looked up, so summer time follows the shifted date.
  localtime_r(&secs, &local);
  return {ticks, int(local.tm_gmtoff / 60)};
}

std::string DateTime::ToIso() const {
  int64_t local = utcTicks + int64_t(offsetMinutes) * 60 * kTicksPerSecond;
  int64_t secs = FloorDiv(local, kTicksPerSecond);
  int64_t frac = local - secs * kTicksPerSecond;
  int64_t days = FloorDiv(secs, 86400);
  int64_t sod = secs - days * 86400;
  int64_t y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02d", (long long)y, m, d, int(sod / 3600),
                        int(sod / 60 % 60), int(sod % 60));
  std::string out(buf, size_t(n));
  if (frac) {
    char f[9];
    std::snprintf(f, sizeof f, "%07lld", (long long)frac);
    std::string fs(f);
    while (!fs.empty() && fs.back() == '0') fs.pop_back();
    out += "." + fs;
  }
  int off = offsetMinutes;
  char sign = off < 0 ? '-' : '+';
  // The sign is split off first; -90 minutes then prints as -01:30.
  if (off < 0) off = -off;
  std::snprintf(buf, sizeof buf, "%c%02d:%02d", sign, off / 60, off % 60);
  return out + buf;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view t) {
  auto num = [&](size_t pos, size_t len, int& out) {
    if (pos + len > t.size()) return false;
    out = 0;
    for (size_t k = pos; k < pos + len; ++k) {
      if (t[k] < '0' || t[k] > '9') return false;
      out = out * 10 + (t[k] - '0');
    }
    return true;
  };
  int Y, M, D, h, mi, s;
  // The length test comes before the direct indexing, which reaches up to position 16.
  if (!num(0, 4, Y) || t.size() < 19 || t[4] != '-' || !num(5, 2, M) || t[7] != '-' || !num(8, 2, D) || t[10] != 'T' ||
      !num(11, 2, h) || t[13] != ':' || !num(14, 2, mi) || t[16] != ':' || !num(17, 2, s))
    return std::nullopt;
  if (M < 1 || M > 12 || D < 1 || D > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
  size_t p = 19;
  int64_t frac = 0;
  if (p < t.size() && t[p] == '.') {
    ++p;
    int digits = 0;
    while (p < t.size() && t[p] >= '0' && t[p] <= '9') {
      // Digits past the seventh are read but dropped, as a tick is the smallest unit.
      if (digits < 7) { frac = frac * 10 + (t[p] - '0'); ++digits; }
      ++p;
    }
    if (digits == 0) return std::nullopt;
    // Pads to seven places: .25 becomes 2500000 ticks.
    for (int k = digits; k < 7; ++k) frac *= 10;
  }
  int offset = 0;
  if (p < t.size() && t[p] == 'Z') {
    ++p;
  } else if (p < t.size() && (t[p] == '+' || t[p] == '-')) {
    int oh, om;
    if (!num(p + 1, 2, oh) || p + 3 >= t.size() || t[p + 3] != ':' || !num(p + 4, 2, om)) return std::nullopt;
    offset = (oh * 60 + om) * (t[p] == '-' ? -1 : 1);
    p += 6;
  } else {
    // No offset written: the time is local to this machine now.
    offset = Now().offsetMinutes;
  }
  if (p != t.size()) return std::nullopt;
  int64_t local = (DaysFromCivil(Y, unsigned(M), unsigned(D)) * 86400 + h * 3600 + mi * 60 + s) * kTicksPerSecond + frac;
  // 12:00 at +02:00 is stored as 10:00 UTC with offset 120.
  return DateTime{local - int64_t(offset) * 60 * kTicksPerSecond, offset};
}

}  // namespace qy
