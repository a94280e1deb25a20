/*
 * Compiles a --format template once into a list of pieces, then renders it any number of times
 * from a FieldSource, and supplies NameParts, the source of a file name's date parts. Compile
 * scans the text a single time: doubled braces and backslash escapes become literal characters,
 * and each '{' is handed to ReadPlaceholder, which checks the key and its FORMAT through
 * ParseFormat. Render walks the pieces in order, copying literal runs out of one shared string and
 * passing each field to RenderField. RenderField writes either the source's own text or exact
 * decimals through AppendDecimal, then pads the result.
 */
#include "Tolmerand/record/Template.h"

#include "Tolmerand/cli/Suggest.h"
#include "gdata/FilePeriod.h"
#include "gdata/detail/DigitPairs.h"

namespace tolmerand {

namespace {

constexpr int kMaxWidth = 99;
// Also the size of the digit buffer in AppendDecimal, so a larger limit would overflow that array.
constexpr int kMaxDecimals = 18;
constexpr std::string_view kFormatSyntax = "[<|>][0][WIDTH][.DECIMALS]";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads FORMAT ("" allowed); false on anything else.
template <class Format>
bool ParseFormat(std::string_view s, Format& format) {
  // Reads the optional parts in their fixed order: ">05.3" gives align '>', zero, width 5 and
  // decimals 3, while "" keeps every default.
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '<' || s[i] == '>')) format.align = s[i++];
  if (i < s.size() && s[i] == '0') {
    format.zero = true;
    ++i;
  }
  int width = 0;
  const std::size_t width_begin = i;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    width = width * 10 + (s[i] - '0');
    // Checked at each digit, so "100" is refused at its third digit before the value can grow
    // further.
    if (width > kMaxWidth) return false;
  }
  if (format.zero && i == width_begin) return false;  // "0" alone: no width to fill
  // A width of 0 means no padding, and RenderField returns before calling Pad.
  format.width = static_cast<std::uint8_t>(width);
  if (i < s.size() && s[i] == '.') {
    ++i;
    // "5." is refused; "5.x" reads no decimals but then fails the final check because characters
    // remain.
    if (i == s.size()) return false;
    int decimals = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
      decimals = decimals * 10 + (s[i] - '0');
      if (decimals > kMaxDecimals) return false;
    }
    format.decimals = static_cast<std::int8_t>(decimals);
  }
  return i == s.size();
}

// Pads the text written from `begin` on to `width` characters: on the left
// (with zeros after a leading '-' when `zero`) or on the right.
void Pad(std::string& out, std::size_t begin, int width, bool left, bool zero) {
  // Never truncates. Width 5 with zero fill turns "-42" into "-0042"; without zero fill it becomes
  // "  -42", and a right pad appends spaces instead.
  const std::size_t length = out.size() - begin;
  if (length >= static_cast<std::size_t>(width)) return;
  const std::size_t n = static_cast<std::size_t>(width) - length;
  if (!left) {
    out.append(n, ' ');
  } else if (zero) {
    out.insert(begin + (out[begin] == '-' ? 1 : 0), n, '0');
  } else {
    out.insert(begin, n, ' ');
  }
}

// One-based, for the messages a person reads.
std::string Column(std::size_t i) { return "column " + std::to_string(i + 1); }

}  // namespace

void AppendDecimal(std::string& out, const ExactNumber& n, int decimals, FieldKind kind) {
  std::array<char, kMaxDecimals> digits{};
  std::uint64_t rem = n.numerator;
  // Long division of numerator by denominator, one digit per decimal; with 0 decimals no digits
  // are made and rem keeps the whole fraction for the rounding step.
  for (int k = 0; k < decimals; ++k) {
    rem *= 10;  // below 10 * denominator <= 1e19 < 2^64
    digits[static_cast<std::size_t>(k)] = static_cast<char>('0' + rem / n.denominator);
    rem %= n.denominator;
  }
  std::uint64_t whole = n.whole;
  // The magnitude was cut after the last decimal: one unit up toward minus
  // infinity for a negative count, and for a measure from half a unit on.
  const bool up = kind == FieldKind::kMeasure ? rem >= n.denominator - rem : n.negative && rem != 0;
  if (up) {
    int k = decimals - 1;
    // Carries through trailing nines: 0.996 rounded to 2 decimals turns "99" into "00" and
    // increments whole, giving "1.00".
    for (; k >= 0 && digits[static_cast<std::size_t>(k)] == '9'; --k)
      digits[static_cast<std::size_t>(k)] = '0';
    if (k >= 0)
      ++digits[static_cast<std::size_t>(k)];
    else
      ++whole;
  }
  // The sign is decided after rounding: -0.04 as a measure with 1 decimal rounds down to "0.0",
  // which is written without a minus.
  bool zero = whole == 0;
  for (int k = 0; k < decimals; ++k) zero = zero && digits[static_cast<std::size_t>(k)] == '0';
  if (n.negative && !zero) out += '-';
  out += std::to_string(whole);
  if (decimals > 0) {
    out += '.';
    out.append(digits.data(), static_cast<std::size_t>(decimals));
  }
}

