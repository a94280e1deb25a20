// Fuzzes the reader of the leap-seconds.list format: the input bytes are the
// file.
//
// ReadLeapSecondList must accept exactly the files a small model of the
// format accepts, refuse the others at the model's line (0 for a fault of
// the whole file), and read the model's table: the model reads the lines as
// written here, each at most 255 characters and without NUL; '#' starts a
// comment, "#@ NTP" is the expiry, given once (a time within a day expires at
// the end of that day); a data line holds "NTP TAI-UTC" and an optional
// "# comment", its NTP time at the start of a day from 1972-01-01 on, at most
// 18 digits each, TAI - UTC at most 1000 s and moving by exactly 1 s from one
// line to the next, the days increasing, at most 64 lines; there must be a
// data line and an expiry.
//
// The program is run with the file as --leap-seconds: a file the model
// refuses ends the run with status 1 and one message line; with a file it
// accepts, the records of the instants just before and at the changes of its
// first and last lines agree with the record model under the file's table.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/harness.h"
#include "fuzz/modern_harness.h"
#include "fuzz/record_model.h"
#include "gdata/LeapSecondList.h"

namespace {

using fuzzing::Fail;

constexpr std::int64_t kMjdOfNtpZero = 15020;  // 1900-01-01
constexpr std::int64_t kMjd1972 = 41317;
constexpr std::int64_t kLatestDay = 10000000;      // MJD; later days are refused
constexpr std::int64_t kLastCalendarDay = 124592;  // 2199-12-31

struct ModelResult {
  bool ok = false;
  std::size_t line = 0;  // of the fault
  fuzzing::LeapTable table;
};

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

struct Cursor {
  std::string_view s;
  std::size_t i = 0;
  char peek() const { return i < s.size() ? s[i] : '\0'; }
  void blanks() {
    while (i < s.size() && Blank(s[i])) ++i;
  }
  // 1 to 18 digits.
  bool number(std::int64_t& v) {
    const std::size_t start = i;
    v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      if (i - start == 18) return false;
      v = v * 10 + (s[i++] - '0');
    }
    return i != start;
  }
};

ModelResult Model(std::string_view text) {
  ModelResult r;
  auto fail = [&](std::size_t line) {
    r.ok = false;
    r.line = line;
    r.table = {};
    return r;
  };
  bool have_expiry = false;
  std::size_t number = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (line.size() > 255) return fail(number + 1);
    ++number;
    if (line.find('\0') != std::string_view::npos) return fail(number);
    Cursor c{line};
    c.blanks();
    if (c.peek() == '#') {
      if (c.i + 1 >= line.size() || line[c.i + 1] != '@') continue;
      c.i += 2;
      c.blanks();
      std::int64_t ntp = 0;
      if (!c.number(ntp)) return fail(number);
      c.blanks();
      if (c.peek() != '\0' || have_expiry) return fail(number);
      const std::int64_t day = ntp / 86400 + kMjdOfNtpZero;
      if (day > kLatestDay) return fail(number);
      r.table.expiry = day + (ntp % 86400 != 0 ? 1 : 0);
      have_expiry = true;
    } else if (c.peek() != '\0') {
      std::int64_t ntp = 0, offset = 0;
      if (!c.number(ntp) || !Blank(c.peek())) return fail(number);
      c.blanks();
      if (!c.number(offset) || (c.peek() != '\0' && !Blank(c.peek()) && c.peek() != '#'))
        return fail(number);
      c.blanks();
      if (c.peek() != '\0' && c.peek() != '#') return fail(number);
      if (ntp % 86400 != 0) return fail(number);
      const std::int64_t day = ntp / 86400 + kMjdOfNtpZero;
      if (day > kLatestDay || day < kMjd1972 || offset > 1000) return fail(number);
      if (!r.table.rows.empty()) {
        const fuzzing::LeapRow& last = r.table.rows.back();
        if (day <= last.mjd ||
            (offset != last.tai_minus_utc + 1 && offset != last.tai_minus_utc - 1))
          return fail(number);
      }
      if (r.table.rows.size() == 64) return fail(number);
      r.table.rows.push_back({day, offset});
    }
  }
  if (r.table.rows.empty() || !have_expiry) return fail(0);
  r.ok = true;
  return r;
}

std::string Describe(const ModelResult& m) {
  if (!m.ok) return "refused at line " + std::to_string(m.line);
  std::string s = "accepted, expiry " + std::to_string(m.table.expiry) + ":";
  for (const fuzzing::LeapRow& row : m.table.rows)
    s += " " + std::to_string(row.mjd) + "=" + std::to_string(row.tai_minus_utc);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const ModelResult want = Model(input);

  // The reader.
  std::istringstream in(input);
  tolmerand::LeapSecondList list;
  tolmerand::LeapSecondListError error;
  ModelResult got;
  got.ok = tolmerand::ReadLeapSecondList(in, list, error);
  got.line = got.ok ? 0 : error.line;
  if (got.ok) {
    got.table.expiry = list.expiry();
    for (const tolmerand::LeapSecondEntry& e : list)
      got.table.rows.push_back({e.mjd, e.tai_minus_utc});
  } else if (!list.empty()) {
    Fail("a refused file leaves entries in the list", input);
  }
  const std::string a = Describe(got), b = Describe(want);
  if (a != b) Fail("the reader: " + a + "; the model: " + b, input);

  // The program with the file as --leap-seconds.
  static fuzzing::MemoryFile file("leap-seconds.list");
  file.Set(input);
  if (!want.ok) {
    const fuzzing::ModernOutcome o = fuzzing::RunModernArgs(
        {"--leap-seconds", file.path(), "--json", "--gps", "2005", "0"}, input);
    if (o.status != 1 || !o.out.empty() || fuzzing::CountLines(o.err) != 1 ||
        o.err.rfind("tolmerand: " + file.path(), 0) != 0)
      Fail("a refused leap-second file that does not end the run with its message", input, o.out,
           o.err);
    return 0;
  }
  // Around the first and the last change: the last half second on the old
  // value (in an inserted second, 23:59:60.5) and the first instant on the new.
  const std::size_t rows = want.table.rows.size();
  for (std::size_t i : {std::size_t{0}, rows - 1}) {
    const fuzzing::LeapRow& row = want.table.rows[i];
    if (row.mjd > kLastCalendarDay) continue;
    const std::int64_t change = (row.mjd - fuzzing::kMjdOf1970) * fuzzing::kNsPerDay +
                                (row.tai_minus_utc - 19) * fuzzing::kNsPerSecond;  // GPS time
    for (const std::int64_t t : {change - fuzzing::kNsPerSecond / 2, change}) {
      const std::int64_t day = fuzzing::FloorDiv(t, fuzzing::kNsPerDay);
      const std::string date = fuzzing::DateTime(day, t - day * fuzzing::kNsPerDay, 3);
      const fuzzing::ModernOutcome o =
          fuzzing::RunModernArgs({"--leap-seconds", file.path(), "--json", "--date", date}, input);
      if (o.status == 1 && day > kLastCalendarDay - fuzzing::kMjdOf1970) continue;  // beyond 2199
      if (o.status != 0 || !o.err.empty())
        Fail("--leap-seconds with an accepted file, --date " + date, input, o.out, o.err);
      fuzzing::CheckRecord(o.out, want.table, input);
    }
  }
  return 0;
}
