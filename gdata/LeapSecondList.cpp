#include "gdata/LeapSecondList.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <string>

#include "gdata/detail/Sha1.h"

namespace tolmerand {

bool LeapSecondList::Append(LeapSecondEntry e) noexcept {
  if (size_ == kCapacity) return false;
  if (size_ > 0 && e.mjd <= entries_[size_ - 1].mjd) return false;
  entries_[size_++] = e;
  return true;
}

std::int32_t LeapSecondList::TaiMinusUtc(std::int32_t mjd) const noexcept {
  if (size_ == 0) return 0;
  std::size_t lo = 0;  // the last entry at or before `mjd`, by bisection
  std::size_t hi = size_;
  while (hi - lo > 1) {
    const std::size_t mid = lo + (hi - lo) / 2;  // [lo + 1, hi - 1]
    if (entries_[mid].mjd <= mjd)
      lo = mid;
    else
      hi = mid;
  }
  return entries_[lo].tai_minus_utc;
}

const LeapSecondList& LeapSecondList::BuiltIn() noexcept {
  static constexpr LeapSecondList kBuiltIn(kLeapSecondTable, kLeapSecondTableExpiry);
  return kBuiltIn;
}

namespace {

// ---- The format, line by line --------------------------------------------------

constexpr std::int32_t kMjd1972 = kLeapSecondTable[0].mjd;  // whole leap seconds begin
constexpr std::size_t kMaxLine = 255;                      // characters, the line end excluded
// The latest expiry taken: far beyond every epoch of the calendar, and its
// day number well within 32 bits.
constexpr std::int64_t kLatestExpiry = 10000000;  // MJD: 29237-12-12

// A message naming the calendar's last day, written from kLastDay.
struct AfterRangeText {
  char text[64];
};
constexpr AfterRangeText MakeAfterRangeText() {
  AfterRangeText t{};
  const char head[] = "a date after ";
  const char tail[] = ", the end of the calendar";
  std::size_t n = 0;
  for (std::size_t i = 0; head[i] != '\0'; ++i) t.text[n++] = head[i];
  const std::uint32_t fields[3] = {static_cast<std::uint32_t>(kLastDay.year), kLastDay.month,
                                   kLastDay.day};
  const int widths[3] = {4, 2, 2};
  for (int f = 0; f < 3; ++f) {
    if (f > 0) t.text[n++] = '-';
    std::uint32_t divisor = 1;
    for (int w = 1; w < widths[f]; ++w) divisor *= 10;
    for (; divisor > 0; divisor /= 10) t.text[n++] = static_cast<char>('0' + fields[f] / divisor % 10);
  }
  for (std::size_t i = 0; tail[i] != '\0'; ++i) t.text[n++] = tail[i];
  return t;
}
constexpr AfterRangeText kAfterRange = MakeAfterRangeText();

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

// A decimal integer without sign, at most 18 digits; advances `p`.
bool ReadUnsigned(const char*& p, std::int64_t& value) {
  const char* const start = p;
  value = 0;
  while (*p >= '0' && *p <= '9') {
    if (p - start == 18) return false;
    value = value * 10 + (*p - '0');
    ++p;
  }
  return p != start;
}

// A hexadecimal word of 1 to 8 digits; advances `p`.
bool ReadHexWord(const char*& p, std::uint32_t& value) {
  const char* const start = p;
  value = 0;
  for (;; ++p) {
    unsigned digit;
    if (*p >= '0' && *p <= '9')
      digit = static_cast<unsigned>(*p - '0');
    else if (*p >= 'a' && *p <= 'f')
      digit = static_cast<unsigned>(*p - 'a' + 10);
    else if (*p >= 'A' && *p <= 'F')
      digit = static_cast<unsigned>(*p - 'A' + 10);
    else
      break;
    if (p - start == 8) return false;
    value = value << 4 | digit;
  }
  return p != start;
}

// Reads a leap-seconds.list one line at a time into `list`; the first fault
// ends it. The digits the hash covers go into the SHA-1 as they come.
class Parser {
 public:
  Parser(LeapSecondList& list, LeapSecondListError& error) : list_(list), error_(error) {
    list_ = LeapSecondList();
  }

  // The next line, `length` characters without its end.
  bool Line(const char* text, std::size_t length);
  // A line of more than kMaxLine characters.
  bool LongLine() { return Fail(number_ + 1, "line longer than 255 characters"); }
  // After the last line.
  bool Finish();
  // A stream that failed (no errno).
  bool StreamError() { return Fail(number_ + 1, "read error"); }
  // A failed read, with its errno.
  bool ReadError(int system_error) {
    Fail(0, "cannot read", LeapSecondListError::kRead);
    error_.system_error = system_error;
    return false;
  }

