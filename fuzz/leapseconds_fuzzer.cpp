// Fuzzes the reader of the leap-seconds.list format: the input bytes are the
// file.
//
// ReadLeapSecondList must accept exactly the files a small model of the
// format accepts, refuse the others at the model's line (0 for a fault of
// the whole file) and for the model's reason (the format, or the hash), and
// read the model's table. The model reads the lines as the reader's header
// (gdata/LeapSecondList.h) documents them, each at most 255 characters and
// without NUL; '#' starts a comment, but for three lines, each at most once:
// "#$ NTP", the last update, "#@ NTP", the expiry (a time within a day
// expires at the end of that day; no later than MJD 10 000 000), and
// "#h w1 w2 w3 w4 w5", five hexadecimal words of 1 to 8 digits, each after a
// blank; a data line holds "NTP TAI-UTC" and an optional "# comment", its
// NTP time at the start of a day from 1972-01-01 to 2199-12-31, at most 18
// digits each, TAI - UTC at most 1000 s and moving by exactly 1 s from one
// line to the next, the days increasing, at most 64 lines; there must be a
// data line and an expiry. A file with a "#h" line is accepted only when the
// words are the SHA-1 (computed here by OpenSSL) of the digits of the update
// time, of the expiry and of each data line's two numbers, in the order of
// the file, and is then verified; a file without one is read unverified.
//
// The program is run with the file as --leap-seconds: a file the model
// refuses ends the run with status 1 and one message line, and so does a
// file it reads unverified (data to use must carry its "#h" line: the
// message says so); with a file it accepts verified, the records of the
// instants just before and at the changes of its first and last lines agree
// with the record model under the file's table, and --leap-info shows the
// file, its verified hash, the expiry and the last change.
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstdio>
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
constexpr std::int64_t kLatestExpiry = 10000000;   // MJD; later expiries are refused
constexpr std::int64_t kLastCalendarDay = 124592;  // 2199-12-31

struct ModelResult {
  bool ok = false;
  std::size_t line = 0;    // of the fault
  bool hash = false;       // refused for its hash
  bool verified = false;   // accepted with a matching hash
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
  // 1 to 8 hexadecimal digits.
  bool word(std::uint32_t& v) {
    const std::size_t start = i;
    v = 0;
    for (; i < s.size(); ++i) {
      const char c = s[i];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) break;
      if (i - start == 8) return false;
      v = v << 4 | static_cast<std::uint32_t>(digit);
    }
    return i != start;
  }
};

// The SHA-1 of `text` as the five big-endian words of the "#h" line.
std::array<std::uint32_t, 5> Sha1Words(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha1(), nullptr) != 1 || size != 20)
    Fail("OpenSSL's SHA-1 failed");
  std::array<std::uint32_t, 5> words{};
  for (std::size_t i = 0; i < 20; ++i) words[i / 4] = words[i / 4] << 8 | digest[i];
  return words;
}

ModelResult Model(std::string_view text) {
  ModelResult r;
  auto fail = [&](std::size_t line, bool hash = false) {
    r.ok = false;
    r.line = line;
    r.hash = hash;
    r.table = {};
    return r;
  };
  bool have_update = false, have_expiry = false;
  std::size_t hash_line = 0;
  std::array<std::uint32_t, 5> stated{};
  std::string hashed;  // the digits the hash covers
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
      const char kind = c.i + 1 < line.size() ? line[c.i + 1] : '\0';
      c.i += 2;
      if (kind == '$' || kind == '@') {
        if (kind == '$' ? have_update : have_expiry) return fail(number);
        c.blanks();
        const std::size_t digits = c.i;
        std::int64_t ntp = 0;
        if (!c.number(ntp)) return fail(number);
        hashed += line.substr(digits, c.i - digits);
        c.blanks();
        if (c.peek() != '\0') return fail(number);
        if (kind == '$') {
          have_update = true;
        } else {
          const std::int64_t day = ntp / 86400 + (ntp % 86400 != 0 ? 1 : 0) + kMjdOfNtpZero;
          if (day > kLatestExpiry) return fail(number);
          r.table.expiry = day;
          have_expiry = true;
        }
      } else if (kind == 'h') {
        if (hash_line != 0) return fail(number);
        for (std::uint32_t& w : stated) {
          const std::size_t before = c.i;
          c.blanks();
          if (c.i == before || !c.word(w)) return fail(number);
        }
        c.blanks();
        if (c.peek() != '\0') return fail(number);
        hash_line = number;
      }
      continue;  // those three, or a comment
    }
    if (c.peek() == '\0') continue;  // a blank line
    std::int64_t ntp = 0, offset = 0;
    const std::size_t ntp_at = c.i;
    if (!c.number(ntp) || !Blank(c.peek())) return fail(number);
    const std::string_view ntp_digits = line.substr(ntp_at, c.i - ntp_at);
    c.blanks();
    const std::size_t offset_at = c.i;
    if (!c.number(offset) || (c.peek() != '\0' && !Blank(c.peek()) && c.peek() != '#'))
      return fail(number);
    const std::string_view offset_digits = line.substr(offset_at, c.i - offset_at);
    c.blanks();
    if (c.peek() != '\0' && c.peek() != '#') return fail(number);
    if (ntp % 86400 != 0) return fail(number);
    const std::int64_t day = ntp / 86400 + kMjdOfNtpZero;
    if (day < kMjd1972 || day > kLastCalendarDay || offset > 1000) return fail(number);
    if (!r.table.rows.empty()) {
      const fuzzing::LeapRow& last = r.table.rows.back();
      if (day <= last.mjd ||
          (offset != last.tai_minus_utc + 1 && offset != last.tai_minus_utc - 1))
        return fail(number);
    }
    if (r.table.rows.size() == 64) return fail(number);
    r.table.rows.push_back({day, offset});
    (hashed += ntp_digits) += offset_digits;
  }
  if (r.table.rows.empty() || !have_expiry) return fail(0);
  if (hash_line != 0 && Sha1Words(hashed) != stated) return fail(hash_line, true);
  r.ok = true;
  r.verified = hash_line != 0;
  return r;
}

