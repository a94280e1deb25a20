#include "Tolmerand/cli/Help.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "Tolmerand/cli/Options.h"
#include "Tolmerand/input/EpochInput.h"
#include "gdata/TimeRules.h"

namespace tolmerand::cli {
namespace {

using tolmerand::InputForm;

constexpr std::size_t kHelpWidth = 79;

// `left` in a column of `column` characters (or a line of its own when
// longer), then `text` wrapped at kHelpWidth, its lines indented to the column.
std::string HelpItem(const std::string& left, std::string_view text, std::size_t column) {
  std::string out = "  " + left;
  std::size_t at = out.size();
  if (at + 2 > column) {
    out += '\n';
    at = 0;
  }
  out.append(column - at, ' ');
  at = column;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t blank = text.find(' ', i);
    const std::string_view word =
        text.substr(i, blank == std::string_view::npos ? blank : blank - i);
    if (at > column && at + 1 + word.size() > kHelpWidth) {
      (out += '\n').append(column, ' ');
      at = column;
    } else if (at > column) {
      out += ' ';
      ++at;
    }
    out += word;
    at += word.size();
    i = blank == std::string_view::npos ? text.size() : blank + 1;
  }
  return out + '\n';
}

// The forms of a --utc rule: "--date, --doy, ..., types 1, 2, 3, 4".
std::string FormsOfRule(tolmerand::UtcRule rule) {
  std::string options, codes;
  std::size_t code_count = 0;
  for (const InputForm& f : tolmerand::InputForms()) {
    if (f.utc != rule) continue;
    std::string& list = f.IsOption() ? options : codes;
    if (!list.empty()) list += ", ";
    list += f.name;
    if (!f.IsOption()) ++code_count;
  }
  if (code_count > 0) codes = (code_count > 1 ? "types " : "type ") + codes;
  return options + (options.empty() || codes.empty() ? "" : ", ") + codes;
}

std::string ExpandHelp(std::string_view text) {
  std::string s(text);
  const std::pair<std::string_view, tolmerand::UtcRule> names[] = {
      {"{reads-utc}", tolmerand::UtcRule::kReadsUtc},
      {"{is-utc}", tolmerand::UtcRule::kIsUtc},
      {"{never-utc}", tolmerand::UtcRule::kNeverUtc}};
  for (const auto& [name, rule] : names)
    for (std::size_t at; (at = s.find(name)) != std::string::npos;)
      s.replace(at, name.size(), FormsOfRule(rule));
  constexpr std::string_view kWeekForms = "{week-forms}";
  for (std::size_t at; (at = s.find(kWeekForms)) != std::string::npos;)
    s.replace(at, kWeekForms.size(), tolmerand::WeekFormNames());
  return s;
}

// The lines of the synopsis after the options' commands.
constexpr std::string_view kClassicUsage =
    "       tolmerand TYPE VALUE...   the classic five-line report (see the manual)\n"
    "       tolmerand                 the classic dialogue\n"
    "Convert one GNSS epoch to every time scale and week numbering.\n";

// The commands of the synopsis, in its order: the place of their options in
// the rows, the option that leads the command, the words after the options.
struct Synopsis {
  std::uint8_t Places::*place;
  std::string_view leader;
  std::string_view tail;
};
constexpr Synopsis kSynopses[] = {
    {&Places::one, "", "FORM VALUE..."},
    {&Places::batch, "batch", "[FILE]"},
    {&Places::calendar, "calendar", ""},
    {&Places::leap_info, "leap-info", ""},
};

// "--name VALUE" as the synopsis shows it.
std::string UsageOption(const OptionRow& row) {
  const std::string_view value = row.usage_value.empty() ? row.value : row.usage_value;
  return "--" + std::string(row.name) + (value.empty() ? "" : " ") + std::string(value);
}

// The synopsis of the options at one place of a command: "[--json | --csv]",
// the leader bare.
std::string UsageItem(const Synopsis& s, std::uint8_t place) {
  std::string item;
  bool repeated = false;
  for (const OptionRow& row : OptionRows()) {
    if (row.places.*s.place != place) continue;
    if (item.empty() && s.leader == row.name) return UsageOption(row);
    switch (row.shape) {
      case Shape::kAlone:
        item = "[" + UsageOption(row);
        break;
      case Shape::kRepeated:
        item = "[" + UsageOption(row);
        repeated = true;
        break;
      case Shape::kOr:
        item += " | " + UsageOption(row);
        break;
      case Shape::kAnd:
        item += " " + UsageOption(row);
        break;
      case Shape::kInner:
        item += " [" + UsageOption(row) + "]";
        break;
    }
  }
  return item + (repeated ? "]..." : "]");
}

// One command's lines of the synopsis, its words wrapped at kHelpWidth.
std::string UsageLines(const Synopsis& s, std::string_view first) {
  std::vector<std::string> words;
  std::uint8_t last = 0;
  for (const OptionRow& row : OptionRows()) last = std::max(last, row.places.*s.place);
  for (std::uint8_t place = 1; place <= last; ++place) words.push_back(UsageItem(s, place));
  if (!s.tail.empty()) words.emplace_back(s.tail);
  constexpr std::size_t kIndent = 17;  // under the first word after "tolmerand"
  std::string out(first);
  std::size_t at = out.size();
  for (const std::string& word : words) {
    if (at + 1 + word.size() > kHelpWidth) {
      (out += '\n').append(kIndent - 1, ' ');
      at = kIndent - 1;
    }
    (out += ' ') += word;
    at += 1 + word.size();
  }
  return out + '\n';
}

// One command's line of the short synopsis: its leader, then "[OPTION]..."
// for the options at its places, and its tail.
std::string BriefUsageLine(const Synopsis& s, std::string_view first) {
  std::string line(first);
  bool options = false;
  for (const OptionRow& row : OptionRows()) {
    if (row.places.*s.place == 0) continue;
    if (s.leader == row.name)
      line += " " + UsageOption(row);
    else
      options = true;
  }
  if (options) line += " [OPTION]...";
  if (!s.tail.empty()) (line += ' ') += s.tail;
  return line + '\n';
}

// "Usage: ..." from the rows: one command a paragraph (a line when brief),
// then the classic ones.
std::string UsageText(bool brief) {
  std::string usage;
  for (const Synopsis& s : kSynopses) {
    const std::string_view first = usage.empty() ? "Usage: tolmerand" : "       tolmerand";
    usage += brief ? BriefUsageLine(s, first) : UsageLines(s, first);
  }
  return usage + std::string(kClassicUsage);
}

// The note under the input forms: how dates are read (-h shows this part),
// then how decimals are read and written.
constexpr std::string_view kDatesNote =
    "A date without a time of day is 00:00. Dates are GPS time unless --utc or a\n"
    "ZONE after the time: Z (UTC) or an offset east of UTC, +HH:MM or +HHMM, which\n"
    "is subtracted. QZSS time is GPS time: read a QZSS week with --gps.\n";
constexpr std::string_view kDecimalsNote =
    "Every value is read to the nanosecond from its decimal text; more digits round\n"
    "once, to the nearest nanosecond (a half to the later instant). Seconds are\n"
    "written with as many decimals as the input gave (an MJD or JD: 5 fewer, a\n"
    "decimal year: 8 fewer), 3 to 9, unless --precision.\n";

// The worked examples of templates; a test runs each on the epoch they name.
constexpr std::string_view kTemplateNote =
    "Templates (--format) at 2018-06-15T13:45:30.5 GPS, --gps 2005 481530.5:\n"
    "  {year} 2018  {yy} 18  {month} 06  {day} 15  {hour} 13  {minute} 45\n"
    "  {second} 30  {doy} 166  {hour_letter} n  {week} 2005  {dow} 5\n"
    "  {gps_week:06} 002005  {second_of_day:.1} 49530.5  {mjd:.3} 58284.573\n"
    "  {month:.0} 6  {unix:.0} 1529070312  {rinex_hour_start} 20181661300\n"
    "  algo{rinex2_daily}o -> algo1660.18o\n"
    "  algo{doy}{hour_letter}.{yy}o -> algo166n.18o\n"
    "  {year}/{doy}/igs{week}{dow}.sp3.Z -> 2018/166/igs20055.sp3.Z\n"
    "  ALGO00CAN_R_{rinex_day_start}_01D_30S_MO.crx.gz\n"
    "    -> ALGO00CAN_R_20181660000_01D_30S_MO.crx.gz\n"
    "  IGS0OPSFIN_{rinex_day_start}_01D_15M_ORB.SP3.gz\n"
    "    -> IGS0OPSFIN_20181660000_01D_15M_ORB.SP3.gz\n"
    "The file-name parts are GPS time; .DECIMALS cut seconds toward the past and\n"
    "round MJD, JD and the decimal year to the nearest.\n"
    "Durations (--add, --step): NUMBER UNIT... with one sign, units ns us ms s m\n"
    "min h d w (exact SI time) and mo y (calendar months; 01-31 + 1mo = 02-28).\n";

constexpr std::string_view kClosing =
    "Range: 1901-01-01 to 2199-12-31T23:59:59.999999999, GPS time, checked on the\n"
    "epoch rounded to the nanosecond. A quantity that does not exist at the epoch\n"
    "(GPS weeks before 1980-01-06, Galileo and NavIC before 1999-08-22, BeiDou\n"
    "before 2006-01-01, UTC, TAI, TT, GLONASS and Unix time before 1972-01-01,\n"
    "GLONASS N4 and NT before 1996 (Moscow time), a file period or sampling the\n"
    "input did not give) is '-' in text, null in JSON and empty in CSV (\"\" alone\n"
    "in a row). The day of year, second of day, decimal year, MJD, JD, GPS\n"
    "seconds and the RINEX, IGS and SINEX epochs are GPS time, as the text says.\n"
    "Exit status: 0 converted, 1 invalid epoch, leap-second file, batch line or\n"
    "input file that cannot be opened, calendar year, 2 usage error, 74 input\n"
    "or output failed (a read or a write), 141 killed by SIGPIPE.\n";

// The range the help names: the library's (gdata/TimeRules.h).
static_assert(tolmerand::kFirstDay.year == 1901 && tolmerand::kLastDay.year == 2199);

// The input forms' paragraphs and the classic type codes, from the forms'
// table, and the note on dates.
std::string FormsText() {
  std::string forms = "\nInput forms (exactly one):\n";
  std::string codes;
  for (const InputForm& f : tolmerand::InputForms()) {
    if (f.IsOption()) {
      const std::string text =
          std::string(f.help) + (f.example.empty() ? "" : ", e.g. " + std::string(f.example));
      forms += HelpItem(std::string(f.name) + (f.values.empty() ? "" : " ") + std::string(f.values),
                        text, 40);
    } else {
      codes += (codes.empty() ? "" : " | ") + std::string(f.name) + " " + std::string(f.values);
    }
  }
  forms += "  " + codes + "\n" + HelpItem("", "the classic type codes, at noon", 40);
  return forms + std::string(kDatesNote);
}

}  // namespace

std::string BriefHelpText() {
  return UsageText(true) + FormsText() +
         "\nEvery option, templates and statuses: tolmerand --help; the manual: man tolmerand.\n";
}

std::string HelpText() {
  std::string help = UsageText(false) + FormsText() + std::string(kDecimalsNote);
  help += "\nOptions:\n";
  for (const OptionRow& row : OptionRows()) {
    if (row.help.empty()) continue;  // an input form too, with its paragraph there
    std::string left = row.short_name != '\0' ? std::string("-") + row.short_name + ", " : "";
    left += std::string("--") + row.name + (row.value.empty() ? "" : " ") + std::string(row.value);
    help += HelpItem(left, ExpandHelp(row.help), 24);
  }
  return help + "\n" + std::string(kTemplateNote) + "\n" + std::string(kClosing);
}

}  // namespace tolmerand::cli
