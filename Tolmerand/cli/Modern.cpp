#include "Tolmerand/cli/Modern.h"

#include <getopt.h>

#include <algorithm>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Tolmerand/batch/Batch.h"
#include "Tolmerand/batch/BatchCommand.h"
#include "Tolmerand/calendar/CalendarCommand.h"
#include "Tolmerand/input/DurationText.h"
#include "Tolmerand/input/EpochInput.h"
#include "Tolmerand/batch/EpochRange.h"
#include "Tolmerand/record/EpochRecord.h"
#include "Tolmerand/cli/LeapData.h"
#include "Tolmerand/Process.h"
#include "Tolmerand/cli/Suggest.h"
#include "gdata/DateText.h"
#include "gdata/LeapSecondList.h"

namespace {

using tolmerand::Duration;
using tolmerand::Fail;
using tolmerand::InputForm;
using tolmerand::RecordFormat;

// ---- The command line ---------------------------------------------------------

// The values of a second epoch in the input's form (--since, --until).
struct SecondEpoch {
  const char* option = nullptr;  // "--since" or "--until" once given
  std::vector<std::string_view> values;
};

struct Command {
  bool help = false;                    // --help or --version, whichever comes first, wins over
  bool version = false;                 // everything else on the line
  tolmerand::RecordOutput output;       // --json, --csv, --fields, --format
  const char* format_option = nullptr;  // the option that chose output.format (or --format)
  bool utc = false;
  std::optional<std::uint32_t> precision;
  const char* leap_file = nullptr;
  bool leap_info = false;            // --leap-info: show the leap-second data in use
  bool batch = false;                // --batch: the form's values come from the lines
  const char* batch_file = nullptr;  // --batch FILE
  bool calendar = false;
  bool calendar_mode = false;                   // --calendar anywhere: its options are taken
  const char* calendar_value = nullptr;         // --calendar YYYY[-MM]
  tolmerand::CalendarOptions calendar_options;  // --html, --months ... (and --mjd with --calendar)
  std::int32_t week_bits = 0;                   // --week-bits N; 0: full weeks
  const char* near = nullptr;                   // --near DATE
  const InputForm* form = nullptr;
  std::vector<std::string_view> values;
  const InputForm* option_form = nullptr;  // the first form option, noted by the first pass
  std::string adds;                        // "--add 1d --add -2h", for messages
  Duration add{0, 0};                      // the --add durations added up
  std::uint32_t add_decimals = 0;          // the decimals that show them
  SecondEpoch since;                       // --since VALUE...
  SecondEpoch until;                       // --until VALUE...
  const char* step_text = nullptr;         // --step DURATION
  Duration step{0, 0};
  tolmerand::BatchOptions batch_options;      // --columns, --keep, --on-error ...
  std::vector<std::string_view> batch_given;  // the names of those given
  std::string hint;  // a usage error's second line: "did you mean '--fields'?"
};

// The arguments; getopt_long's optind is the cursor into them.
struct Arguments {
  int argc;
  char** argv;
};

// One option besides the input forms. `apply` takes its value (null when none
// was given) into the command, or says why it cannot.
struct OptionRow {
  const char* name;        // the long name without "--"
  char short_name;         // or '\0'
  int has_arg;             // no_argument, required_argument or optional_argument
  std::string_view value;  // the value as the help names it, e.g. "FILE"
  // The help paragraph; {reads-utc}, {is-utc} and {never-utc} stand for the
  // forms of each --utc rule.
  std::string_view help;
  bool (*apply)(Command& cmd, const OptionRow& row, const char* value, Arguments& args,
                std::string& why);
};

bool SetFormat(Command& cmd, RecordFormat format, const char* option, std::string& why) {
  if (cmd.format_option != nullptr && (cmd.output.format != format || cmd.output.line))
    return Fail(why, std::string(cmd.format_option) + " and " + option + " exclude each other");
  cmd.output.format = format;
  cmd.format_option = option;
  return true;
}

bool ApplyJson(Command& cmd, const OptionRow&, const char*, Arguments&, std::string& why) {
  return SetFormat(cmd, RecordFormat::kJson, "--json", why);
}

bool ApplyCsv(Command& cmd, const OptionRow&, const char*, Arguments&, std::string& why) {
  return SetFormat(cmd, RecordFormat::kCsv, "--csv", why);
}

bool ApplyFields(Command& cmd, const OptionRow&, const char* value, Arguments&, std::string& why) {
  if (!cmd.output.keys.empty()) return Fail(why, "--fields given twice");
  std::optional<std::vector<std::size_t>> keys =
      tolmerand::ParseRecordKeys(value, why, &cmd.hint);
  if (!keys) return Fail(why, "--fields: " + why);
  cmd.output.keys = std::move(*keys);
  return true;
}

bool ApplyFormat(Command& cmd, const OptionRow&, const char* value, Arguments&, std::string& why) {
  if (cmd.output.line) return Fail(why, "--format given twice");
  if (cmd.format_option != nullptr)
    return Fail(why, std::string(cmd.format_option) + " and --format exclude each other");
  std::optional<tolmerand::Template> t =
      tolmerand::Template::Compile(value, tolmerand::RecordTemplateFields(), why, &cmd.hint);
  if (!t) return Fail(why, "--format: " + why);
  cmd.output.line = std::move(t);
  cmd.format_option = "--format";
  return true;
}

bool ApplyAdd(Command& cmd, const OptionRow&, const char* value, Arguments&, std::string& why) {
  const std::optional<Duration> d = tolmerand::ParseDuration(value, why);
  if (!d) return Fail(why, std::string("--add ") + value + ": " + why);
  (cmd.adds += cmd.adds.empty() ? "--add " : " --add ") += value;
  const std::int64_t months = std::int64_t{cmd.add.months} + d->months;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // Each bound minus the new duration is representable on its side.
  const bool fits =
      d->nanos >= 0 ? cmd.add.nanos <= kMax - d->nanos : cmd.add.nanos >= kMin - d->nanos;
  if (months < -tolmerand::kMaxDurationMonths || months > tolmerand::kMaxDurationMonths || !fits)
    return Fail(
        why,
        cmd.adds +
            ": the durations add up to more than 300 years of months or 292 years of fixed units");
  cmd.add = {static_cast<std::int32_t>(months), cmd.add.nanos + d->nanos};
  cmd.add_decimals = std::max(cmd.add_decimals, tolmerand::DurationDecimals(*d));
  return true;
}

bool ApplyStep(Command& cmd, const OptionRow&, const char* value, Arguments&, std::string& why) {
  if (cmd.step_text) return Fail(why, "--step given twice");
  const std::optional<Duration> d = tolmerand::ParseDuration(value, why);
  if (!d) return Fail(why, std::string("--step ") + value + ": " + why);
  if (d->months < 0 || d->nanos < 0 || (d->months == 0 && d->nanos == 0))
    return Fail(why, std::string("--step ") + value + ": the step must be positive");
  cmd.step_text = value;
  cmd.step = *d;
  return true;
}

bool IsValue(const char* arg);

// --since and --until: the values of a second epoch, as many as the input
// form takes (the form may come later on the line: the first pass noted it).
bool ApplySecondEpoch(Command& cmd, const OptionRow& row, const char* value, Arguments& args,
                      std::string& why) {
  SecondEpoch& e = std::string_view(row.name) == "since" ? cmd.since : cmd.until;
  const std::string option = std::string("--") + row.name;
  if (e.option) return Fail(why, option + " given twice");
  e.option = row.name;
  const InputForm* form = cmd.form ? cmd.form : cmd.option_form;
  if (!form)
    return Fail(why, option +
                         " takes the values of the input form: give a form option "
                         "(--date, --gps, ...)");
  if (form->ValueCount() == 0)
    return Fail(why, option + ": " + form->Display() + " takes no values to give a second epoch");
  if (value) e.values.emplace_back(value);
  while (e.values.size() < form->ValueCount() && optind < args.argc && IsValue(args.argv[optind]))
    e.values.emplace_back(args.argv[optind++]);
  if (e.values.size() < form->ValueCount())
    return Fail(why, "missing value: " + option + " takes " + std::string(form->values) +
                         ", the values of " + form->Display());
  return true;
}

bool ApplyUtc(Command& cmd, const OptionRow&, const char*, Arguments&, std::string&) {
  cmd.utc = true;
  return true;
}

bool ApplyPrecision(Command& cmd, const OptionRow&, const char* value, Arguments&,
                    std::string& why) {
  if (cmd.precision) return Fail(why, "--precision given twice");
  if (value[0] < '0' || value[0] > '0' + static_cast<int>(tolmerand::kMaxSecondsDecimals) ||
      value[1] != '\0')
    return Fail(why, "--precision takes a number of decimals, 0 to " +
                         std::to_string(tolmerand::kMaxSecondsDecimals) + ", not '" + value + "'");
  cmd.precision = static_cast<std::uint32_t>(value[0] - '0');
  return true;
}

bool ApplyLeapSeconds(Command& cmd, const OptionRow&, const char* value, Arguments&,
                      std::string& why) {
  if (cmd.leap_file) return Fail(why, "--leap-seconds given twice");
  cmd.leap_file = value;
  return true;
}

bool ApplyLeapInfo(Command& cmd, const OptionRow&, const char*, Arguments&, std::string&) {
  cmd.leap_info = true;
  return true;
}

bool ApplyCalendar(Command& cmd, const OptionRow&, const char* value, Arguments& args,
                   std::string& why) {
  if (cmd.calendar) return Fail(why, "--calendar given twice");
  cmd.calendar = true;
  if (!value && optind < args.argc && args.argv[optind][0] != '-') value = args.argv[optind++];
  if (value && cmd.calendar_value)  // a value came before --calendar
    return Fail(why, std::string("extra argument '") + value + "'");
  if (value) cmd.calendar_value = value;
  return true;
}

bool ApplyWeekBits(Command& cmd, const OptionRow&, const char* value, Arguments&,
                   std::string& why) {
  if (cmd.week_bits != 0) return Fail(why, "--week-bits given twice");
  const std::optional<std::int64_t> bits = tolmerand::ScanInteger(value);
  if (!bits || *bits < tolmerand::kMinWeekBits || *bits > tolmerand::kMaxWeekBits)
    return Fail(why, "--week-bits takes a number of bits, " +
                         std::to_string(tolmerand::kMinWeekBits) + " to " +
                         std::to_string(tolmerand::kMaxWeekBits) + ", not '" + value + "'");
  cmd.week_bits = static_cast<std::int32_t>(*bits);
  return true;
}

bool ApplyNear(Command& cmd, const OptionRow&, const char* value, Arguments&, std::string& why) {
  if (cmd.near) return Fail(why, "--near given twice");
  cmd.near = value;
  return true;
}

// An option of --calendar, told by its name (Tolmerand/calendar/CalendarCommand.h); a
// value may also follow as the next argument.
bool ApplyCalendarOption(Command& cmd, std::string_view name, const char* value, Arguments& args,
                         std::string& why) {
  if (!cmd.calendar_mode)
    return Fail(why, "--" + std::string(name) + " applies to --calendar only");
  if (!value && tolmerand::CalendarOptionTakesValue(name) && optind < args.argc &&
      args.argv[optind][0] != '-')
    value = args.argv[optind++];
  if (const std::optional<std::string> e =
          tolmerand::AddCalendarOption(cmd.calendar_options, name, value))
    return Fail(why, *e);
  return true;
}

bool ApplyCalendarRow(Command& cmd, const OptionRow& row, const char* value, Arguments& args,
                      std::string& why) {
  return ApplyCalendarOption(cmd, row.name, value, args, why);
}

// ---- The options of --batch (Tolmerand/batch/BatchCommand.h) ----

// Notes an option of the batch's set; false when it was given twice.
bool NoteGiven(Command& cmd, const OptionRow& row, std::string& why) {
  for (const std::string_view given : cmd.batch_given)
    if (given == row.name) return Fail(why, "--" + std::string(row.name) + " given twice");
  cmd.batch_given.emplace_back(row.name);
  return true;
}

// Notes a batch option; false when it was given twice or without --batch.
bool TakeBatchOption(Command& cmd, const OptionRow& row, std::string& why) {
  if (!cmd.batch) return Fail(why, "--" + std::string(row.name) + " applies to --batch only");
  return NoteGiven(cmd, row, why);
}

// Notes an option that makes the batch's lines rows of a table.
bool TakeTableOption(Command& cmd, const OptionRow& row, std::string& why) {
  if (!TakeBatchOption(cmd, row, why)) return false;
  if (cmd.batch_options.table_option.empty())
    cmd.batch_options.table_option = "--" + std::string(row.name);
  return true;
}

bool ApplyColumns(Command& cmd, const OptionRow& row, const char* value, Arguments&,
                  std::string& why) {
  std::string reason;
  if (!TakeTableOption(cmd, row, why)) return false;
  if (!tolmerand::ParseColumnList(value, cmd.batch_options.columns.columns, reason))
    return Fail(why, "--columns '" + std::string(value) + "': " + reason);
  return true;
}

bool ApplyDelimiter(Command& cmd, const OptionRow& row, const char* value, Arguments&,
                    std::string& why) {
  if (!TakeTableOption(cmd, row, why)) return false;
  const std::optional<char> delimiter = tolmerand::DelimiterFromName(value);
  if (!delimiter)
    return Fail(why, "--delimiter '" + std::string(value) +
                         "': not a delimiter; the delimiters: " + tolmerand::DelimiterChoices());
  cmd.batch_options.columns.delimiter = *delimiter;
  return true;
}

bool ApplyHeader(Command& cmd, const OptionRow& row, const char*, Arguments&, std::string& why) {
  cmd.batch_options.columns.header = true;
  return TakeTableOption(cmd, row, why);
}

bool ApplyComment(Command& cmd, const OptionRow& row, const char* value, Arguments&,
                  std::string& why) {
  cmd.batch_options.columns.comment = value;
  return TakeTableOption(cmd, row, why);
}

bool ApplyKeep(Command& cmd, const OptionRow& row, const char*, Arguments&, std::string& why) {
  cmd.batch_options.keep = true;
  return TakeTableOption(cmd, row, why);
}

bool ApplyOnError(Command& cmd, const OptionRow& row, const char* value, Arguments&,
                  std::string& why) {
  if (!TakeBatchOption(cmd, row, why)) return false;
  const std::optional<tolmerand::OnError> on_error = tolmerand::OnErrorFromName(value);
  if (!on_error)
    return Fail(why, "--on-error takes " + std::string(row.value) + ", not '" + value + "'");
  cmd.batch_options.on_error = *on_error;
  return true;
}

bool ApplyLineNumbers(Command& cmd, const OptionRow& row, const char*, Arguments&,
                      std::string& why) {
  cmd.batch_options.line_numbers = true;
  return TakeBatchOption(cmd, row, why);
}

// --sow-unit and --unix-unit: a table option with --batch, else the unit of
// the values on the command line.
bool ApplySecondsUnit(Command& cmd, const OptionRow& row, const char* value, Arguments&,
                      std::string& why) {
  if (cmd.batch ? !TakeTableOption(cmd, row, why) : !NoteGiven(cmd, row, why)) return false;
  const std::optional<tolmerand::SecondsUnit> unit = tolmerand::SecondsUnitFromName(value);
  if (!unit)
    return Fail(why, "--" + std::string(row.name) + " takes " + std::string(row.value) + ", not '" +
                         value + "'");
  (std::string_view(row.name) == "sow-unit" ? cmd.batch_options.sow_unit
                                            : cmd.batch_options.unix_unit) = *unit;
  return true;
}

// --batch is noted by the first pass; --help and --version end the parsing there.
bool ApplyNothing(Command&, const OptionRow&, const char*, Arguments&, std::string&) {
  return true;
}

constexpr OptionRow kOptions[] = {
    {"utc", '\0', no_argument, "",
     "read the values as UTC instead of GPS time: {reads-utc}; {is-utc} are UTC anyway; with "
     "{never-utc}, whose values are never UTC, it is an error",
     &ApplyUtc},
    {"precision", '\0', required_argument, "N",
     "write every seconds field with N decimals, 0 to 9 (default: the input's, 3 to 9); MJD and "
     "JD then carry max(9, N + 5) decimals, the decimal year max(10, N + 8)",
     &ApplyPrecision},
    {"week-bits", '\0', required_argument, "N",
     "the WEEK of {week-forms} is a week field of N bits, 8 to 13 (10 for GPS LNAV and NavIC, 12 "
     "for Galileo, 13 for GPS CNAV and BeiDou), taken as the latest full week that does not "
     "begin after the system clock's week (a navigation message is never from the future), or "
     "with --near as the full week within half a cycle of DATE (the earlier at exactly half a "
     "cycle)",
     &ApplyWeekBits},
    {"near", '\0', required_argument, "DATE",
     "the reference epoch of --week-bits, a --date value: the full week within half a cycle of "
     "it",
     &ApplyNear},
    {"leap-seconds", '\0', required_argument, "FILE",
     "leap seconds from FILE, in the IETF/IERS leap-seconds.list format (its #h hash line "
     "required and checked); "
     "without it, the file named by TOLMERAND_LEAP_SECONDS, else the system's tzdata file when it "
     "expires later than the built-in table, else that table",
     &ApplyLeapSeconds},
    {"leap-info", '\0', no_argument, "", "show the leap-second data in use and exit",
     &ApplyLeapInfo},
    {"json", '\0', no_argument, "", "one JSON object", &ApplyJson},
    {"csv", '\0', no_argument, "", "a CSV header and one row", &ApplyCsv},
    {"fields", '\0', required_argument, "KEY[,KEY...]",
     "only these keys, in this order, in every format: text as one line of key=value pairs "
     "(which a shell can eval), CSV, JSON, batch; the keys are those of the JSON output, and "
     "elapsed with --since",
     &ApplyFields},
    {"format", '\0', required_argument, "TEMPLATE",
     "one line per epoch from TEMPLATE: {key} for any key, {key:FORMAT} with FORMAT "
     "[<|>][0][WIDTH][.DECIMALS] ({gps_week:05}, {mjd:.3}), the parts of a file name {year} "
     "{yy} {month} {day} {hour} {minute} {second} {doy} {hour_letter} {week} {dow} (GPS time), "
     "{{ and }} for braces, \\t and \\n; e.g. 'algo{rinex2_daily}o' (see the manual)",
     &ApplyFormat},
    {"add", '\0', required_argument, "DURATION",
     "move the epoch by DURATION, repeatable, e.g. 90s, -1d, 2w, 1h30m, 0.000001s (units ns us ms "
     "s m min h d w: SI time, leap seconds counted) or 1mo, 1y (calendar months, the day kept "
     "within the month, on the calendar of UTC when the values are UTC, else of GPS time)",
     &ApplyAdd},
    {"since", '\0', optional_argument, "VALUE...",
     "a second epoch in the input's form: adds the key elapsed, the SI seconds from it to the "
     "epoch (negative when it is later), rounded to the nearest (a half away from zero)",
     &ApplySecondEpoch},
    {"until", '\0', optional_argument, "VALUE...",
     "a range: one record per --step from the epoch up to and including the last epoch not "
     "after this one (the values in the input's form), streamed as batch records",
     &ApplySecondEpoch},
    {"step", '\0', required_argument, "DURATION",
     "the step of --until, positive: 1d, 1h, 15m, 30s, 1mo (each epoch counted from the first)",
     &ApplyStep},
    {"batch", '\0', no_argument, "[FORM]",
     "read epochs one per line from FILE or standard input, each line the values of FORM "
     "(without FORM: a type code or a form and its values); one record per line: a line of "
     "key=value pairs, a CSV row or a JSON line",
     &ApplyNothing},
    {"columns", '\0', required_argument, "LIST",
     "with --batch: read the form's values from these columns of each line, numbers from 1 or "
     "names of the header (2,3 or week,tow); a one-value form's columns are joined by a blank. "
     "This and the options down to --unix-unit read each line as a row of a table (the form's "
     "values in its first columns unless --columns), '%' starting a comment as '#' does",
     &ApplyColumns},
    {"delimiter", '\0', required_argument, "CHAR",
     "with --batch: the table's delimiter, ',' ';' '|' or a tab ('\\t' or tab); default: runs "
     "of blanks and tabs. With the comma, fields may be quoted as in CSV (RFC 4180)",
     &ApplyDelimiter},
    {"header", '\0', no_argument, "",
     "with --batch: the first line that is neither blank nor a comment names the columns",
     &ApplyHeader},
    {"comment", '\0', required_argument, "CHARS",
     "with --batch: the comment characters (default '#%'): a line whose first non-blank is one "
     "is a comment, and so is the rest of a line from one after a blank",
     &ApplyComment},
    {"keep", '\0', no_argument, "",
     "with --batch: write the table back, each line with the converted fields (those of "
     "--fields, else every key) added in its delimiter (before a trailing comment), the header "
     "with the keys, comment and blank lines as they are; with --json, the line's columns as an "
     "object \"input\"; not with --format. A line of malformed quoting, or with --header of "
     "another count of fields than the header's, is refused",
     &ApplyKeep},
    {"sow-unit", '\0', required_argument, "s|ms|us|ns",
     "the unit of the second of week of {week-forms} (default s), in the epoch's values, "
     "--since, --until and the lines of --batch",
     &ApplySecondsUnit},
    {"unix-unit", '\0', required_argument, "s|ms|us|ns",
     "the unit of the seconds of --unix (default s), as --sow-unit", &ApplySecondsUnit},
    {"on-error", '\0', required_argument, "skip|keep|stop",
     "with --batch: after a rejected line's message, no row for it (skip, the default), a row "
     "with its fields missing and an \"error\" field with the reason (keep; CSV and JSON rows "
     "all get the field, empty or null), or the end of the run (stop)",
     &ApplyOnError},
    {"line-numbers", '\0', no_argument, "",
     "with --batch: each record starts with the number of its line (\"line\")", &ApplyLineNumbers},
    {"calendar", '\0', optional_argument, "[YYYY[-MM]]",
     "GNSS calendar of a month or a year (default: this month); with it, --mjd adds a line "
     "of MJDs under each week",
     &ApplyCalendar},
    {"html", '\0', no_argument, "",
     "with --calendar: one standalone HTML page to print (a year on one landscape A4 or Letter "
     "page) or to publish",
     &ApplyCalendarRow},
    {"svg", '\0', no_argument, "", "with --calendar: one SVG document", &ApplyCalendarRow},
    {"months", '\0', optional_argument, "1|3",
     "with --calendar: the month alone, or with the months before and after it", &ApplyCalendarRow},
    {"week-of", '\0', optional_argument, "gps|gal|bds",
     "with --calendar: GPS, Galileo or BeiDou weeks on the rows", &ApplyCalendarRow},
    {"today", '\0', optional_argument, "none|YYYY-MM-DD",
     "with --calendar: the day to highlight (default: the system clock's date, UTC), none for "
     "no highlight",
     &ApplyCalendarRow},
    {"help", 'h', no_argument, "", "show this help and exit", &ApplyNothing},
    {"version", 'V', no_argument, "", "show the program name and version and exit", &ApplyNothing},
};
// The value a row's help names, for the checks below.
constexpr std::string_view RowValue(std::string_view name) {
  for (const OptionRow& row : kOptions)
    if (std::string_view(row.name) == name) return row.value;
  return {};
}
// True when `joined` is the names of a table joined by '|'.
template <class Table, class Name>
constexpr bool JoinedBy(std::string_view joined, const Table& table, Name name) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string_view n = name(table[i]);
    if (joined.substr(0, n.size()) != n) return false;
    joined.remove_prefix(n.size());
    if (i + 1 < table.size()) {
      if (joined.empty() || joined[0] != '|') return false;
      joined.remove_prefix(1);
    }
  }
  return joined.empty();
}
static_assert(JoinedBy(RowValue("on-error"), tolmerand::kOnErrorNames,
                       [](std::string_view n) { return n; }));