std::string Describe(const ModelResult& m) {
  if (!m.ok) return (m.hash ? "hash refused at line " : "refused at line ") + std::to_string(m.line);
  std::string s = std::string(m.verified ? "verified" : "unverified") + ", expiry " +
                  std::to_string(m.table.expiry) + ":";
  for (const fuzzing::LeapRow& row : m.table.rows)
    s += " " + std::to_string(row.mjd) + "=" + std::to_string(row.tai_minus_utc);
  return s;
}

// YYYY-MM-DD of an MJD.
std::string DateOfMjd(std::int64_t mjd) {
  const fuzzing::Date d = fuzzing::DateOf(mjd - fuzzing::kMjdOf1970);
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(d.y),
                static_cast<long long>(d.m), static_cast<long long>(d.d));
  return text;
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
  got.hash = !got.ok && error.kind == tolmerand::LeapSecondListError::kHash;
  if (got.ok) {
    got.verified = list.hash_verified();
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
  if (!want.ok || !want.verified) {
    const fuzzing::ModernOutcome o = fuzzing::RunModernArgs(
        {"--leap-seconds", file.path(), "--json", "--gps", "2005", "0"}, input);
    const std::string unverified =
        "tolmerand: " + file.path() + ": no hash line (#h) to verify the data\n";
    if (o.status != 1 || !o.out.empty() || fuzzing::CountLines(o.err) != 1 ||
        o.err.rfind("tolmerand: " + file.path(), 0) != 0 || (want.ok && o.err != unverified))
      Fail("a refused leap-second file that does not end the run with its message", input, o.out,
           o.err);
    return 0;
  }
  // --leap-info: the file, its hash, the expiry and the last change.
  {
    const fuzzing::ModernOutcome o =
        fuzzing::RunModernArgs({"--leap-info", "--leap-seconds", file.path()}, input);
    const fuzzing::LeapRow& last = want.table.rows.back();
    const std::string info =
        "Source          --leap-seconds FILE\n"
        "File            " + file.path() + "\n"
        "Hash (#h)       verified\n"
        "Expires         " + DateOfMjd(want.table.expiry) +
        "  (UTC from that day on is provisional)\n"
        "Last change     " + DateOfMjd(last.mjd) + "  TAI-UTC " +
        std::to_string(last.tai_minus_utc) + " s  GPS-UTC " +
        std::to_string(last.tai_minus_utc - 19) + " s\n";
    if (o.status != 0 || !o.err.empty() || o.out.compare(0, info.size(), info) != 0)
      Fail("--leap-info with an accepted file; the model's first lines:\n" + info, input, o.out,
           o.err);
  }
  // Around the first and the last change: the last half second on the old
  // value (in an inserted second, 23:59:60.5) and the first instant on the new.
  // The model's days lie within 1972-01-01 .. 2199-12-31, and TAI - UTC within
  // 0 .. 1000 s: every such instant lies within the calendar's range.
  const std::size_t rows = want.table.rows.size();
  for (std::size_t i : {std::size_t{0}, rows - 1}) {
    const fuzzing::LeapRow& row = want.table.rows[i];
    const std::int64_t change = (row.mjd - fuzzing::kMjdOf1970) * fuzzing::kNsPerDay +
                                (row.tai_minus_utc - 19) * fuzzing::kNsPerSecond;  // GPS time
    for (const std::int64_t t : {change - fuzzing::kNsPerSecond / 2, change}) {
      const std::int64_t day = fuzzing::FloorDiv(t, fuzzing::kNsPerDay);
      const std::string date = fuzzing::DateTime(day, t - day * fuzzing::kNsPerDay, 3);
      const fuzzing::ModernOutcome o =
          fuzzing::RunModernArgs({"--leap-seconds", file.path(), "--json", "--date", date}, input);
      if (o.status != 0 || !o.err.empty())
        Fail("--leap-seconds with an accepted file, --date " + date, input, o.out, o.err);
      fuzzing::CheckRecord(o.out, want.table, input);
    }
  }
  return 0;
}
