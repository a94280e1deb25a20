/*
 * Brings a written date and time to the extended layout and splits off its zone. ReadDateLayout
 * splits the value at the first 'T', 't' or blank, lets SplitZone cut a trailing Z or numeric
 * offset off the time, and rewrites basic or slashed dates and basic times when asked. The fields
 * themselves are not range-checked here. LocalToUtc then uses a stored offset to shift a local
 * time, carrying whole days through the MJD conversion.
 */
#include "Tolmerand/input/DateLayout.h"

#include <cstddef>

#include "gdata/detail/EpochArithmetic.h"

namespace tolmerand {

namespace {

constexpr std::int32_t kMinutesPerDay = 24 * 60;

bool AllDigits(std::string_view s) {
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

std::int32_t TwoDigits(std::string_view s, std::size_t at) {
  return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

// The offset of a zone "+HH:MM", "+HHMM", "-HH:MM" or "-HHMM", in minutes
// east of UTC; false when it is none of these.
bool ReadOffset(std::string_view zone, std::int32_t& minutes) {
  std::string_view hhmm = zone.substr(1);
  std::string digits(hhmm);
  // "05:30" loses its colon to give "0530", while "5:30" stays four characters with a colon and
  // fails the digit check.
  if (hhmm.size() == 5 && hhmm[2] == ':') digits.erase(2, 1);
  if (digits.size() != 4 || !AllDigits(digits)) return false;
  const std::int32_t h = TwoDigits(digits, 0);
  const std::int32_t m = TwoDigits(digits, 2);
  if (h > 23 || m > 59) return false;
  minutes = (zone[0] == '-' ? -1 : 1) * (h * 60 + m);
  return true;
}

// The zone at the end of a time of day, split off `time`.
bool SplitZone(std::string_view& time, DateLayout& out, std::string& why) {
  // The date is already split off, so any '+' or '-' left here starts the zone.
  const std::size_t sign = time.find_last_of("+-");
  const bool utc = !time.empty() && (time.back() == 'Z' || time.back() == 'z');
  if (utc && sign == std::string_view::npos) {
    time.remove_suffix(1);
    out.zoned = true;
    return true;
  }
  if (sign == std::string_view::npos) return true;
  const std::string_view zone = time.substr(sign);
  // A Z after an offset, as in "12:00+01:00Z", comes here with `utc` set and is refused.
  if (utc || !ReadOffset(zone, out.offset_minutes)) {
    why = "zone '" + std::string(zone) + "' not Z, +HH:MM or +HHMM";
    return false;
  }
  time = time.substr(0, sign);
  out.zoned = true;
  return true;
}

// YYYYMMDD and YYYY/MM/DD as YYYY-MM-DD; any other date unchanged.
std::string ExtendedDate(std::string_view date) {
  std::string d(date);
  // Inserting at 6 before 4 keeps the first index valid: "20180615" becomes "201806-15", then
  // "2018-06-15".
  if (d.size() == 8 && AllDigits(d)) {
    d.insert(6, 1, '-');
    d.insert(4, 1, '-');
  } else if (d.size() == 10 && d[4] == '/' && d[7] == '/') {
    d[4] = '-';
    d[7] = '-';
  }
  return d;
}

// HHMM[SS][.fff] as HH:MM[:SS][.fff]; any other time unchanged.
std::string ExtendedTime(std::string_view time) {
  const std::size_t point = time.find('.');
  const std::string_view whole = time.substr(0, point);
  // "1345" becomes "13:45" and "134530.5" becomes "13:45:30.5"; any other length passes unchanged.
  if (!AllDigits(whole) || (whole.size() != 4 && whole.size() != 6)) return std::string(time);
  std::string t(whole.substr(0, 2));
  for (std::size_t i = 2; i < whole.size(); i += 2) (t += ':') += whole.substr(i, 2);
  if (point != std::string_view::npos) t += time.substr(point);
  return t;
}

}  // namespace

bool ReadDateLayout(std::string_view value, bool calendar_date, DateLayout& out, std::string& why) {
  out = DateLayout{};
  const std::size_t separator = value.find_first_of("Tt ");
  std::string_view date = value.substr(0, separator);
  if (separator == std::string_view::npos) {
    // Without a time, a trailing Z or any '+' marks a zone, which is refused.
    if (!date.empty() &&
        (date.back() == 'Z' || date.back() == 'z' || date.find('+') != std::string_view::npos)) {
      why = "a zone needs a time of day";
      return false;
    }
    out.text = calendar_date ? ExtendedDate(date) : std::string(date);
    return true;
  }
  std::string_view time = value.substr(separator + 1);
  if (!SplitZone(time, out, why)) return false;
  if (out.zoned && time.empty()) {
    why = "a zone needs a time of day";
    return false;
  }
  // A lower 't' is written as 'T'; a blank is kept as the separator.
  const char t = value[separator] == 't' ? 'T' : value[separator];
  out.text = (calendar_date ? ExtendedDate(date) : std::string(date)) + t + ExtendedTime(time);
  return true;
}

CivilTime LocalToUtc(const CivilTime& local, std::int32_t offset_minutes) {
  const std::int32_t minutes =
      static_cast<std::int32_t>(local.hour * 60 + local.minute) - offset_minutes;
  // FloorDiv rounds down, so local 01:15 at +120 gives 75-120 = -45 minutes, days -1 and of_day
  // 1395, which is 23:15 the day before.
  const auto days = static_cast<std::int32_t>(detail::FloorDiv(minutes, kMinutesPerDay));
  const auto of_day = static_cast<std::uint32_t>(minutes - days * kMinutesPerDay);  // [0, 1439]
  const CivilDate d = mjd2civil(civil2mjd(local.year, local.month, local.day) + days);
  return {d.year, d.month, d.day, of_day / 60, of_day % 60, local.nanos};
}

}  // namespace tolmerand
