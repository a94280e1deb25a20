// Fuzzes the texts of the options for scripts: the durations of --add and
// --step, and the templates of --format. The input bytes up to the first NUL
// are a duration, the rest a template.
//
// A duration is compared with an independent model in 128-bit arithmetic: an
// optional sign, then parts of digits with an optional point and fraction
// (at least one digit) followed by a run of letters naming a unit of the
// table below; each part's exact value (its digits as one integer over a
// power of ten, times the unit) must be a whole number of nanoseconds or of
// months, the sums at most 2^63 - 1 ns and 3600 months. ParseDuration must
// accept exactly what the model accepts, with the model's value.
//
// A template is compiled against the record's fields; one that compiles is
// rendered for a record (every quantity present, a second epoch given) and
// for one of 1901 (the weeks and UTC missing), under the sanitizers. A text
// without braces or backslashes compiles and renders as itself.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Tolmerand/input/DurationText.h"
#include "Tolmerand/record/EpochRecord.h"
#include "Tolmerand/record/Template.h"
#include "fuzz/harness.h"

namespace {

using fuzzing::Fail;
using u128 = unsigned __int128;

struct ModelUnit {
  std::string_view name;
  u128 nanos;
  u128 months;
};

constexpr u128 kSecond = 1000000000;
constexpr ModelUnit kModelUnits[] = {
    {"ns", 1, 0},
    {"us", 1000, 0},
    {"ms", 1000000, 0},
    {"s", kSecond, 0},
    {"m", 60 * kSecond, 0},
    {"min", 60 * kSecond, 0},
    {"h", 3600 * kSecond, 0},
    {"d", 86400 * kSecond, 0},
    {"w", 604800 * kSecond, 0},
    {"mo", 0, 1},
    {"y", 0, 12},
};
constexpr u128 kMaxNanos = (u128{1} << 63) - 1;
constexpr u128 kMaxMonths = 3600;

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The model's duration of `text`, or nullopt.
std::optional<tolmerand::Duration> ModelDuration(std::string_view text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
  if (i == text.size()) return std::nullopt;
  u128 nanos = 0, months = 0;
  while (i < text.size()) {
    // The digits as one integer `value` over 10^scale, zeros trimmed.
    std::string whole, fraction;
    while (i < text.size() && Digit(text[i])) whole += text[i++];
    if (i < text.size() && text[i] == '.') {
      ++i;
      while (i < text.size() && Digit(text[i])) fraction += text[i++];
    }
    if (whole.empty() && fraction.empty()) return std::nullopt;
    const std::size_t unit_begin = i;
    while (i < text.size() && Letter(text[i])) ++i;
    const std::string_view name = text.substr(unit_begin, i - unit_begin);
    const ModelUnit* unit = nullptr;
    for (const ModelUnit& u : kModelUnits)
      if (u.name == name) unit = &u;
    if (!unit) return std::nullopt;
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string digits = whole + fraction;
    std::size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    const u128 per = unit->nanos != 0 ? unit->nanos : unit->months;
    const u128 limit = unit->nanos != 0 ? kMaxNanos - nanos : kMaxMonths - months;
    // Past 36 significant digits: either too many whole digits (too long)
    // or a fraction too fine for a whole number (a unit holds fewer than
    // 10^15 of the factors of its scale): refused either way.
    if (digits.size() > 36) return std::nullopt;
    u128 value = 0;
    for (const char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
    u128 scale = 1;
    for (std::size_t k = 0; k < fraction.size(); ++k) scale *= 10;
    if (fraction.size() > 30) return std::nullopt;  // digits <= 36, fraction's last one not 0
    // value * per / scale: per < 2^50 and value < 10^36 may overflow 128
    // bits; divide first where exact.
    if (value % scale == 0) {
      const u128 q = value / scale;
      if (q != 0 && per > limit / q) return std::nullopt;
      (unit->nanos != 0 ? nanos : months) += q * per;
    } else {
      if (value > (~u128{0}) / per) return std::nullopt;
      const u128 product = value * per;
      if (product % scale != 0) return std::nullopt;
      if (product / scale > limit) return std::nullopt;
      (unit->nanos != 0 ? nanos : months) += product / scale;
    }
  }
  const auto n = static_cast<std::int64_t>(nanos);
  const auto m = static_cast<std::int32_t>(months);
  return negative ? tolmerand::Duration{-m, -n} : tolmerand::Duration{m, n};
}

void CheckDuration(std::string_view text) {
  std::string why;
  const std::optional<tolmerand::Duration> got = tolmerand::ParseDuration(text, why);
  const std::optional<tolmerand::Duration> want = ModelDuration(text);
  if (got.has_value() != want.has_value())
    Fail(std::string("ParseDuration ") + (got ? "accepts" : "refuses (" + why + ")") +
             " what the model " + (want ? "accepts" : "refuses"),
         text);
  if (got && (got->months != want->months || got->nanos != want->nanos))
    Fail("ParseDuration's value differs from the model's", text);
  if (!got && why.empty()) Fail("ParseDuration refuses without a reason", text);
}

void CheckTemplate(std::string_view text) {
  std::string why;
  const std::optional<tolmerand::Template> t =
      tolmerand::Template::Compile(text, tolmerand::RecordTemplateFields(), why);
  const bool plain = text.find_first_of("{}\\") == std::string_view::npos;
  if (!t) {
    if (plain) Fail("a template without braces or backslashes refused: " + why, text);
    if (why.empty()) Fail("a template refused without a reason", text);
    return;
  }
  tolmerand::RecordOutput output;
  output.line = *t;
  const tolmerand::LeapSecondList& leaps = tolmerand::LeapSecondList::BuiltIn();
  for (const auto& [epoch, since] :
       {std::pair{tolmerand::GpsTime{1213105530123456789}, tolmerand::GpsTime{0}},
        std::pair{tolmerand::GpsTime{tolmerand::kFirstGpsTime},
                  tolmerand::GpsTime{tolmerand::kEndGpsTime - 1}}}) {
    std::string out;
    tolmerand::AppendRecord(out, tolmerand::ComputeRecord(epoch, leaps, 9, since), output);
    if (plain && out != std::string(text) + "\n")
      Fail("a template without placeholders renders differently", text, out);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  CheckDuration(std::string_view(input).substr(0, nul));
  if (nul != std::string::npos) CheckTemplate(std::string_view(input).substr(nul + 1));
  return 0;
}
