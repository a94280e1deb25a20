#include "Tolmerand/BatchCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <span>
#include <sstream>

#include "Tolmerand/Batch.h"
#include "Tolmerand/EpochRecord.h"

namespace tolmerand {
namespace {

// Length of the leading run of non-blanks of `s`.
std::size_t WordEnd(std::string_view s) {
  std::size_t end = 0;
  while (end < s.size() && !IsBatchBlank(s[end])) ++end;
  return end;
}

// Splits at runs of blanks and tabs into `parts`; `count` is the number of
// values found, also beyond the size of `parts`.
void Split(std::string_view s, std::array<std::string_view, 4>& parts, std::size_t& count) {
  count = 0;
  for (;;) {
    s = TrimBatchBlanks(s);
    if (s.empty()) return;
    const std::size_t end = WordEnd(s);
    if (count < parts.size()) parts[count] = s.substr(0, end);
    ++count;
    s.remove_prefix(end);
  }
}

std::string Values(std::size_t n) { return n == 1 ? "1 value" : std::to_string(n) + " values"; }

// Converts one line into `out` (a record and its line end) or sets `error`.
class LineConverter {
 public:
  LineConverter(const BatchOptions& options, const LeapSecondList& leaps)
      : options_(options), leaps_(leaps) {}
  bool operator()(std::string_view line, std::string& out, std::string& error);

 private:
  // The epoch of a line, or false and the reason in `error`.
  bool Read(std::string_view line, GpsTime& epoch, std::string& error);

  const BatchOptions& options_;
  const LeapSecondList& leaps_;
};

bool LineConverter::operator()(std::string_view line, std::string& out, std::string& error) {
  GpsTime epoch{};
  // The plain "WEEK SOW" lines of a week form take the short way.
  if (!(options_.form && ParsePlainWeekLine(*options_.form, line, epoch)) &&
      !Read(line, epoch, error))
    return false;
  const EpochRecord record = ComputeRecord(epoch, leaps_);
  switch (options_.output) {
    case BatchOutput::kText:
      AppendSummaryRecord(out, record);
      break;
    case BatchOutput::kCsv:
      AppendCsvRecord(out, record);
      break;
    case BatchOutput::kJson:
      AppendJsonRecord(out, record);
      break;
  }
  return true;
}

bool LineConverter::Read(std::string_view line, GpsTime& epoch, std::string& error) {
  const BatchOptions& options = options_;
  const LeapSecondList& leaps = leaps_;
  std::string_view rest = TrimBatchBlanks(line);
  InputForm form{};
  if (options.form) {
    form = *options.form;
  } else {
    const std::size_t end = WordEnd(rest);
    const std::string_view name = rest.substr(0, end);
    const std::optional<InputForm> named = InputFormFromName(name);
    if (!named || *named == InputForm::kNow) {
      error.assign(1, '\'').append(name).append(
          "' is no type code 1-5 and no input form (--date, --doy, --ydec, --mjd, --jd, --gps, "
          "--gal, --bds, --unix)");
      return false;
    }
    form = *named;
    rest = TrimBatchBlanks(rest.substr(end));
  }
  const std::size_t wanted = InputFormValueCount(form);
  std::array<std::string_view, 4> values{};
  std::size_t count = 0;
  if (wanted == 1) {
    values[0] = rest;
    count = rest.empty() ? 0 : 1;
  } else {
    Split(rest, values, count);
  }
  if (count != wanted) {
    const std::string_view name = InputFormName(form);
    error.assign(name[0] == '-' ? "" : "type ")
        .append(name)
        .append(" takes ")
        .append(Values(wanted))
        .append(", the line has ")
        .append(std::to_string(count));
    return false;
  }
  return ParseEpoch(form, std::span<const std::string_view>(values.data(), count), options.utc,
                    leaps, epoch, error);
}

}  // namespace

int RunBatchCommand(const BatchOptions& options, const LeapSecondList& leaps, std::ostream& out,
                    std::ostream& err) {
  if (options.form && InputFormValueCount(*options.form) == 0) {
    err << "tolmerand: --batch " << InputFormName(*options.form)
        << ": this form reads no values; give a form with values (--gps, --date, ...)\n"
        << "Try 'tolmerand --help' for more information.\n";
    return 2;
  }
  const bool from_stdin = options.file == nullptr || std::strcmp(options.file, "-") == 0;
  // The name as every message shows an input: control bytes as \xNN.
  const std::string name = from_stdin ? "standard input" : Printable(options.file);
  int fd = STDIN_FILENO;
  if (!from_stdin) {
    fd = open(options.file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      err << "tolmerand: " << name << ": " << std::strerror(errno) << '\n';
      return 1;
    }
  }
  std::string header;
  if (options.output == BatchOutput::kCsv) {
    std::ostringstream stream;
    WriteCsvHeader(stream);
    header = stream.str();
  }
  LineConverter convert(options, leaps);
  const int status = RunBatch(fd, name, std::ref(convert), header, out, err);
  if (!from_stdin) close(fd);
  return status;
}

}  // namespace tolmerand