static_assert(JoinedBy(RowValue("sow-unit"), tolmerand::kSecondsUnits,
                       [](const tolmerand::SecondsUnitInfo& u) { return u.name; }));
static_assert(RowValue("unix-unit") == RowValue("sow-unit"));
constexpr std::size_t kOptionCount = std::size(kOptions);

// getopt_long's codes: a short option's letter, else a base and the row's index.
constexpr int kOptionCode = 256;
constexpr int kFormCode = 512;

int CodeOf(std::size_t row) {
  return kOptions[row].short_name != '\0' ? kOptions[row].short_name
                                          : kOptionCode + static_cast<int>(row);
}

const OptionRow* RowOf(int code) {
  for (std::size_t i = 0; i < kOptionCount; ++i)
    if (CodeOf(i) == code) return &kOptions[i];
  return nullptr;
}

// getopt_long's table: the options, then every input form that is an option.
// Abbreviations that named one option before a later option came to share
// them: each keeps naming its option (getopt_long takes an exact match over
// the abbreviations of others). "--he" is --help, not --header.
constexpr std::pair<const char*, std::string_view> kKeptAbbreviations[] = {
    {"he", "help"}, {"l", "leap-seconds"}, {"s", "svg"}, {"un", "unix"}, {"uni", "unix"}};

