// Fuzzes batch conversion, `tolmerand --batch`: the options and the lines of
// its input, read from a file or from standard input.
//
// Input: byte 0 chooses the options (the form or none, text, CSV or JSON,
// --utc, --leap-seconds with a table of its own, a FILE or standard input),
// byte 1 how they are written (--batch spelled out or abbreviated, their
// order, "--" or "-"), and whether the first line is padded with blanks to
// 4096 or 4097 bytes, the longest line kept and the shortest one skipped; the
// bytes after them are the input.
//
// The run is compared with a model of the whole outcome, line by line: lines
// as the line reader documents them (LF, CRLF or a lone CR ends, a last line without
// one, longer than 4096 bytes skipped with a message, a UTF-8 byte-order mark
// at the start dropped), blank and comment lines skipped, the form and its
// values taken from each line as the batch does, and every other line
// compared with the single-epoch conversion of the same values and options:
// its record (the same JSON line; the CSV row and the text summary written
// from it) or its message ("tolmerand: line N: " and the single run's reason,
// control bytes as \xNN). Every record is also checked against the
// independent model of its fields (fuzz/record_model.h). The status is 0, or
// 1 when any line was refused; a usage error ends the run as the single-epoch
// run with the same options ends.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/harness.h"
#include "fuzz/modern_harness.h"
#include "fuzz/record_model.h"
#include "gdata/LeapSecondList.h"

namespace {

using fuzzing::Fail;
using fuzzing::ModernOutcome;

// The input forms: name, number of values, and values that convert (for
// asking the single-epoch run whether the options are usable at all).
struct Form {
  const char* name;
  std::size_t values;
  std::vector<std::string> example;
};
const std::vector<Form>& Forms() {
  static const std::vector<Form> forms = {
      {"--date", 1, {"2018-06-15T13:45:30.5"}},
      {"--doy", 1, {"2018-166T13:45:30.5"}},
      {"--sinex", 1, {"18:166:49530"}},
      {"--ydec", 1, {"2018.5"}},
      {"--mjd", 1, {"58284.5"}},
      {"--jd", 1, {"2458285.0"}},
      {"--gps", 2, {"2005", "481530.5"}},
      {"--gal", 2, {"981", "481530.5"}},
      {"--bds", 2, {"649", "481516.5"}},
      {"--gps-seconds", 1, {"1213105548.5"}},
      {"--unix", 1, {"1529070312.5"}},
      {"--file-name", 1, {"igs20055.sp3"}},
      {"1", 3, {"2018", "6", "15"}},
      {"2", 2, {"2018", "166"}},
      {"3", 1, {"2018.4534247"}},
      {"4", 1, {"58284"}},
      {"5", 2, {"2005", "5"}},
  };
  return forms;
}
const Form* FormNamed(std::string_view name) {
  for (const Form& f : Forms())
    if (name == f.name) return &f;
  return nullptr;
}
// The forms a batch may be given as FORM (the options; none at index 0).
constexpr std::size_t kBatchForms = 13;

// A leap-second table other than the published one, for --leap-seconds: a
// leap second inserted at the end of 2018 and one taken out at the end of
// 2020, expiring on 2024-06-28 (MJD 60489).
fuzzing::LeapTable OtherLeaps() {
  fuzzing::LeapTable t = fuzzing::PublishedLeaps(60489);
  t.rows.push_back({58484, 38});
  t.rows.push_back({59215, 37});
  return t;
}
// The file of OtherLeaps(), with the #h line data to use must carry: the
// SHA-1 of the expiry's and the data lines' digits (computed once with
// Python's hashlib; it changes with the table).
std::string LeapFileText(const fuzzing::LeapTable& t) {
  std::string text =
      "# a table for the batch harness\n#@ " + std::to_string((t.expiry - 15020) * 86400) + "\n";
  for (const fuzzing::LeapRow& r : t.rows)
    text += std::to_string((r.mjd - 15020) * 86400) + "\t" + std::to_string(r.tai_minus_utc) +
            "\t# a day\n";
  return text + "#h 3b441356 2005831b c80428ed d9e63809 0f6d91a1\n";
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  for (;;) {
    s = Trim(s);
    if (s.empty()) return words;
    std::size_t end = 0;
    while (end < s.size() && !IsBlank(s[end])) ++end;
    words.push_back(s.substr(0, end));
    s.remove_prefix(end);
  }
}

// An argument the single-epoch command line takes as a value: no NUL, and
// not read as an option (a '-' first only before a digit or a point).
bool Passable(std::string_view v) {
  if (v.find('\0') != std::string_view::npos) return false;
  return v.empty() || v[0] != '-' ||
         (v.size() > 1 && ((v[1] >= '0' && v[1] <= '9') || v[1] == '.'));
}

// What one line of the input should give.
struct Expected {
  enum Kind { kRecord, kMessage, kEither } kind;
  std::uint64_t line;
  std::string text;  // the record (in the output's format) or the whole message
};

struct Options {
  const Form* form = nullptr;  // FORM, or none
  int output = 0;              // 0 text, 1 CSV, 2 JSON
  bool utc = false;
  bool leaps = false;
  bool from_stdin = false;
};

class Harness {
 public:
  Harness()
      : input_("batch-input"),
        leap_file_("batch-leaps"),
        other_leaps_(OtherLeaps()),
        published_(fuzzing::PublishedLeaps(tolmerand::LeapSecondList::BuiltIn().expiry())) {
    leap_file_.Set(LeapFileText(other_leaps_));
  }

