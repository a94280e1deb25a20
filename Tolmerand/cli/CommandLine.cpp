#include "Tolmerand/cli/CommandLine.h"

#include <getopt.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Tolmerand/Process.h"
#include "Tolmerand/cli/Suggest.h"

namespace tolmerand::cli {
namespace {

using tolmerand::Fail;
using tolmerand::InputForm;

// getopt_long's codes: a short option's letter; a long option's a base and
// its row's index (the rows are fewer than kFormCode - kOptionCode), so
// that -h (the usage) and --help (all of it) differ.
constexpr int kOptionCode = 256;
constexpr int kFormCode = 512;

int CodeOf(std::size_t row) { return kOptionCode + static_cast<int>(row); }

const OptionRow* RowOf(int code) {
  const std::span<const OptionRow> rows = OptionRows();
  if (code >= kOptionCode && code < kOptionCode + static_cast<int>(rows.size()))
    return &rows[static_cast<std::size_t>(code - kOptionCode)];
  for (const OptionRow& row : rows)
    if (row.short_name != '\0' && row.short_name == code) return &row;
  return nullptr;
}

// An option that is also an input form (--mjd, the calendar's with --calendar):
// getopt_long knows it as the form.
bool IsFormToo(const OptionRow& row) {
  return tolmerand::FindInputForm("--" + std::string(row.name)) != nullptr;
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
    const std::span<const OptionRow> rows = OptionRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (!IsFormToo(rows[i])) t.push_back({rows[i].name, rows[i].has_arg, nullptr, CodeOf(i)});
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
    for (const OptionRow& row : OptionRows())
      if (row.short_name != '\0') s += row.short_name;
    return s;
  }();
  return letters.c_str();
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
bool TakeForm(ModernCommand& cmd, const InputForm& form, const char* first, Arguments& args,
              std::string& why) {
  if (cmd.form)
    return Fail(why, "two input forms: " + cmd.form->Display() + " and " + form.Display());
  cmd.form = &form;
  cmd.given |= kEpoch;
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
bool TakeNonOption(ModernCommand& cmd, const char* arg, Arguments& args, std::string& why) {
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

// Takes an option's value by its row; notes its kind.
bool Apply(ModernCommand& cmd, const OptionRow& row, const char* value, Arguments& args,
           std::string& why) {
  if (!row.apply(cmd, row, value, args, why)) return false;
  cmd.given |= row.kind;
  return true;
}

// One code of getopt_long.
bool TakeOption(ModernCommand& cmd, int code, Arguments& args, std::string& why) {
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
    const OptionRow* row = OptionNamed(form.name.substr(2));
    if (cmd.calendar_mode && row != nullptr)  // the calendar's --mjd
      return Apply(cmd, *row, optarg, args, why);
    return TakeForm(cmd, form, optarg, args, why);
  }
  return Apply(cmd, *RowOf(code), optarg, args, why);
}

// The first pass notes --batch and --calendar (in any spelling getopt_long
// takes, such as "--bat"): --batch decides whether a form takes values,
// --calendar makes --mjd its option; and the first of --help and --version.
// Its errors wait for the second pass. An argument that reads as a value
// with its leading '-' ("-5", "-.5", "-1h") is a form's value or an unknown
// option '-1' in the second pass, never a cluster of short options: the
// first pass sees a plain non-option in its place, so that its letters are
// not taken for -h or -V.
void FirstPass(Arguments& args, ModernCommand& cmd) {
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
      cmd.brief_help = c == 'h';
      cmd.version = name == "version";
    }
  }
}

// True, with the message of option `name`'s row, when an option or epoch of
// a kind the row excludes was given.
bool Excluded(const ModernCommand& cmd, std::string_view name, std::string& why) {
  const OptionRow& row = *OptionNamed(name);
  if ((cmd.given & row.excludes) == 0) return false;
  why = row.excluded;
  return true;
}

// Combinations the options cannot make.
bool CheckCombination(const ModernCommand& cmd, std::string& why) {
  if (cmd.calendar && Excluded(cmd, "calendar", why)) return false;
  if (!cmd.output.keys.empty() && cmd.output.line)
    return Fail(why, "--fields and --format exclude each other");
  if (cmd.step_text && cmd.cover_text) return Fail(why, "--step and --cover exclude each other");
  if (cmd.until.option && !cmd.step_text && !cmd.cover_text)
    return Fail(why, "--until needs --step DURATION or --cover DURATION");
  if (cmd.step_text && !cmd.until.option) return Fail(why, "--step needs --until VALUE...");
  if (cmd.cover_text && !cmd.until.option) return Fail(why, "--cover needs --until VALUE...");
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
  if (cmd.leap_info && Excluded(cmd, "leap-info", why)) return false;
  if (!cmd.form && !cmd.batch && !cmd.calendar && !cmd.leap_info)
    return Fail(why, "no epoch given");
  return !cmd.form || (tolmerand::CheckUtcRule(*cmd.form, cmd.utc, why) &&
                       (cmd.batch || tolmerand::CheckZoneRule(*cmd.form, cmd.values, why)));
}

}  // namespace

std::optional<ModernCommand> ParseCommandLine(int argc, char* argv[], std::string& why,
                                              std::string& hint) {
  ModernCommand cmd;
  const auto refuse = [&]() -> std::optional<ModernCommand> {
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

}  // namespace tolmerand::cli
