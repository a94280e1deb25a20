#include "gdata/LeapSecondList.h"

#include <istream>
#include <string>

#include "gdata/TimeConverse.h"

namespace tolmerand {

bool LeapSecondList::Append(LeapSecondEntry e) noexcept {
  if (size_ == kCapacity) return false;
  if (size_ > 0 && e.mjd <= entries_[size_ - 1].mjd) return false;
  entries_[size_++] = e;
  return true;
}

std::int32_t LeapSecondList::TaiMinusUtc(std::int32_t mjd) const noexcept {
  if (size_ == 0) return 0;
  std::size_t lo = 0;  // the last entry at or before `mjd`, by bisection
  std::size_t hi = size_;
  while (hi - lo > 1) {
    const std::size_t mid = lo + (hi - lo) / 2;  // [lo + 1, hi - 1]
    if (entries_[mid].mjd <= mjd)
      lo = mid;
    else
      hi = mid;
  }
  return entries_[lo].tai_minus_utc;
}

namespace {

constexpr std::int32_t kMjd1972 = 41317;  // first day of UTC with whole leap seconds

// Appends the change days of `LeapSecond` in (lo, hi] to `list`, by
// bisection: LeapSecond is a step function of the day that never decreases,
// so equal values at both ends of an interval mean no change inside it.
void AddChanges(LeapSecondList& list, std::int32_t lo, std::int32_t lo_value, std::int32_t hi,
                std::int32_t hi_value) {
  if (lo_value == hi_value) return;
  if (hi - lo == 1) {
    list.Append({hi, hi_value + LeapSecondList::kTaiMinusGps});
    return;
  }
  const std::int32_t mid = lo + (hi - lo) / 2;
  const std::int32_t mid_value = LeapSecond(mjd(static_cast<std::uint32_t>(mid), 0));
  AddChanges(list, lo, lo_value, mid, mid_value);
  AddChanges(list, mid, mid_value, hi, hi_value);
}

LeapSecondList MakeBuiltIn() {
  LeapSecondList list;
  constexpr std::int32_t kLastDay = 124592;  // 2199-12-31
  const std::int32_t first = LeapSecond(mjd(kMjd1972, 0));
  list.Append({kMjd1972, first + LeapSecondList::kTaiMinusGps});
  AddChanges(list, kMjd1972, first, kLastDay, LeapSecond(mjd(kLastDay, 0)));
  list.SetExpiry(LeapSecondList::kBuiltInExpiry);
  return list;
}

// ---- Reader ------------------------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

// A decimal integer without sign, at most 18 digits; advances `p`.
bool ReadUnsigned(const char*& p, std::int64_t& value) {
  const char* const start = p;
  value = 0;
  while (*p >= '0' && *p <= '9') {
    if (p - start == 18) return false;
    value = value * 10 + (*p - '0');
    ++p;
  }
  return p != start;
}

// A day boundary as NTP seconds to an MJD; false when not at 00:00 or
// outside int32 days.
bool NtpDay(std::int64_t ntp, std::int32_t& day) {
  if (ntp % 86400 != 0) return false;
  const std::int64_t d = ntp / 86400 + kMjdNtpEpoch;  // [15020, 1.2e13]
  if (d > 10000000) return false;
  day = static_cast<std::int32_t>(d);
  return true;
}

bool Fail(LeapSecondListError& error, std::size_t line, const char* what, LeapSecondList& list) {
  error.line = line;
  error.what = what;
  list = LeapSecondList();
  return false;
}

}  // namespace

const LeapSecondList& LeapSecondList::BuiltIn() noexcept {
  static const LeapSecondList list = MakeBuiltIn();
  return list;
}

bool ReadLeapSecondList(std::istream& in, LeapSecondList& list, LeapSecondListError& error) {
  list = LeapSecondList();
  char line[256];
  std::size_t number = 0;
  bool have_expiry = false;
  std::int32_t expiry = 0;
  for (;;) {
    in.getline(line, sizeof line);
    const std::streamsize count = in.gcount();  // characters taken, line end included
    if (in.bad()) return Fail(error, number + 1, "read error", list);
    if (in.fail()) {
      if (count == 0 && in.eof()) break;  // the end of the input
      return Fail(error, number + 1, "line longer than 255 characters", list);
    }
    ++number;
    const std::streamsize length = in.eof() ? count : count - 1;
    if (static_cast<std::streamsize>(std::char_traits<char>::length(line)) != length)
      return Fail(error, number, "a NUL byte in the line", list);
    const char* p = SkipBlanks(line);
    if (*p == '#') {
      if (p[1] != '@') continue;  // a comment, the update time or the hash
      p = SkipBlanks(p + 2);
      std::int64_t ntp = 0;
      if (!ReadUnsigned(p, ntp) || *SkipBlanks(p) != '\0')
        return Fail(error, number, "the expiry line (#@) does not hold one NTP time", list);
      if (have_expiry) return Fail(error, number, "a second expiry line (#@)", list);
      // The expiry is given at 00:00 of its day; a time within a day expires at its end.
      const std::int64_t day_start = ntp - ntp % 86400;
      if (!NtpDay(day_start, expiry))
        return Fail(error, number, "the expiry (#@) lies outside the calendar", list);
      if (ntp != day_start) ++expiry;
      have_expiry = true;
    } else if (*p != '\0') {
      std::int64_t ntp = 0;
      std::int64_t offset = 0;
      if (!ReadUnsigned(p, ntp) || !IsBlank(*p))
        return Fail(error, number, "a data line does not start with an NTP time", list);
      p = SkipBlanks(p);
      if (!ReadUnsigned(p, offset) || (*p != '\0' && !IsBlank(*p) && *p != '#'))
        return Fail(error, number, "a data line does not hold TAI - UTC in whole seconds", list);
      p = SkipBlanks(p);
      if (*p != '\0' && *p != '#')
        return Fail(error, number, "a data line has more than two numbers", list);
      std::int32_t day = 0;
      if (!NtpDay(ntp, day))
        return Fail(error, number, "the NTP time is not the start of a day", list);
      if (day < kMjd1972)
        return Fail(error, number, "a date before 1972-01-01, where whole leap seconds begin",
                    list);
      if (offset > 1000) return Fail(error, number, "TAI - UTC above 1000 s", list);
      const auto tai_utc = static_cast<std::int32_t>(offset);
      if (!list.empty()) {
        const LeapSecondEntry& last = list[list.size() - 1];
        if (day <= last.mjd) return Fail(error, number, "the dates do not increase", list);
        if (tai_utc != last.tai_minus_utc + 1 && tai_utc != last.tai_minus_utc - 1)
          return Fail(error, number, "TAI - UTC does not change by one second", list);
      }
      if (!list.Append({day, tai_utc})) return Fail(error, number, "more than 64 data lines", list);
    }
    if (in.eof()) break;
  }
  if (list.empty()) return Fail(error, 0, "no data lines", list);
  if (!have_expiry) return Fail(error, 0, "no expiry line (#@)", list);
  list.SetExpiry(expiry);
  return true;
}

}  // namespace tolmerand