  void Test(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    const std::uint8_t a = data[0], b = data[1];
    Options o;
    const std::size_t form = a % kBatchForms;
    o.form = form == 0 ? nullptr : &Forms()[form - 1];
    o.output = a / kBatchForms % 3;
    o.utc = a / (3 * kBatchForms) % 2 != 0;
    o.leaps = a / (6 * kBatchForms) % 2 != 0;
    o.from_stdin = a / (12 * kBatchForms) % 2 != 0;
    std::string content(reinterpret_cast<const char*>(data) + 2, size - 2);
    const int pad = b / 24 % 3;  // the first line padded to 4096 or 4097 bytes
    if (pad > 0) {
      const std::size_t first = std::min(content.find('\n'), content.size());
      const std::size_t want = pad == 1 ? 4096 : 4097;
      if (first < want) content.insert(0, want - first, ' ');
    }
    const std::string raw(reinterpret_cast<const char*>(data), size);
    Compare(o, Arguments(o, b), content, raw);
  }

 private:
  // The command line: --batch (or an abbreviation), the options, the file.
  std::vector<std::string> Arguments(const Options& o, std::uint8_t b) const {
    static const char* const kBatch[] = {"--batch", "--bat", "--ba", "--batc"};
    static const char* const kOutput[] = {nullptr, "--csv", "--json"};
    std::vector<std::string> batch = {kBatch[b % 4]}, form, output, utc, leaps, file;
    if (o.form) form = {o.form->name};
    if (kOutput[o.output]) output = {kOutput[o.output]};
    if (o.utc) utc = {"--utc"};
    if (o.leaps) leaps = {"--leap-seconds", leap_file_.path()};
    const int order = b / 4 % 3;
    if (!o.from_stdin)
      file = order == 2 ? std::vector<std::string>{"--", input_.path()}
                        : std::vector<std::string>{input_.path()};
    else if (b / 12 % 2)
      file = {"-"};
    std::vector<std::string> args;
    auto add = [&](const std::vector<std::string>& part) {
      args.insert(args.end(), part.begin(), part.end());
    };
    if (order == 0) {
      for (const auto* part : {&batch, &form, &output, &utc, &leaps, &file}) add(*part);
    } else if (order == 1) {
      for (const auto* part : {&output, &file, &utc, &form, &leaps, &batch}) add(*part);
    } else {
      for (const auto* part : {&leaps, &utc, &batch, &output, &form, &file}) add(*part);
    }
    return args;
  }

