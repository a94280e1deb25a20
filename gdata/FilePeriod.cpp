/*
 * Finds the start of the file period that holds a calendar time and writes it into the epoch
 * fields of file names; both name writers go through `civil2periodStart`, so they name the same
 * period.
 */
#include "gdata/FilePeriod.h"

#include "gdata/detail/DigitPairs.h"

namespace tolmerand {

CivilTime civil2periodStart(const CivilTime& c, FilePeriod p) noexcept {
  const std::uint32_t length = FilePeriodMinutes(p);
  // The minute of day is cut down to a multiple of the period length: 13:45 is minute 825, giving
  // 825 for a quarter hour and 780 (13:00) for an hour.
  const std::uint32_t minute_of_day = (c.hour * 60 + c.minute) / length * length;  // [0, 1440)
  return {c.year, c.month, c.day, minute_of_day / 60, minute_of_day % 60, 0};
}

std::array<char, 12> civil2rinexPeriodStart(const CivilTime& c, FilePeriod p) noexcept {
  return civil2rinexLongStart(civil2periodStart(c, p));
}

std::array<char, 10> civil2rinex2Period(const CivilTime& c, FilePeriod p) noexcept {
  const CivilTime start = civil2periodStart(c, p);
  std::array<char, 10> s{};
  detail::WriteDigits(s.data(), DayOfYear({start.year, start.month, start.day}), 3);
  std::size_t n = 3;
  // A daily file takes session '0' in place of an hour letter.
  if (p == FilePeriod::kDay) {
    s[n++] = '0';
  } else {
    s[n++] = HourLetter(start.hour);
    if (p == FilePeriod::kQuarterHour) {
      detail::WriteDigits(s.data() + n, start.minute, 2);
      n += 2;
    }
  }
  s[n++] = '.';
  detail::WriteDigits(s.data() + n, static_cast<std::uint32_t>(start.year % 100), 2);
  return s;
}

}  // namespace tolmerand
