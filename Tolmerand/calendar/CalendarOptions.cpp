/*
 * Applies the --calendar options through the rows of kCalendarOptions. AddCalendarOption looks a
 * name up in the table and checks that a value is given just when the row lists values. It rejects
 * a repeat through one bit of `given` per row index, then calls the row's setter, which checks the
 * value and writes its field. CheckCalendarOptions runs after all options are added, since
 * --months can only be judged against the --calendar value.
 */
#include "Tolmerand/calendar/CalendarOptions.h"

#include "Tolmerand/Process.h"

namespace tolmerand {

namespace calendar_option {

CalendarApplied SetHtml(CalendarOptions& o, const char*) {
  // A second --html never reaches here because AddCalendarOption rejects it by its bit, so only an
  // earlier --svg is a conflict.
  if (o.output == CalendarOutput::kSvg) return "--html and --svg exclude each other";
  o.output = CalendarOutput::kHtml;
  return std::nullopt;
}

CalendarApplied SetSvg(CalendarOptions& o, const char*) {
  if (o.output == CalendarOutput::kHtml) return "--html and --svg exclude each other";
  o.output = CalendarOutput::kSvg;
  return std::nullopt;
}

CalendarApplied SetMonths(CalendarOptions& o, const char* value) {
  const std::string_view v = value;
  // Only the exact texts "1" and "3" pass, so the first character alone gives the number: '3' -
  // '0' is 3.
  if (v != "1" && v != "3") return "--months takes 1 or 3, not '" + Printable(v) + "'";
  o.months = v[0] - '0';
  return std::nullopt;
}

CalendarApplied SetMjd(CalendarOptions& o, const char*) {
  o.mjd = true;
  return std::nullopt;
}

CalendarApplied SetWeekOf(CalendarOptions& o, const char* value) {
  const std::optional<WeekNumbering> n = WeekNumberingFromKey(value);
  if (!n) return "--week-of takes " + WeekNumberingKeys() + ", not '" + Printable(value) + "'";
  o.numbering = *n;
  return std::nullopt;
}

CalendarApplied SetToday(CalendarOptions& o, const char* value) {
  o.today = value;  // read by the run: a date that is wrong is bad data, status 1
  return std::nullopt;
}

}  // namespace calendar_option

namespace {

const CalendarOptionRow* FindOption(std::string_view name) {
  for (const CalendarOptionRow& row : kCalendarOptions)
    if (row.name == name) return &row;
  return nullptr;
}

}  // namespace

bool CalendarOptionTakesValue(std::string_view name) {
  const CalendarOptionRow* row = FindOption(name);
  return row != nullptr && !row->values.empty();
}

std::optional<std::string> AddCalendarOption(CalendarOptions& options, std::string_view name,
                                             const char* value) {
  const CalendarOptionRow* row = FindOption(name);
  const std::string shown = "--" + Printable(name);
  if (row == nullptr) return "unknown option '" + shown + "'";
  if (!row->values.empty() && value == nullptr)
    return "missing value: " + shown + " takes " + std::string(row->values);
  if (row->values.empty() && value != nullptr)
    return "option '" + shown + "=" + Printable(value) + "' takes no value";
  // The row's index in the table picks the bit: --months, the third row, gets 1u << 2, which is 4.
  // The header's static_assert keeps every index within the bits of `given`.
  const unsigned bit = 1u << (row - kCalendarOptions.data());
  if ((options.given & bit) != 0) return shown + " given twice";
  options.given |= bit;
  return row->apply(options, value);
}

std::optional<std::string> CheckCalendarOptions(const CalendarOptions& options,
                                                const char* calendar_value) {
  // A --calendar value without '-' is a bare year such as "2019", while "2019-04" names a month. A
  // null value, a bare --calendar, passes.
  if (options.months != 1 && calendar_value != nullptr &&
      std::string_view(calendar_value).find('-') == std::string_view::npos)
    return "--months " + std::to_string(options.months) +
           " takes a month, --calendar YYYY-MM (or --calendar alone), not a year";
  return std::nullopt;
}

}  // namespace tolmerand