  // The single-epoch options for the same conversion, JSON output.
  std::vector<std::string> SingleOptions(const Options& o) const {
    std::vector<std::string> args = {"--json"};
    if (o.utc) args.push_back("--utc");
    if (o.leaps) {
      args.push_back("--leap-seconds");
      args.push_back(leap_file_.path());
    }
    return args;
  }

  // The record of the single-epoch JSON record in the batch's output format.
  static std::string InFormat(const Options& o, const std::string& json, std::string_view raw) {
    if (o.output == 2) return json;
    std::vector<fuzzing::JsonField> fields;
    if (!fuzzing::ParseFlatJson(json, fields)) Fail("a single-epoch record that is no JSON", raw);
    return o.output == 1 ? fuzzing::CsvRowOf(fields) : fuzzing::SummaryOf(fields);
  }

  // What the line numbered `n` (its bytes without the line end) gives.
  Expected Line(const Options& o, std::uint64_t n, std::string_view text, std::string_view raw) {
    const std::string head = "tolmerand: line " + std::to_string(n) + ": ";
    std::string_view rest = Trim(text);
    const Form* form = o.form;
    if (!form) {
      const std::vector<std::string_view> words = Words(rest);
      const std::string_view name = words.empty() ? std::string_view() : words[0];
      form = FormNamed(name);
      if (!form)
        return {Expected::kMessage, n,
                head + "'" + fuzzing::PrintableModel(name) +
                    "' is no type code 1-5 and no input form (--date, --doy, --sinex, --ydec, "
                    "--mjd, --jd, --gps, --gal, --bds, --gps-seconds, --unix, --file-name)\n"};
      rest = Trim(rest.substr(static_cast<std::size_t>(name.data() - rest.data()) + name.size()));
    }
    std::vector<std::string_view> values;
    if (form->values == 1) {
      if (!rest.empty()) values.push_back(rest);
    } else {
      values = Words(rest);
    }
    if (values.size() != form->values) {
      const std::string name = form->name;
      return {Expected::kMessage, n,
              head + (name[0] == '-' ? "" : "type ") + name + " takes " +
                  (form->values == 1 ? std::string("1 value")
                                     : std::to_string(form->values) + " values") +
                  ", the line has " + std::to_string(values.size()) + "\n"};
    }
    std::vector<std::string> args = SingleOptions(o);
    args.push_back(form->name);
    for (std::string_view v : values) {
      if (!Passable(v)) return {Expected::kEither, n, ""};
      args.emplace_back(v);
    }
    const ModernOutcome single = fuzzing::RunModernArgs(args, raw);
    if (single.status == 0) {
      fuzzing::CheckRecord(single.out, o.leaps ? other_leaps_ : published_, raw);
      return {Expected::kRecord, n, InFormat(o, single.out, raw)};
    }
    if (single.err.rfind("tolmerand: ", 0) != 0)
      Fail("a single-epoch message without its name", raw);
    const std::string reason = single.err.substr(11, single.err.find('\n') - 11);
    return {Expected::kMessage, n, head + fuzzing::PrintableModel(reason) + "\n"};
  }