// getopt_long's table: the options, then every input form that is an
// option, then the kept abbreviations.
const option* LongOptions() {
  static const std::vector<option> table = [] {
    std::vector<option> t;
    for (std::size_t i = 0; i < kOptionCount; ++i)
      t.push_back({kOptions[i].name, kOptions[i].has_arg, nullptr, CodeOf(i)});
    const std::span<const InputForm> forms = tolmerand::InputForms();
    for (std::size_t i = 0; i < forms.size(); ++i)
      if (forms[i].IsOption())
        t.push_back({forms[i].name.data() + 2,
                     forms[i].ValueCount() > 0 ? optional_argument : no_argument, nullptr,
                     kFormCode + static_cast<int>(i)});
    const std::size_t named = t.size();
    for (const auto& [abbreviation, name] : kKeptAbbreviations)
      for (std::size_t i = 0; i < named; ++i)
        if (t[i].name == name) t.push_back({abbreviation, t[i].has_arg, nullptr, t[i].val});
    t.push_back({nullptr, 0, nullptr, 0});
    return t;
  }();
  return table.data();
}

// "-:" (non-options in order, ':' for a missing value) and the short letters.
const char* ShortOptions() {
  static const std::string letters = [] {
    std::string s = "-:";
    for (const OptionRow& row : kOptions)
      if (row.short_name != '\0') s += row.short_name;
    return s;
  }();
  return letters.c_str();
}

