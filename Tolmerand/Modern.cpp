/*
 * Reads the option-style command line and runs the task it names: one epoch's conversion, a batch
 * of lines, a calendar, the leap-second listing, the help or the version. Each option other than
 * an input form is a row of kOptions whose apply function records it in a Command. getopt_long's
 * table is built from those rows, the input forms spelled as options and a few kept abbreviations.
 * getopt_long runs twice over argv: the first pass only notes --batch, --calendar, --help and
 * --version, which change how the rest is read, and the second applies every option and bare
 * argument in order before CheckCombination refuses what cannot go together. RunModern answers
 * help and version at once; otherwise it loads the leap-second data and hands it to the chosen
 * task.
 */
#include "Tolmerand/Modern.h"

#include <getopt.h>

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Tolmerand/BatchCommand.h"
#include "Tolmerand/CalendarCommand.h"
#include "Tolmerand/EpochInput.h"
#include "Tolmerand/EpochRecord.h"
#include "Tolmerand/LeapData.h"
#include "Tolmerand/Process.h"
#include "gdata/LeapSecondList.h"

namespace {

using tolmerand::Fail;
using tolmerand::InputForm;
using tolmerand::RecordFormat;

// ---- The command line ---------------------------------------------------------

struct Command {
  bool help = false;     // --help or --version, whichever comes first, wins over
  bool version = false;  // everything else on the line
  RecordFormat format = RecordFormat::kText;
  const char* format_option = nullptr;  // the option that chose `format`
  bool utc = false;
  // Empty unless --precision was given; ConvertOne then falls back to the decimals of the input.
  std::optional<std::uint32_t> precision;
  const char* leap_file = nullptr;
  bool leap_info = false;  // --leap-info: show the leap-second data in use
  bool batch = false;                // --batch: the form's values come from the lines
  const char* batch_file = nullptr;  // --batch FILE
  bool calendar = false;
  bool calendar_mode = false;                   // --calendar anywhere: its options are taken
  const char* calendar_value = nullptr;         // --calendar YYYY[-MM]
  tolmerand::CalendarOptions calendar_options;  // --html, --months ... (and --mjd with --calendar)
  // An entry of InputForms(); null until a form is taken, and it may stay null with --batch.
  const InputForm* form = nullptr;
  // Views of argv's strings, in the order given.
  std::vector<std::string_view> values;
  tolmerand::BatchOptions batch_options;      // --columns, --keep, --on-error ...
  std::vector<std::string_view> batch_given;  // the names of those given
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
  // Returns false with `why` set; an apply may also take the next argument as its value, advancing
  // optind so that getopt_long goes on after it.
  bool (*apply)(Command& cmd, const OptionRow& row, const char* value, Arguments& args,
                std::string& why);
};

// The same format twice is accepted; only a second, different one fails, naming both options:
// '--json --csv' gives '--json and --csv exclude each other'.
bool SetFormat(Command& cmd, RecordFormat format, const char* option, std::string& why) {
  if (cmd.format_option != nullptr && cmd.format != format)
    return Fail(why, std::string(cmd.format_option) + " and " + option + " exclude each other");
  cmd.format = format;
  // format_option keeps the spelling of the option that first set the format.
  cmd.format_option = option;
  return true;
}

bool ApplyJson(Command& cmd, const OptionRow&, const char*, Arguments&, std::string& why) {
  return SetFormat(cmd, RecordFormat::kJson, "--json", why);
}

bool ApplyCsv(Command& cmd, const OptionRow&, const char*, Arguments&, std::string& why) {
  return SetFormat(cmd, RecordFormat::kCsv, "--csv", why);
}

bool ApplyUtc(Command& cmd, const OptionRow&, const char*, Arguments&, std::string&) {
  cmd.utc = true;
  return true;
}

bool ApplyPrecision(Command& cmd, const OptionRow&, const char* value, Arguments&,
                    std::string& why) {
  if (cmd.precision) return Fail(why, "--precision given twice");
  // Only one digit from 0 to kMaxSecondsDecimals passes: '12' fails on its second byte, and an
  // empty value from '--precision=' fails on its first, the terminator.
  if (value[0] < '0' || value[0] > '0' + static_cast<int>(tolmerand::kMaxSecondsDecimals) ||
      value[1] != '\0')
    return Fail(why, "--precision takes a number of decimals, 0 to " +
                         std::to_string(tolmerand::kMaxSecondsDecimals) + ", not '" + value + "'");
  cmd.precision = static_cast<std::uint32_t>(value[0] - '0');
  return true;
}

bool ApplyLeapSeconds(Command& cmd, const OptionRow&, const char* value, Arguments&,
                      std::string& why) {
  // A second --leap-seconds fails instead of replacing the first.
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
  // Without '=', the next argument is taken as the YYYY[-MM] when it does not start with '-'; the
  // increment keeps getopt_long from returning it again as a non-option.
  if (!value && optind < args.argc && args.argv[optind][0] != '-') value = args.argv[optind++];
  // In calendar mode TakeNonOption takes a bare argument as the value, so '2024 --calendar 2025'
  // arrives here with a value already set and fails.
  if (value && cmd.calendar_value)  // a value came before --calendar
    return Fail(why, std::string("extra argument '") + value + "'");
  if (value) cmd.calendar_value = value;
  return true;
}

// An option of --calendar, told by its name (Tolmerand/CalendarCommand.h); a
// value may also follow as the next argument.
bool ApplyCalendarOption(Command& cmd, std::string_view name, const char* value, Arguments& args,
                         std::string& why) {
  // calendar_mode comes from the first pass, so an option such as --html is accepted before
  // --calendar on the line as well as after it.
  if (!cmd.calendar_mode)
    return Fail(why, "--" + std::string(name) + " applies to --calendar only");
  // Only an option that takes a value borrows the next argument, so the argument after --html
  // stays a non-option.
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

// ---- The options of --batch (Tolmerand/BatchCommand.h) ----

// Notes a batch option; false when it was given twice or without --batch.
bool TakeBatchOption(Command& cmd, const OptionRow& row, std::string& why) {
  const std::string shown = "--" + std::string(row.name);
  if (!cmd.batch) return Fail(why, shown + " applies to --batch only");
  // batch_given holds views of the rows' names, which are string literals, so a linear search
  // finds a repeat.
  for (const std::string_view given : cmd.batch_given)
    if (given == row.name) return Fail(why, shown + " given twice");
  cmd.batch_given.emplace_back(row.name);
  return true;
}

// Notes an option that makes the batch's lines rows of a table.
bool TakeTableOption(Command& cmd, const OptionRow& row, std::string& why) {
  if (!TakeBatchOption(cmd, row, why)) return false;
  // Only the first table option is recorded, with its dashes: '--header --keep' keeps '--header'.
  if (cmd.batch_options.table_option.empty())
    cmd.batch_options.table_option = "--" + std::string(row.name);
  return true;
}

bool ApplyColumns(Command& cmd, const OptionRow& row, const char* value, Arguments&,
                  std::string& why) {
  std::string reason;
  if (!TakeTableOption(cmd, row, why)) return false;
  if (!tolmerand::ParseColumnSpec(value, cmd.batch_options.columns.columns, reason))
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
  // The flag is set before the check; on a failure the whole parse is given up, so this order has
  // no effect.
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

// --sow-unit and --unix-unit.
bool ApplySecondsUnit(Command& cmd, const OptionRow& row, const char* value, Arguments&,
                      std::string& why) {
  if (!TakeTableOption(cmd, row, why)) return false;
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

// The row order is the order of the help's option list, and a row without a short letter gets its
// getopt_long code from its index through CodeOf.
constexpr OptionRow kOptions[] = {
    {"utc", '\0', no_argument, "",
     "read the values as UTC instead of GPS time: {reads-utc}; {is-utc} are UTC anyway; with "
     "{never-utc}, whose values are never UTC, it is an error",
     &ApplyUtc},
    {"precision", '\0', required_argument, "N",
     "write every seconds field with N decimals, 0 to 9 (default: the input's, 3 to 9); MJD and "
     "JD then carry max(9, N + 5) decimals, the decimal year max(10, N + 8)",
     &ApplyPrecision},
    {"leap-seconds", '\0', required_argument, "FILE",
     "leap seconds from FILE, in the IETF/IERS leap-seconds.list format (its #h hash checked); "
     "without it, the file named by TOLMERAND_LEAP_SECONDS, else the system's tzdata file when it "
     "expires later than the built-in table, else that table",
     &ApplyLeapSeconds},
    {"leap-info", '\0', no_argument, "", "show the leap-second data in use and exit",
     &ApplyLeapInfo},
    {"json", '\0', no_argument, "", "one JSON object", &ApplyJson},
    {"csv", '\0', no_argument, "", "a CSV header and one row", &ApplyCsv},
    {"batch", '\0', no_argument, "[FORM]",
     "read epochs one per line from FILE or standard input, each line the values of FORM "
     "(without FORM: a type code or a form and its values); one record per line: a line of "
     "key=value pairs, a CSV row or a JSON line",
     &ApplyNothing},
    {"columns", '\0', required_argument, "SPEC",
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
     "with --batch: write the table back, each line with the converted fields added in its "
     "delimiter (before a trailing comment), the header with the keys, comment and blank lines "
     "as they are; with --json, the line's columns as an object \"input\"",
     &ApplyKeep},
    {"sow-unit", '\0', required_argument, "s|ms|us|ns",
     "with --batch: the unit of the second of week of --gps, --gal and --bds (default s)",
     &ApplySecondsUnit},
    {"unix-unit", '\0', required_argument, "s|ms|us|ns",
     "with --batch: the unit of the seconds of --unix (default s)", &ApplySecondsUnit},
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
  // A linear search at compile time; an unknown name gives an empty view.
  for (const OptionRow& row : kOptions)
    if (std::string_view(row.name) == name) return row.value;
  return {};
}
// True when `joined` is the names of a table joined by '|'.
template <class Table, class Name>
constexpr bool JoinedBy(std::string_view joined, const Table& table, Name name) {
  // Each name must be the next prefix of `joined`, with a '|' between names and nothing left over:
  // 'x|y' matches names x and y, while 'x|y|' and 'xy' do not.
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
// The help's value names are checked at compile time against the tables the values are parsed
// with; a name added to one table and not to the help fails the build.
static_assert(JoinedBy(RowValue("on-error"), tolmerand::kOnErrorNames,
                       [](std::string_view n) { return n; }));
static_assert(JoinedBy(RowValue("sow-unit"), tolmerand::kSecondsUnits,
                       [](const tolmerand::SecondsUnitInfo& u) { return u.name; }));
static_assert(RowValue("unix-unit") == RowValue("sow-unit"));
constexpr std::size_t kOptionCount = std::size(kOptions);

// getopt_long's codes: a short option's letter, else a base and the row's index.
constexpr int kOptionCode = 256;
// Both bases lie above every char, so no row or form code meets a short letter or getopt_long's 1,
// ':' and '?'; row codes stay below kFormCode only while there are fewer than 256 rows.
constexpr int kFormCode = 512;

int CodeOf(std::size_t row) {
  // 'h' for help, 256 for row 0, utc.
  return kOptions[row].short_name != '\0' ? kOptions[row].short_name
                                          : kOptionCode + static_cast<int>(row);
}

// Null for any code that is no row's, such as a form's code or getopt_long's 1.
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
  // Built once, on the first call, and never changed afterwards, so the returned pointer stays
  // valid for both passes.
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
    // Each abbreviation copies the has_arg and code of the entry it names, and only the `named`
    // entries before any abbreviation are searched, so 'he' behaves exactly as 'help'.
    for (const auto& [abbreviation, name] : kKeptAbbreviations)
      for (std::size_t i = 0; i < named; ++i)
        if (t[i].name == name) t.push_back({abbreviation, t[i].has_arg, nullptr, t[i].val});
    // The zeroed entry ends the table for getopt_long.
    t.push_back({nullptr, 0, nullptr, 0});
    return t;
  }();
  return table.data();
}

// "-:" (non-options in order, ':' for a missing value) and the short letters.
const char* ShortOptions() {
  static const std::string letters = [] {
    // With the rows of kOptions, the result is '-:hV'.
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
  // '-5' and '-.5' are values; '--utc', '-x' and a lone '-' are not.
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
  // Only one form per command line, whether it is named by an option or by a type code.
  if (cmd.form)
    return Fail(why, "two input forms: " + cmd.form->Display() + " and " + form.Display());
  cmd.form = &form;
  // With --batch the values come from the input's lines, so the form is only noted.
  if (cmd.batch) {
    if (!first) return true;
    return Fail(why, "--batch " + form.Display() + " takes no value: the lines hold them");
  }
  const std::size_t want = form.ValueCount();
  if (first) cmd.values.emplace_back(first);
  // Values are gathered until the form has them all or the next argument looks like an option;
  // optind moves past each, so getopt_long does not see it again. For a two-value form given as
  // '--form=A B', A arrives as `first` and B is taken here; given as '--form A B', both are taken
  // here.
  while (cmd.values.size() < want && optind < args.argc && IsValue(args.argv[optind]))
    cmd.values.emplace_back(args.argv[optind++]);
  if (cmd.values.size() < want)
    return Fail(why, "missing value: " + form.Display() + " takes " + std::string(form.values));
  return true;
}

// A non-option argument: the batch's FILE, a classic type code with its
// values, or one too many.
bool TakeNonOption(Command& cmd, const char* arg, Arguments& args, std::string& why) {
  // The order of the checks decides what a bare argument is: first the batch's FILE, then the
  // calendar's YYYY[-MM], then an error when nothing more is expected, and only then a type code
  // that starts a form.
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
  // FindInputForm may also find a form spelled as an option; given as a bare argument, e.g. after
  // '--', it is refused.
  if (!form || form->IsOption())
    return Fail(why, std::string("unexpected argument '") + arg +
                         "' (an input form, e.g. --date, or a type code " + TypeCodes() + ")");
  return TakeForm(cmd, *form, nullptr, args, why);
}

// The reason of getopt_long's '?': a value given to an option that takes
// none (optopt is then its code), or an unknown option.
std::string UnknownOption(const Arguments& args) {
  const std::string arg = args.argv[optind - 1];
  // A long option given '=value' when it takes none comes back with its code in optopt, a form's
  // code included: '--help=x' gives "option '--help=x' takes no value".
  if (optopt >= kOptionCode || RowOf(optopt) != nullptr)
    return "option '" + arg + "' takes no value";
  // An unknown short letter leaves the letter in optopt; an unknown long option leaves zero, which
  // falls through to the last message.
  if (optopt > 0 && optopt < kOptionCode)
    return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
  return "unknown option '" + arg + "'";
}

// One code of getopt_long.
bool TakeOption(Command& cmd, int code, Arguments& args, std::string& why) {
  // The leading '-' of ShortOptions makes getopt_long return each non-option in place as code 1,
  // with the argument in optarg.
  if (code == 1) return TakeNonOption(cmd, optarg, args, why);
  // Only the required-argument rows can end in ':', so their help value names what is missing:
  // '--leap-seconds' as the last argument gives 'missing value: --leap-seconds takes FILE'.
  if (code == ':')
    return Fail(why, std::string("missing value: ") + args.argv[optind - 1] + " takes " +
                         std::string(RowOf(optopt) ? RowOf(optopt)->value : "a value"));
  if (code == '?') return Fail(why, UnknownOption(args));
  if (code >= kFormCode) {
    const InputForm& form = tolmerand::InputForms()[static_cast<std::size_t>(code - kFormCode)];
    // The form table's --mjd doubles as a calendar option once --calendar is anywhere on the line.
    if (cmd.calendar_mode && form.name == "--mjd")  // the calendar's --mjd
      return ApplyCalendarOption(cmd, "mjd", optarg, args, why);
    return TakeForm(cmd, form, optarg, args, why);
  }
  // Every code left is a row's: the forms and getopt_long's special codes were handled above.
  const OptionRow& row = *RowOf(code);
  return row.apply(cmd, row, optarg, args, why);
}

// The first pass notes --batch and --calendar (in any spelling getopt_long
// takes, such as "--bat"): --batch decides whether a form takes values,
// --calendar makes --mjd its option; and the first of --help and --version.
// Its errors wait for the second pass.
void FirstPass(Arguments& args, Command& cmd) {
  optind = 0;  // a full start of getopt, also on a second call in one process
  for (int c;
       (c = getopt_long(args.argc, args.argv, ShortOptions(), LongOptions(), nullptr)) != -1;) {
    const OptionRow* row = RowOf(c);
    // Non-options, form codes and errors are passed over; the second pass handles them, so an
    // unknown option does not hide a later --help.
    if (row == nullptr) continue;
    const std::string_view name = row->name;
    if (name == "batch") cmd.batch = true;
    if (name == "calendar") cmd.calendar_mode = true;
    // Once help or version is set, later ones are ignored: '--version --help' shows the version.
    if (!cmd.help && !cmd.version) {
      cmd.help = name == "help";
      cmd.version = name == "version";
    }
  }
}

// Combinations the options cannot make.
bool CheckCombination(const Command& cmd, std::string& why) {
  // --calendar excludes the conversion options, but --leap-seconds is allowed, and RunModern loads
  // it before the calendar runs.
  if (cmd.calendar && (cmd.batch || cmd.form || cmd.format_option || cmd.utc || cmd.precision))
    return Fail(why, "--calendar takes no other option or epoch");
  if (cmd.calendar)
    if (const std::optional<std::string> e =
            tolmerand::CheckCalendarOptions(cmd.calendar_options, cmd.calendar_value))
      return Fail(why, *e);
  // A batch FORM fixes what each line's values mean, so a form without values is refused.
  if (cmd.batch && cmd.form && cmd.form->ValueCount() == 0)
    return Fail(why, "--batch " + cmd.form->Display() + ": a form with values is needed");
  if (cmd.leap_info &&
      (cmd.batch || cmd.form || cmd.calendar || cmd.format_option || cmd.utc || cmd.precision))
    return Fail(why, "--leap-info takes no epoch and no option but --leap-seconds");
  // Something to do is required: a form, a batch, a calendar or the leap-second listing.
  if (!cmd.form && !cmd.batch && !cmd.calendar && !cmd.leap_info)
    return Fail(why, "no epoch given");
  // The --utc rule is checked here only when a form is given on the command line.
  return !cmd.form || tolmerand::CheckUtcRule(*cmd.form, cmd.utc, why);
}

std::optional<Command> ParseCommandLine(int argc, char* argv[], std::string& why) {
  Command cmd;
  Arguments args{argc, argv};
  opterr = 0;  // the messages are ours
  FirstPass(args, cmd);
  // With --help or --version the second pass is skipped, so 'tolmerand --bogus --help' still shows
  // the help.
  if (cmd.help || cmd.version) return cmd;
  // The second pass restarts getopt_long from the first argument and applies each option in order.
  optind = 0;
  for (int c; (c = getopt_long(argc, argv, ShortOptions(), LongOptions(), nullptr)) != -1;)
    if (!TakeOption(cmd, c, args, why)) return std::nullopt;
  while (optind < argc)  // the arguments after "--"
    if (!TakeNonOption(cmd, argv[optind++], args, why)) return std::nullopt;
  if (!CheckCombination(cmd, why)) return std::nullopt;
  if (cmd.batch) {
    // The batch learns its form, which stays null without FORM, before PrepareBatchOptions checks
    // the options together.
    cmd.batch_options.form = cmd.form;
    if (!tolmerand::PrepareBatchOptions(cmd.batch_options, why)) return std::nullopt;
  }
  return cmd;
}

// ---- Help ------------------------------------------------------------------------

constexpr std::size_t kHelpWidth = 79;

// `left` in a column of `column` characters (or a line of its own when
// longer), then `text` wrapped at kHelpWidth, its lines indented to the column.
std::string HelpItem(const std::string& left, std::string_view text, std::size_t column) {
  // For left '--utc' and column 24, out is '  --utc', 7 characters, padded with 17 blanks; a left
  // part long enough that fewer than two blanks would follow it ends its own line, and the text
  // starts on the next line, indented to the column.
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
    // A word moves to a new line only when the line already holds one, so a word wider than the
    // space stays whole on an overlong line.
    if (at > column && at + 1 + word.size() > kHelpWidth) {
      (out += '\n').append(column, ' ');
      at = column;
    } else if (at > column) {
      out += ' ';
      ++at;
    }
    out += word;
    at += word.size();
    // Each blank is a word break, so two blanks in a row yield an empty word and a doubled blank
    // in the output.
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
  // 'type' or 'types' goes before the codes, chosen by their count.
  if (code_count > 0) codes = (code_count > 1 ? "types " : "type ") + codes;
  // The comma between the two parts appears only when both are non-empty.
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
  return s;
}

constexpr std::string_view kUsage =
    "Usage: tolmerand [--json | --csv] [--utc] [--precision N] [--leap-seconds FILE]\n"
    "                 FORM VALUE...\n"
    "       tolmerand --batch [FORM] [--json | --csv] [--utc] [--precision N]\n"
    "                 [--leap-seconds FILE] [--columns SPEC] [--delimiter CHAR]\n"
    "                 [--header] [--comment CHARS] [--keep] [--sow-unit UNIT]\n"
    "                 [--unix-unit UNIT] [--on-error skip|keep|stop] [--line-numbers]\n"
    "                 [FILE]\n"
    "       tolmerand --calendar [YYYY[-MM]] [--html | --svg] [--months 1|3] [--mjd]\n"
    "                 [--week-of gps|gal|bds] [--today none|YYYY-MM-DD] [--leap-seconds FILE]\n"
    "       tolmerand --leap-info [--leap-seconds FILE]\n"
    "       tolmerand TYPE VALUE...   the classic five-line report (see the manual)\n"
    "       tolmerand                 the classic dialogue\n"
    "Convert one GNSS epoch to every time scale and week numbering.\n";

constexpr std::string_view kFormsNote =
    "A date without a time of day is 00:00. Dates are GPS time unless --utc.\n"
    "Every value is read to the nanosecond from its decimal text; more digits round\n"
    "once, to the nearest nanosecond (a half up). Seconds are written with as many\n"
    "decimals as the input gave (an MJD or JD: 5 fewer, a decimal year: 8 fewer),\n"
    "3 to 9, unless --precision.\n";

constexpr std::string_view kClosing =
    "Range: 1901-01-01 to 2199-12-31T23:59:59.999999999, GPS time, checked on the\n"
    "epoch rounded to the nanosecond. A quantity that does not exist at the epoch\n"
    "(GPS weeks before 1980-01-06, Galileo before 1999-08-22, BeiDou before\n"
    "2006-01-01, UTC, TAI, GLONASS and Unix time before 1972-01-01) is '-' in text,\n"
    "null in JSON and empty in CSV.\n"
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
      // Option forms each get a help item; the type codes are gathered into one line of
      // alternatives, 'A VALUES | B VALUES', with a single item of help below it.
      help += HelpItem(std::string(f.name) + (f.values.empty() ? "" : " ") + std::string(f.values),
                       f.help, 40);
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
    // Placeholders are expanded before wrapping, so the lines are measured on the final text.
    help += HelpItem(left, ExpandHelp(row.help), 24);
  }
  return help + "\n" + std::string(kClosing);
}

// ---- Running ------------------------------------------------------------------------

// One epoch: its record on standard output, or its message and status 1.
int ConvertOne(const Command& cmd, const tolmerand::LeapSecondList& leaps) {
  std::string why;
  const std::optional<tolmerand::ParsedEpoch> epoch =
      tolmerand::ParseEpoch(*cmd.form, cmd.values, cmd.utc, leaps, why);
  if (!epoch) {
    tolmerand::WriteMessage(std::cerr, why);
    return tolmerand::kInvalidStatus;
  }
  const tolmerand::EpochRecord record =
      tolmerand::ComputeRecord(epoch->time, leaps, cmd.precision.value_or(epoch->decimals));
  tolmerand::WriteRecord(std::cout, record, cmd.format);
  return tolmerand::kConvertedStatus;
}

}  // namespace

int RunModern(int argc, char* argv[]) {
  std::string why;
  const std::optional<Command> cmd = ParseCommandLine(argc, argv, why);
  if (!cmd) return tolmerand::ReportUsageError(std::cerr, why);
  // Help and version return before the leap-second data is loaded, so they work even when that
  // data cannot be loaded.
  if (cmd->help) {
    std::cout << HelpText();
    return tolmerand::kConvertedStatus;
  }
  if (cmd->version) {
    std::cout << "tolmerand " TOLMERAND_VERSION "\n";
    return tolmerand::kConvertedStatus;
  }
  tolmerand::LeapSecondData leap_data;  // the list, its file's name and a message: 9 KiB
  // A leap-second source that cannot be loaded ends the run with the invalid-input status; the
  // message is left to LoadLeapData, which is given std::cerr.
  if (!tolmerand::LoadLeapData(cmd->leap_file, leap_data, std::cerr))
    return tolmerand::kInvalidStatus;
  // The listing comes after loading, so it shows the data that was loaded, --leap-seconds
  // included.
  if (cmd->leap_info) {
    tolmerand::WriteLeapInfo(std::cout, leap_data);
    return tolmerand::kConvertedStatus;
  }
  const tolmerand::LeapSecondList& leaps = leap_data.list;
  if (cmd->calendar)
    return tolmerand::RunCalendar(cmd->calendar_value, cmd->calendar_options, leaps, std::cout,
                                  std::cerr);
  if (cmd->batch) {
    // The batch gets a copy of its options, completed from the options every task shares.
    tolmerand::BatchOptions options = cmd->batch_options;
    options.utc = cmd->utc;
    options.format = cmd->format;
    options.precision = cmd->precision;
    options.file = cmd->batch_file;
    return tolmerand::RunBatchCommand(options, leaps, std::cout, std::cerr);
  }
  return ConvertOne(*cmd, leaps);
}
