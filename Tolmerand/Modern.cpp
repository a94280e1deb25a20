#include "Tolmerand/Modern.h"

#include <getopt.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Tolmerand/BatchCommand.h"
#include "Tolmerand/CalendarCommand.h"
#include "Tolmerand/EpochInput.h"
#include "Tolmerand/EpochRecord.h"
#include "gdata/LeapSecondList.h"

namespace {

using tolmerand::InputForm;

constexpr const char* kHelp =
    "Usage: tolmerand [--json | --csv] [--utc] [--leap-seconds FILE] FORM VALUE...\n"
    "       tolmerand --batch [FORM] [--json | --csv] [--utc] [--leap-seconds FILE] [FILE]\n"
    "       tolmerand --calendar [YYYY[-MM]] [--html | --svg] [--months 1|3] [--mjd]\n"
    "                 [--week-of gps|gal|bds] [--today none|YYYY-MM-DD] [--leap-seconds FILE]\n"
    "       tolmerand TYPE VALUE...   the classic five-line report (see the manual)\n"
    "       tolmerand                 the classic dialogue\n"
    "Convert one GNSS epoch to every time scale and week numbering.\n"
    "\n"
    "Input forms (exactly one):\n"
    "  --date YYYY-MM-DD[THH:MM[:SS[.fff]]]  calendar date and time (a blank may stand for T)\n"
    "  --doy YYYY-DDD[THH:MM[:SS[.fff]]]     year, day of year and time\n"
    "  --ydec YEAR.FRACTION                  decimal year\n"
    "  --mjd DAY[.FRACTION]                  Modified Julian Date\n"
    "  --jd JD                               Julian date\n"
    "  --gps WEEK SOW                        GPS week and second of week\n"
    "  --gal WEEK SOW                        Galileo System Time week and second of week\n"
    "  --bds WEEK SOW                        BeiDou Time week and second of week\n"
    "  --unix SECONDS                        Unix time (UTC)\n"
    "  --now                                 the system clock (UTC)\n"
    "  1 YYYY MM DD | 2 YYYY DOY | 3 YYYY.DDDDDD | 4 MJD | 5 WWWW DW\n"
    "                                        the classic type codes, at noon\n"
    "A date without a time of day is 00:00. Dates are GPS time unless --utc.\n"
    "\n"
    "Options:\n"
    "  --utc                 read a date, day-of-year, decimal-year, MJD or JD input\n"
    "                        (and the type codes 1 to 4) as UTC instead of GPS time\n"
    "  --leap-seconds FILE   leap seconds from FILE, in the IETF/IERS leap-seconds.list\n"
    "                        format, instead of the built-in table\n"
    "  --json                one JSON object\n"
    "  --csv                 a CSV header and one row\n"
    "  --batch [FORM]        read epochs one per line from FILE or standard input,\n"
    "                        each line the values of FORM (without FORM: a type code\n"
    "                        or a form and its values); one record per line: a line of\n"
    "                        key=value pairs, a CSV row or a JSON line\n"
    "  --calendar [YYYY[-MM]]  GNSS calendar of a month or a year (default: this month)\n"
    "  --html                with --calendar: one standalone HTML page to print (a year\n"
    "                        on one landscape A4 or Letter page) or to publish\n"
    "  --svg                 with --calendar: one SVG document\n"
    "  --months 1|3          with --calendar: the month alone, or with the months\n"
    "                        before and after it\n"
    "  --mjd                 with --calendar: a line of MJDs under each week\n"
    "  --week-of gps|gal|bds  with --calendar: GPS, Galileo or BeiDou weeks on the rows\n"
    "  --today none|YYYY-MM-DD  with --calendar: the day to highlight (default: the\n"
    "                        system clock's date, UTC), none for no highlight\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the program name and version and exit\n"
    "\n"
    "Range: 1901-01-01 to 2199-12-31, GPS time. A quantity that does not exist at\n"
    "the epoch (GPS weeks before 1980-01-06, Galileo before 1999-08-22, BeiDou\n"
    "before 2006-01-01, UTC, TAI, GLONASS and Unix time before 1972-01-01) is\n"
    "'-' in text, null in JSON and empty in CSV.\n"
    "Exit status: 0 converted, 1 invalid epoch, leap-second file, batch line or\n"
    "input file that cannot be opened, calendar year, 2 usage error, 74 input\n"
    "or output failed (a read or a write), 141 killed by SIGPIPE.\n";

enum OptionCode : int {
  kJson = 256,
  kCsv,
  kUtc,
  kLeapSeconds,
  kBatch,
  kCalendar,
  kCalendarOption,  // an option of --calendar, told by its name (Tolmerand/CalendarCommand.h)
  kFormBase         // + the InputForm's value
};

constexpr int FormCode(InputForm f) { return kFormBase + static_cast<int>(f); }

const option kLongOptions[] = {{"help", no_argument, nullptr, 'h'},
                               {"version", no_argument, nullptr, 'V'},
                               {"json", no_argument, nullptr, kJson},
                               {"csv", no_argument, nullptr, kCsv},
                               {"utc", no_argument, nullptr, kUtc},
                               {"leap-seconds", required_argument, nullptr, kLeapSeconds},
                               {"batch", no_argument, nullptr, kBatch},
                               {"calendar", optional_argument, nullptr, kCalendar},
                               {"html", no_argument, nullptr, kCalendarOption},
                               {"svg", no_argument, nullptr, kCalendarOption},
                               {"months", optional_argument, nullptr, kCalendarOption},
                               {"week-of", optional_argument, nullptr, kCalendarOption},
                               {"today", optional_argument, nullptr, kCalendarOption},
                               {"date", optional_argument, nullptr, FormCode(InputForm::kDate)},
                               {"doy", optional_argument, nullptr, FormCode(InputForm::kDoy)},
                               {"ydec", optional_argument, nullptr, FormCode(InputForm::kYdec)},
                               {"mjd", optional_argument, nullptr, FormCode(InputForm::kMjd)},
                               {"jd", optional_argument, nullptr, FormCode(InputForm::kJd)},
                               {"gps", optional_argument, nullptr, FormCode(InputForm::kGps)},
                               {"gal", optional_argument, nullptr, FormCode(InputForm::kGal)},
                               {"bds", optional_argument, nullptr, FormCode(InputForm::kBds)},
                               {"unix", optional_argument, nullptr, FormCode(InputForm::kUnix)},
                               {"now", no_argument, nullptr, FormCode(InputForm::kNow)},
                               {nullptr, 0, nullptr, 0}};

struct UsageError {
  std::string message;
};

// A following argument is a value unless it reads as an option: a leading
// '-' not followed by a digit or a point ("-5" and "-.5" are values).
bool IsValue(const char* arg) {
  if (arg[0] != '-') return true;
  return (arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.';
}

struct Command {
  bool help = false;
  bool version = false;
  bool json = false;
  bool csv = false;
  bool utc = false;
  const char* leap_file = nullptr;
  bool batch = false;                // --batch: the form's values come from the lines
  const char* batch_file = nullptr;  // --batch FILE
  bool calendar = false;
  const char* calendar_value = nullptr;         // --calendar YYYY[-MM]
  tolmerand::CalendarOptions calendar_options;  // --html, --months ... (and --mjd with --calendar)
  std::optional<InputForm> form;
  std::string form_text;  // as typed, for messages
  std::vector<std::string_view> values;
};

// Takes the values of `form` from argv[optind] on (the first may have come
// with the option as "--form=value").
void TakeValues(Command& cmd, InputForm form, std::string form_text, const char* first, int argc,
                char* argv[]) {
  if (cmd.form) throw UsageError{"two input forms: " + cmd.form_text + " and " + form_text};
  cmd.form = form;
  cmd.form_text = std::move(form_text);
  if (cmd.batch) {
    if (first)
      throw UsageError{"--batch " + cmd.form_text + " takes no value: the lines hold them"};
    return;
  }
  const std::size_t want = tolmerand::InputFormValueCount(form);
  if (first) cmd.values.emplace_back(first);
  while (cmd.values.size() < want && optind < argc && IsValue(argv[optind]))
    cmd.values.emplace_back(argv[optind++]);
  if (cmd.values.size() < want) {
    std::string need;
    switch (form) {
      case InputForm::kGps:
      case InputForm::kGal:
      case InputForm::kBds:
        need = "WEEK SOW";
        break;
      case InputForm::kClassicDate:
        need = "YYYY MM DD";
        break;
      case InputForm::kClassicDoy:
        need = "YYYY DOY";
        break;
      case InputForm::kClassicGpsDay:
        need = "WWWW DW";
        break;
      default:
        need = want == 1 ? "one value" : "values";
    }
    throw UsageError{"missing value: " + cmd.form_text + " takes " + need};
  }
}

// A non-option argument: a classic type code with its values, the value of
// --calendar, or one too many.
void TakeNonOption(Command& cmd, bool calendar_mode, const char* arg, int argc, char* argv[]) {
  if (cmd.batch) {  // the input file
    if (cmd.batch_file) throw UsageError{std::string("extra argument '") + arg + "'"};
    cmd.batch_file = arg;
    return;
  }
  if (calendar_mode && !cmd.calendar_value && !cmd.form) {
    cmd.calendar_value = arg;
    return;
  }
  if (cmd.form || cmd.calendar) throw UsageError{std::string("extra argument '") + arg + "'"};
  const std::optional<InputForm> form = tolmerand::InputFormFromName(arg);
  if (!form || form < InputForm::kClassicDate)
    throw UsageError{std::string("unexpected argument '") + arg +
                     "' (an input form, e.g. --date, or a type code 1 to 5)"};
  TakeValues(cmd, *form, std::string("type ") + arg, nullptr, argc, argv);
}

// An option of --calendar (optarg: its value given as "--name=value"); a
// value may also follow as the next argument.
void TakeCalendarOption(Command& cmd, bool calendar_mode, const char* name, int argc,
                        char* argv[]) {
  if (!calendar_mode) throw UsageError{std::string("--") + name + " applies to --calendar only"};
  const char* value = optarg;
  if (!value && tolmerand::CalendarOptionTakesValue(name) && optind < argc &&
      argv[optind][0] != '-')
    value = argv[optind++];
  if (std::optional<std::string> e =
          tolmerand::AddCalendarOption(cmd.calendar_options, name, value))
    throw UsageError{*e};
}

Command ParseCommandLine(int argc, char* argv[]) {
  Command cmd;
  opterr = 0;  // the messages are ours
  // A first pass only notes --batch and --calendar (in any spelling
  // getopt_long takes, such as "--bat"): --batch decides whether a form takes
  // values, --calendar makes --mjd its option; errors wait for the second pass.
  optind = 0;  // a full start of getopt, also on a second call in one process
  int c;
  bool calendar_mode = false;
  while ((c = getopt_long(argc, argv, "-:hV", kLongOptions, nullptr)) != -1) {
    if (c == kBatch) cmd.batch = true;
    if (c == kCalendar) calendar_mode = true;
  }
  optind = 0;
  int index = 0;
  while ((c = getopt_long(argc, argv, "-:hV", kLongOptions, &index)) != -1) {
    switch (c) {
      case 'h':
        cmd.help = true;
        break;
      case 'V':
        cmd.version = true;
        break;
      case kJson:
        cmd.json = true;
        break;
      case kCsv:
        cmd.csv = true;
        break;
      case kUtc:
        cmd.utc = true;
        break;
      case kLeapSeconds:
        if (cmd.leap_file) throw UsageError{"--leap-seconds given twice"};
        cmd.leap_file = optarg;
        break;
      case kBatch:
        break;
      case kCalendar: {
        if (cmd.calendar) throw UsageError{"--calendar given twice"};
        cmd.calendar = true;
        const char* value = optarg;
        if (!value && optind < argc && argv[optind][0] != '-') value = argv[optind++];
        if (value && cmd.calendar_value)  // a value came before --calendar
          throw UsageError{std::string("extra argument '") + value + "'"};
        if (value) cmd.calendar_value = value;
        break;
      }
      case kCalendarOption:
        TakeCalendarOption(cmd, calendar_mode, kLongOptions[index].name, argc, argv);
        break;
      case 1:
        TakeNonOption(cmd, calendar_mode, optarg, argc, argv);
        break;
      case ':':
        throw UsageError{std::string("missing value: ") + argv[optind - 1] + " takes FILE"};
      case '?':
        // A long option given a value it does not take: getopt_long sets
        // optopt to the option's code, 'h' or 'V' for "--help=x" and
        // "--version=x" (-h and -V themselves never fail).
        if (optopt >= kJson || optopt == 'h' || optopt == 'V')
          throw UsageError{std::string("option '") + argv[optind - 1] + "' takes no value"};
        if (optopt > 0 && optopt < 256)
          throw UsageError{std::string("unknown option '-") + static_cast<char>(optopt) + "'"};
        throw UsageError{std::string("unknown option '") + argv[optind - 1] + "'"};
      default: {
        const auto form = static_cast<InputForm>(c - kFormBase);
        if (calendar_mode && form == InputForm::kMjd) {  // the calendar's --mjd
          TakeCalendarOption(cmd, calendar_mode, "mjd", argc, argv);
          break;
        }
        TakeValues(cmd, form, std::string(tolmerand::InputFormName(form)), optarg, argc, argv);
      }
    }
  }
  while (optind < argc) {  // the arguments after "--"
    const char* arg = argv[optind++];
    TakeNonOption(cmd, calendar_mode, arg, argc, argv);
  }
  return cmd;
}

// Reads --leap-seconds FILE; an error message when it cannot.
std::optional<std::string> ReadLeaps(const char* path, tolmerand::LeapSecondList& leaps) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on chains of +.
  errno = 0;
  std::ifstream in(path);
  const int open_error = errno;
  std::string message = path;
  if (!in) {
    message += ": cannot open: ";
    message += std::strerror(open_error);
    return message;
  }
  tolmerand::LeapSecondListError error;
  if (!tolmerand::ReadLeapSecondList(in, leaps, error)) {
    if (error.line > 0) (message += ':') += std::to_string(error.line);
    message += ": not a leap-seconds.list file: ";
    message += error.what;
    return message;
  }
  return std::nullopt;
}

}  // namespace