// A following argument is a value unless it reads as an option: a leading
// '-' not followed by a digit or a point ("-5" and "-.5" are values).
bool IsValue(const char* arg) {
  if (arg[0] != '-') return true;
  return (arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.';
}

// The type codes as "1 to 5", for messages.
std::string TypeCodes() {
  std::string_view first, last;
  for (const InputForm& f : tolmerand::InputForms())
    if (!f.IsOption()) (first.empty() ? first : last) = f.name;
  return std::string(first) + " to " + std::string(last);
}

// Takes `form` and its values from argv[optind] on (the first may have come
// with the option as "--form=value").
bool TakeForm(Command& cmd, const InputForm& form, const char* first, Arguments& args,
              std::string& why) {
  if (cmd.form)
    return Fail(why, "two input forms: " + cmd.form->Display() + " and " + form.Display());
  cmd.form = &form;
  if (cmd.batch) {
    if (!first) return true;
    return Fail(why, "--batch " + form.Display() + " takes no value: the lines hold them");
  }
  const std::size_t want = form.ValueCount();
  if (first) cmd.values.emplace_back(first);
  while (cmd.values.size() < want && optind < args.argc && IsValue(args.argv[optind]))
    cmd.values.emplace_back(args.argv[optind++]);
  if (cmd.values.size() < want)
    return Fail(why, "missing value: " + form.Display() + " takes " + std::string(form.values));
  return true;
}

// A non-option argument: the batch's FILE, a classic type code with its
// values, or one too many.
bool TakeNonOption(Command& cmd, const char* arg, Arguments& args, std::string& why) {
  if (cmd.batch && !cmd.batch_file) {
    cmd.batch_file = arg;
    return true;
  }
  if (cmd.calendar_mode && !cmd.calendar_value && !cmd.form) {
    cmd.calendar_value = arg;
    return true;
  }
  if (cmd.batch || cmd.form || cmd.calendar)
    return Fail(why, std::string("extra argument '") + arg + "'");
  const InputForm* form = tolmerand::FindInputForm(arg);
  if (!form || form->IsOption())
    return Fail(why, std::string("unexpected argument '") + arg +
                         "' (an input form, e.g. --date, or a type code " + TypeCodes() + ")");
  return TakeForm(cmd, *form, nullptr, args, why);
}

// The long names getopt_long's table holds that `arg` ("--name[=value]")
// abbreviates, as "--name", in alphabetical order (the kept abbreviations
// are no names of their own); none when `arg` names one in full or is a kept
// abbreviation (getopt_long then takes that one).
std::vector<std::string> Abbreviated(std::string_view arg) {
  std::vector<std::string> names;
  if (arg.substr(0, 2) != "--") return names;
  const std::string_view typed = arg.substr(2, arg.find('=') - 2);
  for (const option* o = LongOptions(); o->name != nullptr; ++o) {
    const std::string_view name = o->name;
    if (name == typed) return {};
    const bool kept = std::any_of(std::begin(kKeptAbbreviations), std::end(kKeptAbbreviations),
                                  [&](const auto& k) { return name == k.first; });
    if (!kept && name.substr(0, typed.size()) == typed) names.push_back("--" + std::string(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The long options near an unknown "--name[=value]": "did you mean '--fields'?"
// or empty.
std::string NearestOption(std::string_view arg) {
  if (arg.substr(0, 2) != "--") return "";
  std::vector<std::string_view> names;
  for (const option* o = LongOptions(); o->name != nullptr; ++o)
    if (std::none_of(std::begin(kKeptAbbreviations), std::end(kKeptAbbreviations),
                     [&](const auto& k) { return o->name == std::string_view(k.first); }))
      names.emplace_back(o->name);
  return tolmerand::DidYouMean(arg.substr(2, arg.find('=') - 2), names, "--");
}

// The reason of getopt_long's '?': a value given to an option that takes
// none (optopt is then its code), an abbreviation of more than one long
// option, or an unknown option (with the options near it in `hint`).
std::string UnknownOption(const Arguments& args, std::string& hint) {
  const std::string arg = args.argv[optind - 1];
  if (optopt >= kOptionCode || RowOf(optopt) != nullptr)
    return "option '" + arg + "' takes no value";
  if (optopt > 0 && optopt < kOptionCode)
    return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
  if (const std::vector<std::string> names = Abbreviated(arg); names.size() > 1) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return "option '" + arg + "' is ambiguous (" + list + ")";
  }
  hint = NearestOption(arg);
  return "unknown option '" + arg + "'";
}

// One code of getopt_long.
bool TakeOption(Command& cmd, int code, Arguments& args, std::string& why) {
  if (code == 1) return TakeNonOption(cmd, optarg, args, why);
  if (code == ':') {  // named in full, as an abbreviation ("--l") stands for it
    const OptionRow* row = RowOf(optopt);
    const std::string name = row ? "--" + std::string(row->name) : args.argv[optind - 1];
    return Fail(why,
                "missing value: " + name + " takes " + std::string(row ? row->value : "a value"));
  }
  if (code == '?') return Fail(why, UnknownOption(args, cmd.hint));
  if (code >= kFormCode) {
    const InputForm& form = tolmerand::InputForms()[static_cast<std::size_t>(code - kFormCode)];
    if (cmd.calendar_mode && form.name == "--mjd")  // the calendar's --mjd
      return ApplyCalendarOption(cmd, "mjd", optarg, args, why);
    return TakeForm(cmd, form, optarg, args, why);
  }
  const OptionRow& row = *RowOf(code);
  return row.apply(cmd, row, optarg, args, why);
}

// The first pass notes --batch and --calendar (in any spelling getopt_long
// takes, such as "--bat"): --batch decides whether a form takes values,
// --calendar makes --mjd its option; and the first of --help and --version.
// Its errors wait for the second pass. An argument that reads as a value
// with its leading '-' ("-5", "-.5", "-1h") is a form's value or an unknown
// option '-1' in the second pass, never a cluster of short options: the
// first pass sees a plain non-option in its place, so that its letters are
// not taken for -h or -V.
void FirstPass(Arguments& args, Command& cmd) {
  static char plain[] = "0";
  std::vector<char*> argv(args.argv, args.argv + args.argc);
  for (std::size_t i = 1; i < argv.size(); ++i)
    if (argv[i][0] == '-' && IsValue(argv[i])) argv[i] = plain;
  argv.push_back(nullptr);
  optind = 0;  // a full start of getopt, also on a second call in one process
  for (int c;
       (c = getopt_long(args.argc, argv.data(), ShortOptions(), LongOptions(), nullptr)) != -1;) {
    if (c >= kFormCode && !cmd.option_form)
      cmd.option_form = &tolmerand::InputForms()[static_cast<std::size_t>(c - kFormCode)];
    const OptionRow* row = RowOf(c);
    if (row == nullptr) continue;
    const std::string_view name = row->name;
    if (name == "batch") cmd.batch = true;
    if (name == "calendar") cmd.calendar_mode = true;
    if (!cmd.help && !cmd.version) {
      cmd.help = name == "help";
      cmd.version = name == "version";
    }
  }
}

// Combinations the options cannot make.
bool CheckCombination(const Command& cmd, std::string& why) {
  const bool arithmetic =
      !cmd.adds.empty() || cmd.since.option || cmd.until.option || cmd.step_text;
  if (cmd.calendar && (cmd.batch || cmd.form || cmd.format_option || cmd.utc || cmd.precision ||
                       !cmd.output.keys.empty() || arithmetic || cmd.week_bits != 0 || cmd.near))
    return Fail(why, "--calendar takes no other option or epoch");
  if (!cmd.output.keys.empty() && cmd.output.line)
    return Fail(why, "--fields and --format exclude each other");
  if (cmd.until.option && !cmd.step_text) return Fail(why, "--until needs --step DURATION");
  if (cmd.step_text && !cmd.until.option) return Fail(why, "--step needs --until VALUE...");
  if (cmd.batch && cmd.until.option)
    return Fail(why, "--until makes a range from one epoch: not with --batch");
  if (!cmd.since.option && tolmerand::NamesElapsed(cmd.output))
    return Fail(why, "the key elapsed needs --since VALUE...");
  if (cmd.calendar)
    if (const std::optional<std::string> e =
            tolmerand::CheckCalendarOptions(cmd.calendar_options, cmd.calendar_value))
      return Fail(why, *e);
  if (cmd.near && cmd.week_bits == 0) return Fail(why, "--near needs --week-bits");
  if (cmd.week_bits != 0 && cmd.form && !cmd.form->weeks)
    return Fail(why, "--week-bits applies to " + tolmerand::WeekFormNames() + ", not to " +
                         cmd.form->Display());
  if (cmd.batch && cmd.form && cmd.form->ValueCount() == 0)
    return Fail(why, "--batch " + cmd.form->Display() + ": a form with values is needed");
  if (cmd.leap_info &&
      (cmd.batch || cmd.form || cmd.calendar || cmd.format_option || cmd.utc || cmd.precision ||
       !cmd.output.keys.empty() || arithmetic || cmd.week_bits != 0 || cmd.near))
    return Fail(why, "--leap-info takes no epoch and no option but --leap-seconds");
  if (!cmd.form && !cmd.batch && !cmd.calendar && !cmd.leap_info)
    return Fail(why, "no epoch given");
  return !cmd.form || (tolmerand::CheckUtcRule(*cmd.form, cmd.utc, why) &&
                       (cmd.batch || tolmerand::CheckZoneRule(*cmd.form, cmd.values, why)));
}

// The command of the arguments; nullopt, the reason in `why` and its second
// line, if any, in `hint`, for a usage error.
std::optional<Command> ParseCommandLine(int argc, char* argv[], std::string& why,
                                        std::string& hint) {
  Command cmd;
  const auto refuse = [&]() -> std::optional<Command> {
    hint = std::move(cmd.hint);
    return std::nullopt;
  };
  Arguments args{argc, argv};
  opterr = 0;  // the messages are ours
  FirstPass(args, cmd);
  if (cmd.help || cmd.version) return cmd;
  optind = 0;
  for (int c; (c = getopt_long(argc, argv, ShortOptions(), LongOptions(), nullptr)) != -1;)
    if (!TakeOption(cmd, c, args, why)) return refuse();
  while (optind < argc)  // the arguments after "--"
    if (!TakeNonOption(cmd, argv[optind++], args, why)) return std::nullopt;
  if (!CheckCombination(cmd, why)) return std::nullopt;
  cmd.batch_options.form = cmd.form;
  if (cmd.batch) {
    cmd.batch_options.output = cmd.output;
    if (!tolmerand::PrepareBatchOptions(cmd.batch_options, why)) return std::nullopt;
  } else if (!tolmerand::CheckSecondsUnits(cmd.batch_options, why)) {
    return std::nullopt;
  }
  return cmd;
}

// ---- Help ------------------------------------------------------------------------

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

constexpr std::string_view kUsage =
    "Usage: tolmerand [--json | --csv] [--utc] [--precision N] [--leap-seconds FILE]\n"
    "                 [--fields KEY,... | --format TEMPLATE] [--add DURATION]...\n"
    "                 [--since VALUE...] [--until VALUE... --step DURATION]\n"
    "                 [--week-bits N [--near DATE]] [--sow-unit UNIT]\n"
    "                 [--unix-unit UNIT] FORM VALUE...\n"
    "       tolmerand --batch [FORM] [--json | --csv] [--utc] [--precision N]\n"
    "                 [--fields KEY,... | --format TEMPLATE] [--add DURATION]...\n"
    "                 [--since VALUE...] [--week-bits N [--near DATE]]\n"
    "                 [--leap-seconds FILE] [--columns LIST] [--delimiter CHAR]\n"
    "                 [--header] [--comment CHARS] [--keep] [--sow-unit UNIT]\n"
    "                 [--unix-unit UNIT] [--on-error skip|keep|stop]\n"
    "                 [--line-numbers] [FILE]\n"
    "       tolmerand --calendar [YYYY[-MM]] [--html | --svg] [--months 1|3] [--mjd]\n"
    "                 [--week-of gps|gal|bds] [--today none|YYYY-MM-DD]\n"
    "                 [--leap-seconds FILE]\n"
    "       tolmerand --leap-info [--leap-seconds FILE]\n"
    "       tolmerand TYPE VALUE...   the classic five-line report (see the manual)\n"
    "       tolmerand                 the classic dialogue\n"
    "Convert one GNSS epoch to every time scale and week numbering.\n";

constexpr std::string_view kFormsNote =
    "A date without a time of day is 00:00. Dates are GPS time unless --utc or a\n"
    "ZONE after the time: Z (UTC) or an offset east of UTC, +HH:MM or +HHMM, which\n"
    "is subtracted. QZSS time is GPS time: read a QZSS week with --gps.\n"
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

std::string HelpText() {
  std::string help(kUsage);
  help += "\nInput forms (exactly one):\n";
  std::string codes;
  for (const InputForm& f : tolmerand::InputForms()) {
    if (f.IsOption()) {
      const std::string text =
          std::string(f.help) + (f.example.empty() ? "" : ", e.g. " + std::string(f.example));
      help += HelpItem(std::string(f.name) + (f.values.empty() ? "" : " ") + std::string(f.values),
                       text, 40);
    } else {
      codes += (codes.empty() ? "" : " | ") + std::string(f.name) + " " + std::string(f.values);
    }
  }
  help += "  " + codes + "\n" + HelpItem("", "the classic type codes, at noon", 40);
  help += kFormsNote;
  help += "\nOptions:\n";
  for (const OptionRow& row : kOptions) {
    std::string left = row.short_name != '\0' ? std::string("-") + row.short_name + ", " : "";
    left += std::string("--") + row.name + (row.value.empty() ? "" : " ") + std::string(row.value);
    help += HelpItem(left, ExpandHelp(row.help), 24);
  }
  return help + "\n" + std::string(kTemplateNote) + "\n" + std::string(kClosing);
}

// ---- Running ------------------------------------------------------------------------

// The options' reading of the values: --utc, and --week-bits with the epoch
// of --near (a --date value) or of the system clock; nullopt and the reason
// for a --near value that names no epoch.
std::optional<tolmerand::ReadOptions> Reading(const Command& cmd,
                                              const tolmerand::LeapSecondList& leaps,
                                              std::string& why) {
  tolmerand::ReadOptions read{cmd.utc, cmd.week_bits, {}};
  read.sow_unit = cmd.batch_options.sow_unit.value_or(tolmerand::SecondsUnit::kSecond);
  read.unix_unit = cmd.batch_options.unix_unit.value_or(tolmerand::SecondsUnit::kSecond);
  if (cmd.week_bits == 0) return read;
  read.clock = cmd.near == nullptr;
  const std::string_view near[] = {cmd.near ? cmd.near : ""};
  const InputForm& form = *tolmerand::FindInputForm(cmd.near ? "--date" : "--now");
  const std::optional<tolmerand::ParsedEpoch> reference =
      tolmerand::ParseEpoch(form, tolmerand::FormValues(near, cmd.near ? 1 : 0), false, leaps, why);
  if (!reference) {
    why.replace(0, form.name.size(), "--near");  // "--date VALUE: ..." as the user wrote it
    return std::nullopt;
  }
  read.near = reference->time;
  return read;
}

// The epoch of a second set of values (--since, --until) in the input's
// form, read as the input's, or nullopt and the message.
std::optional<tolmerand::ParsedEpoch> ParseSecondEpoch(const Command& cmd, const SecondEpoch& e,
                                                       const tolmerand::ReadOptions& read,
                                                       const tolmerand::LeapSecondList& leaps,
                                                       std::string& why) {
  std::optional<tolmerand::ParsedEpoch> t =
      tolmerand::ParseEpoch(*cmd.form, e.values, read, leaps, why);
  if (!t) why = "--" + std::string(e.option) + ": " + why;
  return t;
}

// The records of the range from `first` to --until by --step, streamed.
int WriteRange(const Command& cmd, tolmerand::GpsTime first, std::uint32_t decimals,
               std::optional<tolmerand::GpsTime> since, const tolmerand::ReadOptions& read,
               const tolmerand::LeapSecondList& leaps) {
  std::string why;
  const std::optional<tolmerand::ParsedEpoch> end =
      ParseSecondEpoch(cmd, cmd.until, read, leaps, why);
  if (!end) {
    tolmerand::WriteMessage(std::cerr, why);
    return tolmerand::kInvalidStatus;
  }
  const bool utc_calendar = tolmerand::ReadsUtc(*cmd.form, cmd.utc);
  std::optional<tolmerand::EpochRange> range =
      tolmerand::EpochRange::Make(first, end->time, cmd.step, utc_calendar ? &leaps : nullptr, why);
  if (!range) {
    std::string until = "--until";
    for (const std::string_view v : cmd.until.values) (until += ' ') += v;
    tolmerand::WriteMessage(std::cerr, until + ": " + why);
    return tolmerand::kInvalidStatus;
  }
  decimals = cmd.precision.value_or(std::max(decimals, end->decimals));
  std::string block = tolmerand::RecordHeader(cmd.output, since.has_value());
  int status = tolmerand::kConvertedStatus;
  tolmerand::GpsTime t{};
  tolmerand::CivilTime missing{};
  for (tolmerand::EpochRange::Step step;
       (step = range->Next(t, missing)) != tolmerand::EpochRange::kEnd;) {
    if (step == tolmerand::EpochRange::kNoSuchTime) {  // its message, after the records before it
      std::cout.write(block.data(), static_cast<std::streamsize>(block.size())).flush();
      block.clear();
      tolmerand::WriteMessage(std::cerr,
                              tolmerand::NoSuchTimeText(range->number(), missing, leaps));
      status = tolmerand::kInvalidStatus;
    } else {
      tolmerand::AppendRecord(block, tolmerand::ComputeRecord(t, leaps, decimals, since),
                              cmd.output);
    }
    if (block.size() < tolmerand::kBatchBlock && std::cout) continue;
    std::cout.write(block.data(), static_cast<std::streamsize>(block.size()));
    block.clear();
    if (!std::cout) return status;  // main reports the failed write
  }
  std::cout.write(block.data(), static_cast<std::streamsize>(block.size()));
  return status;
}

// One epoch, moved by --add: its record on standard output (or the records
// of its range), or its message and status 1.
int ConvertOne(const Command& cmd, const tolmerand::ReadOptions& read,
               const tolmerand::LeapSecondList& leaps) {
  std::string why;
  const std::optional<tolmerand::ParsedEpoch> epoch =
      tolmerand::ParseEpoch(*cmd.form, cmd.values, read, leaps, why);
  std::optional<tolmerand::ParsedEpoch> since;
  if (epoch && cmd.since.option) since = ParseSecondEpoch(cmd, cmd.since, read, leaps, why);
  if (!epoch || (cmd.since.option && !since)) {
    tolmerand::WriteMessage(std::cerr, why);
    return tolmerand::kInvalidStatus;
  }
  std::optional<tolmerand::ParsedEpoch> moved = epoch;
  if (!cmd.adds.empty())
    moved = tolmerand::ShiftEpoch(*epoch, cmd.add, *cmd.form, cmd.utc, leaps, why);
  if (!moved) {
    tolmerand::WriteMessage(std::cerr, cmd.adds + ": " + why);
    return tolmerand::kInvalidStatus;
  }
  const std::uint32_t decimals =
      std::max({epoch->decimals, since ? since->decimals : 0, cmd.add_decimals,
                cmd.step_text ? tolmerand::DurationDecimals(cmd.step) : 0});
  const std::optional<tolmerand::GpsTime> since_time =
      since ? std::optional(since->time) : std::nullopt;
  if (cmd.until.option) return WriteRange(cmd, moved->time, decimals, since_time, read, leaps);
  const tolmerand::EpochRecord record = tolmerand::ComputeRecord(
      moved->time, leaps, cmd.precision.value_or(decimals), since_time, moved->file);
  tolmerand::WriteRecord(std::cout, record, cmd.output);
  return tolmerand::kConvertedStatus;
}

// The batch, with the options that apply to each line and those of its
// table, completed by ParseCommandLine.
int RunBatch(const Command& cmd, const tolmerand::ReadOptions& read,
             const tolmerand::LeapSecondList& leaps) {
  tolmerand::BatchOptions options = cmd.batch_options;
  options.form = cmd.form;
  options.read = read;
  options.read.in_seconds = true;  // a table's columns are read as seconds (Columns.h)
  options.output = cmd.output;
  options.precision = cmd.precision;
  options.file = cmd.batch_file;
  options.add = cmd.add;
  options.min_decimals = cmd.add_decimals;
  if (cmd.since.option) {
    std::string why;
    const std::optional<tolmerand::ParsedEpoch> since =
        ParseSecondEpoch(cmd, cmd.since, read, leaps, why);
    if (!since) {
      tolmerand::WriteMessage(std::cerr, why);
      return tolmerand::kInvalidStatus;
    }
    options.since = since->time;
    options.min_decimals = std::max(options.min_decimals, since->decimals);
  }
  return tolmerand::RunBatchCommand(options, leaps, std::cout, std::cerr);
}

}  // namespace

int RunModern(int argc, char* argv[]) {
  std::string why, hint;
  const std::optional<Command> cmd = ParseCommandLine(argc, argv, why, hint);
  if (!cmd) return tolmerand::ReportUsageError(std::cerr, why, hint);
  if (cmd->help) {
    std::cout << HelpText();
    return tolmerand::kConvertedStatus;
  }
  if (cmd->version) {
    std::cout << "tolmerand " TOLMERAND_VERSION "\n";
    return tolmerand::kConvertedStatus;
  }
  tolmerand::LeapSecondData leap_data;  // the list, its file's name and a message: 9 KiB
  if (!tolmerand::LoadLeapData(cmd->leap_file, leap_data, std::cerr))
    return tolmerand::kInvalidStatus;
  if (cmd->leap_info) {
    tolmerand::WriteLeapInfo(std::cout, leap_data);
    return tolmerand::kConvertedStatus;
  }
  const tolmerand::LeapSecondList& leaps = leap_data.list;
  if (cmd->calendar)
    return tolmerand::RunCalendar(cmd->calendar_value, cmd->calendar_options, leaps, std::cout,
                                  std::cerr);
  const std::optional<tolmerand::ReadOptions> read = Reading(*cmd, leaps, why);
  if (!read) {
    tolmerand::WriteMessage(std::cerr, why);
    return tolmerand::kInvalidStatus;
  }
  if (cmd->batch) return RunBatch(*cmd, *read, leaps);
  return ConvertOne(*cmd, *read, leaps);
}
