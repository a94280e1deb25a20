#include "Tolmerand/cli/Modern.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "Tolmerand/Process.h"
#include "Tolmerand/batch/BatchCommand.h"
#include "Tolmerand/batch/EpochRange.h"
#include "Tolmerand/calendar/CalendarCommand.h"
#include "Tolmerand/cli/CommandLine.h"
#include "Tolmerand/cli/Help.h"
#include "Tolmerand/cli/LeapData.h"
#include "Tolmerand/cli/Options.h"
#include "Tolmerand/input/EpochInput.h"
#include "Tolmerand/record/EpochRecord.h"
#include "gdata/LeapSecondList.h"

// The run of a command read by Tolmerand/cli/CommandLine.h: one epoch, the
// range of --until, the batch, the calendar or the leap-second data.
namespace tolmerand::cli {
namespace {

using tolmerand::InputForm;

// The options' reading of the values: --utc, and --week-bits with the epoch
// of --near (a --date value) or of the system clock; nullopt and the reason
// for a --near value that names no epoch.
std::optional<tolmerand::ReadOptions> Reading(const ModernCommand& cmd,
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
std::optional<tolmerand::ParsedEpoch> ParseSecondEpoch(const ModernCommand& cmd,
                                                       const SecondEpoch& e,
                                                       const tolmerand::ReadOptions& read,
                                                       const tolmerand::LeapSecondList& leaps,
                                                       std::string& why) {
  std::optional<tolmerand::ParsedEpoch> t =
      tolmerand::ParseEpoch(*cmd.form, e.values, read, leaps, why);
  if (!t) why = "--" + std::string(e.option) + ": " + why;
  return t;
}

// The records of `range`, streamed to standard output in blocks after
// `block` (the header); a day without the time of the calendar step has its
// message, after the records before it, and makes the status 1.
int StreamRange(const ModernCommand& cmd, tolmerand::EpochRange& range, std::string block,
                std::uint32_t decimals, std::optional<tolmerand::GpsTime> since,
                const tolmerand::LeapSecondList& leaps) {
  int status = tolmerand::kConvertedStatus;
  tolmerand::GpsTime t{};
  tolmerand::CivilTime missing{};
  for (tolmerand::EpochRange::Step step;
       (step = range.Next(t, missing)) != tolmerand::EpochRange::kEnd;) {
    if (step == tolmerand::EpochRange::kNoSuchTime) {  // its message, after the records before it
      std::cout.write(block.data(), static_cast<std::streamsize>(block.size())).flush();
      block.clear();
      tolmerand::WriteMessage(std::cerr, tolmerand::NoSuchTimeText(range.number(), missing, leaps));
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

// The records of the range from `first` to --until by --step, or of the
// starts of the --cover periods that hold an instant of it, streamed.
int WriteRange(const ModernCommand& cmd, tolmerand::GpsTime first, std::uint32_t decimals,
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
      cmd.cover_text ? tolmerand::EpochRange::Cover(first, end->time, cmd.cover, why)
                     : tolmerand::EpochRange::Make(first, end->time, cmd.step,
                                                   utc_calendar ? &leaps : nullptr, why);
  if (!range) {
    std::string until = "--until";
    for (const std::string_view v : cmd.until.values) (until += ' ') += v;
    tolmerand::WriteMessage(std::cerr, until + ": " + why);
    return tolmerand::kInvalidStatus;
  }
  decimals = cmd.precision.value_or(std::max(decimals, end->decimals));
  return StreamRange(cmd, *range, tolmerand::RecordHeader(cmd.output, since.has_value()), decimals,
                     since, leaps);
}

// One epoch, moved by --add: its record on standard output (or the records
// of its range), or its message and status 1.
int ConvertOne(const ModernCommand& cmd, const tolmerand::ReadOptions& read,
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
                cmd.step_text ? tolmerand::DurationDecimals(cmd.step) : 0,
                tolmerand::DurationDecimals({0, cmd.cover})});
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
int RunBatch(const ModernCommand& cmd, const tolmerand::ReadOptions& read,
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

}  // namespace tolmerand::cli

int RunModern(int argc, char* argv[]) {
  using namespace tolmerand::cli;
  std::string why, hint;
  const std::optional<ModernCommand> cmd = ParseCommandLine(argc, argv, why, hint);
  if (!cmd) return tolmerand::ReportUsageError(std::cerr, why, hint);
  if (cmd->help) {
    std::cout << (cmd->brief_help ? BriefHelpText() : HelpText());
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
