#include "Tolmerand/calendar/CalendarCommand.h"

#include <unistd.h>

#include <array>
#include <ostream>
#include <vector>

#include "Tolmerand/calendar/Calendar.h"
#include "Tolmerand/calendar/CalendarHtml.h"
#include "Tolmerand/calendar/CalendarSvg.h"
#include "Tolmerand/Process.h"

namespace tolmerand {
namespace {

using Applied = std::optional<std::string>;

Applied SetHtml(CalendarOptions& o, const char*) {
  if (o.output == CalendarOutput::kSvg) return "--html and --svg exclude each other";
  o.output = CalendarOutput::kHtml;
  return std::nullopt;
}

Applied SetSvg(CalendarOptions& o, const char*) {
  if (o.output == CalendarOutput::kHtml) return "--html and --svg exclude each other";
  o.output = CalendarOutput::kSvg;
  return std::nullopt;
}

Applied SetMonths(CalendarOptions& o, const char* value) {
  const std::string_view v = value;
  if (v != "1" && v != "3") return "--months takes 1 or 3, not '" + Printable(v) + "'";
  o.months = v[0] - '0';
  return std::nullopt;
}

Applied SetMjd(CalendarOptions& o, const char*) {
  o.mjd = true;
  return std::nullopt;
}

Applied SetWeekOf(CalendarOptions& o, const char* value) {
  const std::optional<WeekNumbering> n = WeekNumberingFromKey(value);
  if (!n) return "--week-of takes " + WeekNumberingKeys() + ", not '" + Printable(value) + "'";
  o.numbering = *n;
  return std::nullopt;
}

Applied SetToday(CalendarOptions& o, const char* value) {
  o.today = value;  // read by the run: a date that is wrong is bad data, status 1
  return std::nullopt;
}

// The options: name, the values it takes (null: none), what it sets.
struct OptionRow {
  std::string_view name;
  std::string (*values)();
  Applied (*apply)(CalendarOptions&, const char* value);
};

constexpr std::array<OptionRow, 6> kOptions = {{
    {"html", nullptr, SetHtml},
    {"svg", nullptr, SetSvg},
    {"months", [] { return std::string("1|3"); }, SetMonths},
    {"mjd", nullptr, SetMjd},
    {"week-of", WeekNumberingKeys, SetWeekOf},
    {"today", [] { return std::string("none|YYYY-MM-DD"); }, SetToday},
}};

const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptions)
    if (row.name == name) return &row;
  return nullptr;
}
static_assert(kOptions.size() <= 8 * sizeof(CalendarOptions::given));

// --today: "none" (nothing, no error) or a date of the calendar's years.
std::optional<CalendarDate> ParseToday(std::string_view text, std::string& error) {
  if (text == "none") return std::nullopt;
  std::optional<CalendarDate> date = ParseCalendarDate(text, error);
  if (!date) {
    std::string reason = std::move(error);
    error = "--today ";
    error += Printable(text);
    error += ": ";
    error += reason;
    if (reason.rfind("not a date", 0) == 0) error += " (or none)";
  }
  return date;
}

// The month `offset` months from `m`.
CalendarMonth MonthAfter(CalendarMonth m, int offset) {
  const int index = m.year * 12 + (m.month - 1) + offset;
  return {index / 12, index % 12 + 1};
}

}  // namespace

bool CalendarOptionTakesValue(std::string_view name) {
  const OptionRow* row = FindOption(name);
  return row != nullptr && row->values != nullptr;
}

std::optional<std::string> AddCalendarOption(CalendarOptions& options, std::string_view name,
                                             const char* value) {
  const OptionRow* row = FindOption(name);
  const std::string shown = "--" + Printable(name);
  if (row == nullptr) return "unknown option '" + shown + "'";
  if (row->values != nullptr && value == nullptr)
    return "missing value: " + shown + " takes " + row->values();
  if (row->values == nullptr && value != nullptr)
    return "option '" + shown + "=" + Printable(value) + "' takes no value";
  const unsigned bit = 1u << (row - kOptions.data());
  if ((options.given & bit) != 0) return shown + " given twice";
  options.given |= bit;
  return row->apply(options, value);
}

std::optional<std::string> CheckCalendarOptions(const CalendarOptions& options,
                                                const char* calendar_value) {
  if (options.months != 1 && calendar_value != nullptr &&
      std::string_view(calendar_value).find('-') == std::string_view::npos)
    return "--months " + std::to_string(options.months) +
           " takes a month, --calendar YYYY-MM (or --calendar alone), not a year";
  return std::nullopt;
}

int RunCalendar(const char* argument, const CalendarOptions& options, const LeapSecondList& leaps,
                std::ostream& out, std::ostream& err) {
  std::string error;
  std::optional<CalendarDate> today = TodayUtc();
  if (options.today != nullptr) {
    today = ParseToday(options.today, error);
    if (!error.empty()) {
      err << "tolmerand: " << error << '\n';
      return 1;
    }
  }
  const CalendarDate base = today ? *today : TodayUtc();
  CalendarRequest request{base.year, base.month};
  if (argument != nullptr) {
    const std::optional<CalendarRequest> parsed = ParseCalendarRequest(argument, error);
    if (!parsed) {
      err << "tolmerand: " << error << '\n';
      return 1;
    }
    request = *parsed;
  } else if (!CalendarYearValid(base.year)) {
    err << "tolmerand: today's year " << base.year << " is outside " << CalendarYearsText() << '\n';
    return 1;
  }

  std::vector<CalendarMonth> months;
  if (request.month == 0) {
    for (int m = 1; m <= 12; ++m) months.push_back({request.year, m});
  } else {
    const int around = options.months / 2;  // 0 or 1
    for (int k = -around; k <= around; ++k) {
      const CalendarMonth m = MonthAfter({request.year, request.month}, k);
      if (!CalendarYearValid(m.year)) {
        err << "tolmerand: --months " << options.months << ": " << MonthTitle(m) << " is outside "
            << CalendarYearsText() << '\n';
        return 1;
      }
      months.push_back(m);
    }
  }

  if (options.output == CalendarOutput::kText) {
    CalendarStyle style;
    style.today = today;
    style.colour = CalendarColour(STDOUT_FILENO);
    style.width = CalendarWidth(STDOUT_FILENO);
    style.mjd = options.mjd;
    style.numbering = options.numbering;
    WriteCalendarMonths(out, months, style);
    return 0;
  }
  const CalendarPage page = MakeCalendarPage(months, options.numbering, today, leaps);
  if (options.output == CalendarOutput::kHtml)
    WriteCalendarHtml(out, page);
  else
    WriteCalendarSvg(out, page);
  return 0;
}

}  // namespace tolmerand
