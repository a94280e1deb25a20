#include "Tolmerand/BatchCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <sstream>

#include "Tolmerand/Batch.h"
#include "Tolmerand/Process.h"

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

// The reason for a line that names no form a line may hold: the type codes
// and the forms with values, from the table of forms.
std::string NoForm(std::string_view name) {
  std::string first, last, options;
  for (const InputForm& f : InputForms()) {
    if (f.ValueCount() == 0) continue;
    if (!f.IsOption()) {
      (first.empty() ? first : last) = f.name;
      continue;
    }
    if (!options.empty()) options += ", ";
    options += f.name;
  }
  return "'" + std::string(name) + "' is no type code " + first + "-" + last +
         " and no input form (" + options + ")";
}

// Converts one line into `out` (a record and its line end) or sets `why`.
class LineConverter {
 public:
  LineConverter(const BatchOptions& options, const LeapSecondList& leaps)
      : options_(options), leaps_(leaps) {}
  bool operator()(std::string_view line, std::string& out, std::string& why);

 private:
  // The epoch of a line, or nullopt and the reason in `why`.
  std::optional<ParsedEpoch> Read(std::string_view line, std::string& why) const;

  const BatchOptions& options_;
  const LeapSecondList& leaps_;
};

bool LineConverter::operator()(std::string_view line, std::string& out, std::string& why) {
  // The plain "WEEK SOW" lines of a week form take the short way.
  std::optional<ParsedEpoch> epoch;
  if (options_.form) epoch = ParsePlainWeekLine(*options_.form, line);
  if (!epoch) epoch = Read(line, why);
  if (!epoch) return false;
  AppendRecord(out,
               ComputeRecord(epoch->time, leaps_, options_.precision.value_or(epoch->decimals)),
               options_.format);
  return true;
}

std::optional<ParsedEpoch> LineConverter::Read(std::string_view line, std::string& why) const {
  std::string_view rest = TrimBatchBlanks(line);
  const InputForm* form = options_.form;
  if (!form) {
    const std::size_t end = WordEnd(rest);
    form = FindInputForm(rest.substr(0, end));
    if (!form || form->ValueCount() == 0) {
      Fail(why, NoForm(rest.substr(0, end)));
      return std::nullopt;
    }
    rest = TrimBatchBlanks(rest.substr(end));
  }
  const std::size_t wanted = form->ValueCount();
  std::array<std::string_view, 4> values{};
  std::size_t count = 0;
  if (wanted == 1) {
    values[0] = rest;
    count = rest.empty() ? 0 : 1;
  } else {
    Split(rest, values, count);
  }
  if (count != wanted) {
    Fail(why,
         form->Display() + " takes " + Values(wanted) + ", the line has " + std::to_string(count));
    return std::nullopt;
  }
  return ParseEpoch(*form, FormValues(values.data(), count), options_.utc, leaps_, why);
}

}  // namespace

int RunBatchCommand(const BatchOptions& options, const LeapSecondList& leaps, std::ostream& out,
                    std::ostream& err) {
  if (options.form && options.form->ValueCount() == 0)
    return ReportUsageError(err, "--batch " + options.form->Display() +
                                     ": this form reads no values; give a form with values "
                                     "(--gps, --date, ...)");
  const bool from_stdin = options.file == nullptr || std::strcmp(options.file, "-") == 0;
  const char* name = from_stdin ? "standard input" : options.file;
  int fd = STDIN_FILENO;
  if (!from_stdin) {
    fd = open(options.file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      WriteMessage(err, std::string(name) + ": " + std::strerror(errno));
      return kInvalidStatus;
    }
  }
  std::string header;
  if (options.format == RecordFormat::kCsv) {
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
