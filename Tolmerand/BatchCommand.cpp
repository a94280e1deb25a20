#include "Tolmerand/BatchCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <span>
#include <streambuf>

#include "Tolmerand/Batch.h"
#include "Tolmerand/EpochRecord.h"

namespace tolmerand {
namespace {

// A stream buffer that appends to a string: the record writers write into
// the batch's output block.
class AppendBuf : public std::streambuf {
 public:
  void Target(std::string* s) { target_ = s; }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof()))
      target_->push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    target_->append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::string* target_ = nullptr;
};

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Splits at runs of blanks and tabs into `parts`; `count` is the number of
// values found, also beyond the size of `parts`.
void Split(std::string_view s, std::array<std::string_view, 4>& parts, std::size_t& count) {
  count = 0;
  for (;;) {
    s = Trim(s);
    if (s.empty()) return;
    const std::size_t end = std::min(s.find_first_of(kBlanks), s.size());
    if (count < parts.size()) parts[count] = s.substr(0, end);
    ++count;
    s.remove_prefix(end);
  }
}

std::string Values(std::size_t n) { return n == 1 ? "1 value" : std::to_string(n) + " values"; }

// The CSV row as "key=value" pairs, "-" for an empty field.
void CsvToText(std::string_view row, std::string& out) {
  std::size_t key = 0;
  for (;;) {
    const std::size_t comma = row.find(',');
    const std::string_view value = row.substr(0, comma);
    if (key > 0) out += ' ';
    out += kRecordKeys[key];
    out += '=';
    if (value.empty())
      out += '-';
    else
      out += value;
    ++key;
    if (comma == std::string_view::npos || key == kRecordFields) break;
    row.remove_prefix(comma + 1);
  }
  out += '\n';
}

// Converts one line into `out` (a record and its line end) or sets `error`.
class LineConverter {
 public:
  LineConverter(const BatchOptions& options, const LeapSecondList& leaps)
      : options_(options), leaps_(leaps), stream_(&buf_) {}
  bool operator()(std::string_view line, std::string& out, std::string& error);

 private:
  const BatchOptions& options_;
  const LeapSecondList& leaps_;
  AppendBuf buf_;
  std::ostream stream_;
  std::string row_;  // a CSV row on its way to the text summary
};

bool LineConverter::operator()(std::string_view line, std::string& out, std::string& error) {
  const BatchOptions& options = options_;
  const LeapSecondList& leaps = leaps_;
  std::string_view rest = Trim(line);
  InputForm form{};
  if (options.form) {
    form = *options.form;
  } else {
    const std::size_t end = std::min(rest.find_first_of(kBlanks), rest.size());
    const std::string_view name = rest.substr(0, end);
    const std::optional<InputForm> named = InputFormFromName(name);
    if (!named || *named == InputForm::kNow) {
      error.assign(1, '\'').append(name).append(
          "' is no type code 1-5 and no input form (--date, --doy, --ydec, --mjd, --jd, --gps, "
          "--gal, --bds, --unix)");
      return false;
    }
    form = *named;
    rest = Trim(rest.substr(end));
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
  GpsTime epoch{};
  if (!ParseEpoch(form, std::span<const std::string_view>(values.data(), count), options.utc, leaps,
                  epoch, error))
    return false;
  const EpochRecord record = ComputeRecord(epoch, leaps);
  if (options.output == BatchOutput::kText) {
    row_.clear();
    buf_.Target(&row_);
    WriteCsvRecord(stream_, record);
    if (!row_.empty() && row_.back() == '\n') row_.pop_back();
    CsvToText(row_, out);
    return true;
  }
  buf_.Target(&out);
  if (options.output == BatchOutput::kCsv)
    WriteCsvRecord(stream_, record);
  else
    WriteJsonRecord(stream_, record);
  return true;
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
  const char* name = from_stdin ? "standard input" : options.file;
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
    AppendBuf buf;
    buf.Target(&header);
    std::ostream stream(&buf);
    WriteCsvHeader(stream);
  }
  LineConverter convert(options, leaps);
  const int status = RunBatch(fd, name, std::ref(convert), header, out, err);
  if (!from_stdin) close(fd);
  return status;
}

}  // namespace tolmerand