int RunModern(int argc, char* argv[]) {
  Command cmd;
  try {
    cmd = ParseCommandLine(argc, argv);
    if (!cmd.help && !cmd.version) {
      if (cmd.json && cmd.csv) throw UsageError{"--json and --csv exclude each other"};
      if (cmd.calendar && (cmd.batch || cmd.form || cmd.json || cmd.csv || cmd.utc))
        throw UsageError{"--calendar takes no other option or epoch"};
      if (cmd.calendar)
        if (std::optional<std::string> e =
                tolmerand::CheckCalendarOptions(cmd.calendar_options, cmd.calendar_value))
          throw UsageError{*e};
      if (cmd.batch && cmd.form && tolmerand::InputFormValueCount(*cmd.form) == 0)
        throw UsageError{"--batch " + cmd.form_text + ": a form with values is needed"};
      if (!cmd.form && !cmd.batch && !cmd.calendar) throw UsageError{"no epoch given"};
      if (cmd.utc && cmd.form && !tolmerand::InputFormTakesUtc(*cmd.form) &&
          cmd.form != InputForm::kUnix && cmd.form != InputForm::kNow)
        throw UsageError{
            "--utc applies to a date, day-of-year, decimal-year, MJD or JD input, not " +
            cmd.form_text};
    }
  } catch (const UsageError& e) {
    std::cerr << "tolmerand: " << tolmerand::Printable(e.message)
              << "\nTry 'tolmerand --help' for more information.\n";
    return 2;
  }
  if (cmd.help) {
    std::cout << kHelp;
    return 0;
  }
  if (cmd.version) {
    std::cout << "tolmerand " TOLMERAND_VERSION "\n";
    return 0;
  }

  tolmerand::LeapSecondList file_leaps;  // 64 entries of 8 bytes
  const tolmerand::LeapSecondList* leaps = &tolmerand::LeapSecondList::BuiltIn();
  if (cmd.leap_file) {
    if (const std::optional<std::string> e = ReadLeaps(cmd.leap_file, file_leaps)) {
      std::cerr << "tolmerand: " << tolmerand::Printable(*e) << '\n';
      return 1;
    }
    leaps = &file_leaps;
  }

  if (cmd.calendar)
    return tolmerand::RunCalendar(cmd.calendar_value, cmd.calendar_options, *leaps, std::cout,
                                  std::cerr);

  if (cmd.batch) {
    tolmerand::BatchOptions options;
    options.form = cmd.form;
    options.utc = cmd.utc;
    options.output = cmd.json  ? tolmerand::BatchOutput::kJson
                     : cmd.csv ? tolmerand::BatchOutput::kCsv
                               : tolmerand::BatchOutput::kText;
    options.file = cmd.batch_file;
    return tolmerand::RunBatchCommand(options, *leaps, std::cout, std::cerr);
  }

  tolmerand::GpsTime epoch{};
  std::string error;
  if (!tolmerand::ParseEpoch(*cmd.form, cmd.values, cmd.utc, *leaps, epoch, error)) {
    std::cerr << "tolmerand: " << error << '\n';
    return 1;
  }
  const tolmerand::EpochRecord record = tolmerand::ComputeRecord(epoch, *leaps);
  if (cmd.json) {
    tolmerand::WriteJsonRecord(std::cout, record);
  } else if (cmd.csv) {
    tolmerand::WriteCsvHeader(std::cout);
    tolmerand::WriteCsvRecord(std::cout, record);
  } else {
    tolmerand::WriteTextRecord(std::cout, record);
  }
  return 0;
}
