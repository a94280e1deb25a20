// The modern command line's options, one row each: the name, the value, the
// --help paragraph, the commands that take it (its place in each synopsis),
// what it excludes, and what it does to the command. getopt_long's tables
// (Tolmerand/cli/CommandLine.h) and the help with its synopsis
// (Tolmerand/cli/Help.h) are made from these rows; the options of --calendar
// are the rows of Tolmerand/calendar/CalendarOptions.h.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Tolmerand/batch/BatchCommand.h"
#include "Tolmerand/calendar/CalendarOptions.h"
#include "Tolmerand/input/DurationText.h"
#include "Tolmerand/input/EpochInput.h"
#include "Tolmerand/record/EpochRecord.h"

namespace tolmerand::cli {

// What an option is about: --calendar and --leap-info exclude whole kinds.
enum Kind : unsigned {
  kEpoch = 1u << 0,       // an input form and its values (the forms' table, not a row)
  kOutput = 1u << 1,      // --json, --csv, --fields, --format, --precision
  kReading = 1u << 2,     // --utc, --week-bits, --near
  kArithmetic = 1u << 3,  // --add, --since, --until, --step, --cover
  kUnit = 1u << 4,        // --sow-unit, --unix-unit (held to the input form instead)
  kBatchLines = 1u << 5,  // --batch and the options of its lines
  kCalendar = 1u << 6,    // --calendar and its options
  kLeap = 1u << 7,        // --leap-seconds, --leap-info
  kInfo = 1u << 8,        // --help, --version
};
using Kinds = unsigned;

// An option's place in the synopsis of each command, from 1; 0 when the
// command does not take it. Options of one place share its brackets.
struct Places {
  std::uint8_t one = 0;        // FORM VALUE...: one epoch
  std::uint8_t batch = 0;      // --batch
  std::uint8_t calendar = 0;   // --calendar
  std::uint8_t leap_info = 0;  // --leap-info
};

// How an option shows in its synopsis beside the first option of its place.
enum class Shape : std::uint8_t {
  kAlone,     // [--utc]
  kRepeated,  // [--add DURATION]...: it may be given again
  kOr,        // [--json | --csv]: it excludes the option before
  kAnd,       // [--until VALUE... --step DURATION]: each needs the other
  kInner,     // [--week-bits N [--near DATE]]: it needs the option before
};

// The values of a second epoch in the input's form (--since, --until).
struct SecondEpoch {
  const char* option = nullptr;  // "--since" or "--until" once given
  std::vector<std::string_view> values;
};

// The command line as read.
struct ModernCommand {
  bool help = false;                    // --help or --version, whichever comes first, wins over
  bool version = false;                 // everything else on the line
  bool brief_help = false;              // that help asked by -h: the usage and the input forms
  Kinds given = 0;                      // the kinds of the options and epoch given
  RecordOutput output;                  // --json, --csv, --fields, --format
  const char* format_option = nullptr;  // the option that chose output.format (or --format)
  bool utc = false;
  std::optional<std::uint32_t> precision;
  const char* leap_file = nullptr;
  bool leap_info = false;            // --leap-info: show the leap-second data in use
  bool batch = false;                // --batch: the form's values come from the lines
  const char* batch_file = nullptr;  // --batch FILE
  bool calendar = false;
  bool calendar_mode = false;            // --calendar anywhere: its options are taken
  const char* calendar_value = nullptr;  // --calendar YYYY[-MM]
  CalendarOptions calendar_options;      // --html, --months ... (and --mjd with --calendar)
  std::int32_t week_bits = 0;            // --week-bits N; 0: full weeks
  const char* near = nullptr;            // --near DATE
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
  const char* cover_text = nullptr;           // --cover DURATION
  std::int64_t cover = 0;                     // its period's length in nanoseconds
  BatchOptions batch_options;                 // --columns, --keep, --on-error ...
  std::vector<std::string_view> batch_given;  // the names of those given
  std::string hint;  // a usage error's second line: "did you mean '--fields'?"
};

// The arguments; getopt_long's optind is the cursor into them.
struct Arguments {
  int argc;
  char** argv;
};

// One option besides the input forms.
struct OptionRow {
  const char* name = nullptr;   // the long name without "--"
  char short_name = '\0';       // or '\0'
  int has_arg = 0;              // no_argument, required_argument or optional_argument
  std::string_view value = {};  // the value as the help names it, e.g. "FILE"
  // The help paragraph; {reads-utc}, {is-utc} and {never-utc} stand for the
  // forms of each --utc rule, {week-forms} for the forms of a week. Empty for
  // an option that is also an input form (--mjd): it has no paragraph.
  std::string_view help = {};
  Kind kind = kInfo;
  Places places = {};
  Shape shape = Shape::kAlone;
  std::string_view usage_value = {};  // the value as the synopsis names it, when not `value`
  Kinds excludes = 0;                 // the kinds it cannot be given with
  std::string_view excluded = {};     // the message when one of them is given
  // Takes its value (null when none was given) into the command, or says why
  // it cannot.
  bool (*apply)(ModernCommand& cmd, const OptionRow& row, const char* value, Arguments& args,
                std::string& why) = nullptr;
};

// The rows, in the order of the help.
std::span<const OptionRow> OptionRows();

// The row of a long name (without "--"); null for none.
const OptionRow* OptionNamed(std::string_view name);

// A following argument is a value unless it reads as an option: a leading
// '-' not followed by a digit or a point ("-5" and "-.5" are values).
bool IsValue(const char* arg);

}  // namespace tolmerand::cli