 private:
  bool Fail(std::size_t line, const char* what,
            LeapSecondListError::Kind kind = LeapSecondListError::kFormat) {
    error_ = LeapSecondListError{kind, line, what, 0};
    list_ = LeapSecondList();
    return false;
  }
  bool Marked(const char* p);  // a "#$", "#@" or "#h" line, p after the '#'
  bool Data(const char* p);
  // One NTP time as the only content of a "#$" or "#@" line.
  bool MarkedTime(const char*& p, std::int64_t& ntp);
  void Hash(const char* digits, const char* end) {
    sha1_.Update(digits, static_cast<std::size_t>(end - digits));
  }

  LeapSecondList& list_;
  LeapSecondListError& error_;
  std::size_t number_ = 0;  // of the current line
  char line_[kMaxLine + 1] = {};
  bool have_update_ = false;
  bool have_expiry_ = false;
  std::int32_t expiry_ = 0;
  std::size_t hash_line_ = 0;  // 0: no "#h" line
  detail::Sha1::Digest stated_hash_{};
  detail::Sha1 sha1_;
};

bool Parser::Line(const char* text, std::size_t length) {
  ++number_;
  if (length > kMaxLine) return Fail(number_, "line longer than 255 characters");
  if (std::memchr(text, '\0', length) != nullptr) return Fail(number_, "a NUL byte in the line");
  std::size_t first = 0;  // the first character that is not blank
  while (first < length && IsBlank(text[first])) ++first;
  if (first == length) return true;  // a blank line
  if (text[first] == '#') {
    const char kind = first + 1 < length ? text[first + 1] : '\0';
    if (kind != '$' && kind != '@' && kind != 'h') return true;  // a comment
  }
  std::memcpy(line_, text + first, length - first);
  line_[length - first] = '\0';
  return line_[0] == '#' ? Marked(line_ + 1) : Data(line_);
}

bool Parser::MarkedTime(const char*& p, std::int64_t& ntp) {
  p = SkipBlanks(p);
  const char* const digits = p;
  if (!ReadUnsigned(p, ntp) || *SkipBlanks(p) != '\0') return false;
  Hash(digits, p);
  return true;
}

bool Parser::Marked(const char* p) {
  std::int64_t ntp = 0;
  switch (*p) {
    case '$':
      if (have_update_) return Fail(number_, "a second update line (#$)");
      if (!MarkedTime(++p, ntp))
        return Fail(number_, "the update line (#$) does not hold one NTP time");
      have_update_ = true;
      return true;
    case '@': {
      if (have_expiry_) return Fail(number_, "a second expiry line (#@)");
      if (!MarkedTime(++p, ntp))
        return Fail(number_, "the expiry line (#@) does not hold one NTP time");
      // An expiry within a day expires at the end of that day (see the header).
      const std::int64_t day = ntp / kSecondsPerDay + (ntp % kSecondsPerDay != 0 ? 1 : 0);
      if (day + kMjdNtpEpoch > kLatestExpiry)
        return Fail(number_, "the expiry (#@) lies outside the calendar");
      expiry_ = static_cast<std::int32_t>(day + kMjdNtpEpoch);
      have_expiry_ = true;
      return true;
    }
    case 'h':
      if (hash_line_ != 0) return Fail(number_, "a second hash line (#h)");
      ++p;
      for (std::uint32_t& word : stated_hash_) {
        const char* const start = p;
        p = SkipBlanks(p);
        if (p == start || !ReadHexWord(p, word))
          return Fail(number_, "the hash line (#h) does not hold five hexadecimal words");
      }
      if (*SkipBlanks(p) != '\0')
        return Fail(number_, "the hash line (#h) does not hold five hexadecimal words");
      hash_line_ = number_;
      return true;
    default:
      return true;  // a comment
  }
}

bool Parser::Data(const char* p) {
  std::int64_t ntp = 0;
  std::int64_t offset = 0;
  const char* const ntp_digits = p;
  if (!ReadUnsigned(p, ntp) || !IsBlank(*p))
    return Fail(number_, "a data line does not start with an NTP time");
  const char* const ntp_end = p;
  p = SkipBlanks(p);
  const char* const offset_digits = p;
  if (!ReadUnsigned(p, offset) || (*p != '\0' && !IsBlank(*p) && *p != '#'))
    return Fail(number_, "a data line does not hold TAI - UTC in whole seconds");
  const char* const offset_end = p;
  p = SkipBlanks(p);
  if (*p != '\0' && *p != '#') return Fail(number_, "a data line has more than two numbers");
  const std::int64_t day = ntp / kSecondsPerDay + kMjdNtpEpoch;  // [15020, 1.2e13]
  if (day < kMjd1972)
    return Fail(number_, "a date before 1972-01-01, where whole leap seconds begin");
  if (day > kMjdLastDay) return Fail(number_, kAfterRange.text);
  if (ntp % kSecondsPerDay != 0) return Fail(number_, "the NTP time is not the start of a day");
  if (offset > 1000) return Fail(number_, "TAI - UTC above 1000 s");
  const LeapSecondEntry entry{static_cast<std::int32_t>(day), static_cast<std::int32_t>(offset)};
  if (!list_.empty()) {
    const LeapSecondEntry& last = list_[list_.size() - 1];
    if (entry.mjd <= last.mjd) return Fail(number_, "the dates do not increase");
    if (entry.tai_minus_utc != last.tai_minus_utc + 1 &&
        entry.tai_minus_utc != last.tai_minus_utc - 1)
      return Fail(number_, "TAI - UTC does not change by one second");
  }
  if (!list_.Append(entry)) return Fail(number_, "more than 64 data lines");
  Hash(ntp_digits, ntp_end);
  Hash(offset_digits, offset_end);
  return true;
}

bool Parser::Finish() {
  if (list_.empty()) return Fail(0, "no data lines");
  if (!have_expiry_) return Fail(0, "no expiry line (#@)");
  if (hash_line_ != 0 && sha1_.Final() != stated_hash_) {
    return Fail(hash_line_, "the hash (#h) does not match the data: the file is damaged or edited",
                LeapSecondListError::kHash);
  }
  list_.SetExpiry(expiry_);
  list_.SetHashVerified(hash_line_ != 0);
  return true;
}

}  // namespace

bool ReadLeapSecondList(std::istream& in, LeapSecondList& list, LeapSecondListError& error) {
  Parser parser(list, error);
  char line[kMaxLine + 1];
  for (;;) {
    in.getline(line, sizeof line);
    const std::streamsize count = in.gcount();  // characters taken, line end included
    if (in.bad()) return parser.StreamError();
    if (in.fail()) {
      if (count == 0 && in.eof()) break;  // the end of the input
      return parser.LongLine();
    }
    const std::streamsize length = in.eof() ? count : count - 1;
    if (!parser.Line(line, static_cast<std::size_t>(length))) return false;
    if (in.eof()) break;
  }
  return parser.Finish();
}

bool ReadLeapSecondFile(const char* path, LeapSecondList& list,
                        LeapSecondListError& error) noexcept {
  Parser parser(list, error);
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = LeapSecondListError{LeapSecondListError::kOpen, 0, "cannot open", errno};
    return false;
  }
  char block[8192];       // the published file (5 KiB) in one read
  char carry[kMaxLine];  // the start of a line that goes on in the next block
  std::size_t carried = 0;
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = parser.ReadError(errno);
      break;
    }
    if (n == 0) {  // the end: a last line without its line end
      ok = (carried == 0 || parser.Line(carry, carried)) && parser.Finish();
      break;
    }
    const char* p = block;
    const char* const end = block + n;
    while (ok && p < end) {
      const auto* const line_end = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      const char* const stop = line_end ? line_end : end;
      const auto size = static_cast<std::size_t>(stop - p);
      if (carried > 0 || !line_end) {  // the line spans blocks: gather it
        if (carried + size > kMaxLine) {
          ok = parser.LongLine();
          break;
        }
        std::memcpy(carry + carried, p, size);
        carried += size;
        if (line_end) {
          ok = parser.Line(carry, carried);
          carried = 0;
        }
      } else {
        ok = parser.Line(p, size);
      }
      p = stop + 1;
    }
    if (!ok) break;
  }
  ::close(fd);
  return ok;
}

void FormatLeapSecondListError(const char* path, const LeapSecondListError& error, char* out,
                               std::size_t size) noexcept {
  char line[24] = "";
  if (error.line > 0) std::snprintf(line, sizeof line, ":%zu", error.line);
  switch (error.kind) {
    case LeapSecondListError::kOpen:
    case LeapSecondListError::kRead:
      std::snprintf(out, size, "%s: %s: %s", path, error.what, std::strerror(error.system_error));
      break;
    case LeapSecondListError::kHash:
      std::snprintf(out, size, "%s%s: %s", path, line, error.what);
      break;
    case LeapSecondListError::kFormat:
    default:
      std::snprintf(out, size, "%s%s: not a leap-seconds.list file: %s", path, line, error.what);
  }
}

}  // namespace tolmerand