  void Compare(const Options& o, const std::vector<std::string>& args, const std::string& content,
               std::string_view raw) {
    // Options the single-epoch command line refuses are refused as a whole.
    if (o.form) {
      std::vector<std::string> probe = SingleOptions(o);
      probe.push_back(o.form->name);
      probe.insert(probe.end(), o.form->example.begin(), o.form->example.end());
      const ModernOutcome single = fuzzing::RunModernArgs(probe, raw);
      if (single.status == 2) {
        input_.Set(content);
        const ModernOutcome batch = Batch(o, args, raw);
        if (batch.status != 2 || !batch.out.empty() || batch.err != single.err)
          Fail("usable options refused, or unusable ones taken", raw, batch.out,
               batch.err + "---- the single-epoch run's:\n" + single.err);
        return;
      }
      if (single.status != 0)
        Fail("the example epoch of " + std::string(o.form->name) + " fails", raw);
    }

    // The model, line by line.
    std::vector<Expected> expected;
    std::uint64_t n = 0;
    // A line ends at a line feed, a carriage return and a line feed, or a
    // carriage return alone.
    for (std::size_t at = 0; at < content.size();) {
      std::size_t end = content.find_first_of("\r\n", at);
      if (end == std::string::npos) end = content.size();
      std::string_view text(content.data() + at, end - at);
      at = end + 1;
      if (end < content.size() && content[end] == '\r' && at < content.size() &&
          content[at] == '\n')
        ++at;
      ++n;
      if (text.size() > 4096) {
        expected.push_back(
            {Expected::kMessage, n,
             "tolmerand: line " + std::to_string(n) + ": longer than 4096 bytes, skipped\n"});
        continue;
      }
      if (n == 1 && text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);
      const std::string_view trimmed = Trim(text);
      if (trimmed.empty() || trimmed[0] == '#') continue;
      expected.push_back(Line(o, n, text, raw));
    }

    input_.Set(content);
    const ModernOutcome batch = Batch(o, args, raw);
    // Walk the records and messages along the model's items.
    std::size_t out_at = 0, err_at = 0;
    if (o.output == 1) {  // the CSV header, once
      std::string header;
      for (const std::string& key : fuzzing::RecordKeys())
        header += (header.empty() ? "" : ",") + key;
      header += '\n';
      if (batch.out.compare(0, header.size(), header) != 0)
        Fail("a CSV batch without its header", raw, batch.out, batch.err);
      out_at = header.size();
    }
    bool refused = false;
    const fuzzing::LeapTable& leaps = o.leaps ? other_leaps_ : published_;
    auto next_line = [](const std::string& s, std::size_t& at) {
      const std::size_t end = s.find('\n', at);
      if (end == std::string::npos) return std::string();
      std::string line = s.substr(at, end + 1 - at);
      at = end + 1;
      return line;
    };
    for (const Expected& e : expected) {
      Expected::Kind kind = e.kind;
      if (kind == Expected::kEither) {
        const std::string head = "tolmerand: line " + std::to_string(e.line) + ": ";
        kind = batch.err.compare(err_at, head.size(), head) == 0 ? Expected::kMessage
                                                                 : Expected::kRecord;
      }
      if (kind == Expected::kMessage) {
        refused = true;
        const std::string got = next_line(batch.err, err_at);
        if (e.kind == Expected::kEither
                ? fuzzing::PrintableModel(got.substr(0, got.size() - 1)) + "\n" != got
                : got != e.text)
          Fail("line " + std::to_string(e.line) + ": expected the message\n" + e.text, raw,
               batch.out, batch.err);
      } else {
        const std::string got = next_line(batch.out, out_at);
        if (e.kind == Expected::kRecord && got != e.text)
          Fail("line " + std::to_string(e.line) + ": expected the record\n" + e.text, raw,
               batch.out, batch.err);
        if (got.empty())
          Fail("line " + std::to_string(e.line) + ": no record", raw, batch.out, batch.err);
        if (o.output == 2) fuzzing::CheckRecord(got, leaps, raw);
      }
    }
    if (out_at != batch.out.size() || err_at != batch.err.size())
      Fail("records or messages beyond the model's", raw, batch.out, batch.err);
    if (batch.status != (refused ? 1 : 0))
      Fail("status " + std::to_string(batch.status), raw, batch.out, batch.err);
  }

  ModernOutcome Batch(const Options& o, const std::vector<std::string>& args,
                      std::string_view raw) {
    if (o.from_stdin) {
      fuzzing::StandardInputFrom in(input_);
      return fuzzing::RunModernArgs(args, raw);
    }
    return fuzzing::RunModernArgs(args, raw);
  }

  fuzzing::MemoryFile input_;
  fuzzing::MemoryFile leap_file_;
  fuzzing::LeapTable other_leaps_;
  fuzzing::LeapTable published_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness harness;
  harness.Test(data, size);
  return 0;
}