std::string KeyList(std::span<const TemplateField> fields) {
  std::string s;
  for (const TemplateField& f : fields) {
    if (!s.empty()) s += ' ';
    s += f.key;
  }
  return s;
}

namespace {

// The character of the escape of `next` after a backslash (\t, \n, a
// backslash), or NUL for none.
char Escaped(char next) {
  // The NUL result also covers a backslash at the end of the text, where Compile passes next as
  // '\0'.
  return next == 't' ? '\t' : next == 'n' ? '\n' : next == '\\' ? '\\' : '\0';
}

// An unknown placeholder's message, and into `hint` the key near it.
std::string UnknownPlaceholder(std::string_view whole, std::string_view key, std::size_t i,
                               std::span<const TemplateField> fields, std::string* hint) {
  // Compile has already cleared `hint`, so an empty key such as "{}" leaves it empty.
  if (hint && !key.empty()) {
    std::vector<std::string_view> keys;
    for (const TemplateField& f : fields) keys.push_back(f.key);
    *hint = DidYouMean(key, keys, "");
  }
  return "unknown placeholder " + std::string(whole) + " at " + Column(i) +
         "; the keys are: " + KeyList(fields);
}

// The placeholder "{key[:FORMAT]}" at text[i] into the field piece `p`;
// the index after it, or npos and the reason in `error`.
template <class Piece>
std::size_t ReadPlaceholder(std::string_view text, std::size_t i,
                            std::span<const TemplateField> fields, Piece& p, std::string& error,
                            std::string* hint) {
  constexpr std::size_t kNone = std::string_view::npos;
  const std::size_t close = text.find('}', i + 1);
  if (close == kNone) {
    error = "unclosed placeholder at " + Column(i) + ": " + std::string(text.substr(i));
    return kNone;
  }
  const std::string_view whole = text.substr(i, close + 1 - i);
  const std::string_view inner = text.substr(i + 1, close - i - 1);
  // When there is no colon, substr with npos takes the whole inner text as the key.
  const std::size_t colon = inner.find(':');
  const std::string_view key = inner.substr(0, colon);
  std::size_t index = 0;
  while (index < fields.size() && fields[index].key != key) ++index;
  if (key.empty() || index == fields.size()) {
    error = UnknownPlaceholder(whole, key, i, fields, hint);
    return kNone;
  }
  // The default Format has decimals -1 (the field's own text) and width 0 (no padding).
  p = {false, fields[index].kind, {}, static_cast<std::uint32_t>(index), 0};
  if (colon != kNone && !ParseFormat(inner.substr(colon + 1), p.format)) {
    error = "bad FORMAT in " + std::string(whole) + ": " + std::string(kFormatSyntax) +
            " expected, WIDTH at most " + std::to_string(kMaxWidth) + ", DECIMALS at most " +
            std::to_string(kMaxDecimals);
    return kNone;
  }
  // Text fields accept only width and alignment.
  if (p.kind == FieldKind::kText && (p.format.decimals >= 0 || p.format.zero)) {
    error = std::string(p.format.zero ? "zero fill" : "decimals") + " in " + std::string(whole) +
            ": " + std::string(key) + " is a text, not a number";
    return kNone;
  }
  return close + 1;
}

}  // namespace

std::optional<Template> Template::Compile(std::string_view text,
                                          std::span<const TemplateField> fields, std::string& error,
                                          std::string* hint) {
  if (hint) hint->clear();
  Template t;
  // Consecutive literal characters share one piece whose index is an offset into literals_:
  // "a{yy}b" gives literal (0,1), field yy, literal (1,1).
  auto literal = [&](char c) {
    if (t.pieces_.empty() || !t.pieces_.back().literal)
      t.pieces_.push_back(
          {true, FieldKind::kText, {}, static_cast<std::uint32_t>(t.literals_.size()), 0});
    t.literals_ += c;
    ++t.pieces_.back().length;
  };
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // Tested before the placeholder branch so that "{{" is a brace rather than an opening.
    if ((c == '{' && next == '{') || (c == '}' && next == '}')) {
      literal(c);
      i += 2;
    } else if (c == '}') {
      // A placeholder's own '}' is consumed by ReadPlaceholder, so any '}' reaching this point is
      // unpaired.
      error = "single '}' at " + Column(i) + ": write }} for a brace";
      return std::nullopt;
    } else if (c == '\\') {
      if (Escaped(next) == '\0') {
        error = "unknown escape \\" + std::string(next == '\0' ? "" : std::string(1, next)) +
                " at " + Column(i) + " (escapes: \\t \\n \\\\)";
        return std::nullopt;
      }
      literal(Escaped(next));
      i += 2;
    } else if (c != '{') {
      literal(c);
      ++i;
    } else {
      Piece p{};
      // On failure `error` is already set and compilation stops at the first fault.
      i = ReadPlaceholder(text, i, fields, p, error, hint);
      if (i == std::string_view::npos) return std::nullopt;
      t.pieces_.push_back(p);
      // Recorded once per placeholder, duplicates included, in text order.
      t.fields_.push_back(p.index);
    }
  }
  return t;
}

void Template::RenderField(const Piece& p, const FieldSource& source, std::string& out) const {
  const std::size_t begin = out.size();
  bool present;
  if (p.format.decimals >= 0) {
    const std::optional<ExactNumber> n = source.Number(p.index);
    present = n.has_value();
    if (present) AppendDecimal(out, *n, p.format.decimals, p.kind);
  } else {
    present = source.AppendText(p.index, out);
  }
  // Zero fill applies only to a present value, so a missing {week:05} renders as "    -".
  if (!present) out += '-';
  if (p.format.width == 0) return;
  // Without an explicit alignment, numbers pad on the left and text on the right.
  const bool left = p.format.align == '>' || (p.format.align == '\0' && p.kind != FieldKind::kText);
  Pad(out, begin, p.format.width, left, p.format.zero && present);
}

void Template::Render(const FieldSource& source, std::string& out) const {
  for (const Piece& p : pieces_) {
    if (p.literal)
      out.append(literals_, p.index, p.length);
    else
      RenderField(p, source, out);
  }
}

bool Template::Uses(std::size_t field) const {
  for (const std::size_t f : fields_)
    if (f == field) return true;
  return false;
}

// ---- The parts of a file name ----------------------------------------------

namespace {

// Must follow the order of kNamePartFields, since a field index is cast straight to Part; the
// asserts below check the count and two of the keys.
enum Part : std::size_t {
  kYear,
  kYy,
  kMonth,
  kDay,
  kHour,
  kMinute,
  kSecond,
  kDoy,
  kHourLetter,
  kWeek,
  kDow,
  kPartCount
};
static_assert(kPartCount == kNamePartFields.size());
static_assert(kNamePartFields[kDoy].key == "doy" && kNamePartFields[kDow].key == "dow");

// The digits each part shows: the year 4, the week at least 4, the day of
// week 1, the day of year 3, every other number 2.
constexpr std::array<int, kPartCount> kPartWidth{4, 2, 2, 2, 2, 2, 2, 3, 0, 4, 1};

}  // namespace

// The day of year is computed once here and not on every render.
NameParts::NameParts(const CivilTime& c, WeekTime gps_week)
    : c_(c), doy_(DayOfYear({c.year, c.month, c.day})), week_(gps_week) {}

std::optional<ExactNumber> NameParts::Number(std::size_t field) const {
  // Relies on the constructor's contract that every calendar part is non-negative, since the value
  // is cast to unsigned.
  auto whole = [](std::int64_t v) {
    return ExactNumber{false, static_cast<std::uint64_t>(v), 0, 1};
  };
  switch (static_cast<Part>(field)) {
    case kYear:
      return whole(c_.year);
    case kYy:
      return whole(c_.year % 100);
    case kMonth:
      return whole(c_.month);
    case kDay:
      return whole(c_.day);
    case kHour:
      return whole(c_.hour);
    case kMinute:
      return whole(c_.minute);
    case kSecond:
      // Splits the nanoseconds into whole seconds and a fraction over kNanosPerSecond, so
      // {second:.3} shows milliseconds cut toward the past.
      return ExactNumber{false, static_cast<std::uint64_t>(c_.nanos / kNanosPerSecond),
                         static_cast<std::uint64_t>(c_.nanos % kNanosPerSecond),
                         static_cast<std::uint64_t>(kNanosPerSecond)};
    case kDoy:
      return whole(doy_);
    case kWeek:
      // Before the first GPS week the week and day-of-week parts are missing and render as "-".
      if (week_.week < 0) return std::nullopt;
      return whole(week_.week);
    case kDow:
      if (week_.week < 0) return std::nullopt;
      return whole(week_.nanos / kNanosPerDay);
    // hour_letter is text and has no number, which ParseFormat's kind check already enforces for
    // .DECIMALS.
    case kHourLetter:
    case kPartCount:
      break;
  }
  return std::nullopt;
}

bool NameParts::AppendText(std::size_t field, std::string& out) const {
  if (field == kHourLetter) {
    out += HourLetter(c_.hour);
    return true;
  }
  const std::optional<ExactNumber> n = Number(field);
  if (!n) return false;
  char digits[16];
  // Zero-padded to the part's width: month 6 becomes "06", and yy for 2018 becomes "18".
  const int length = detail::WriteRightAligned(digits, static_cast<std::uint32_t>(n->whole),
                                               kPartWidth[field], '0');
  out.append(digits, static_cast<std::size_t>(length));
  return true;
}

}  // namespace tolmerand
