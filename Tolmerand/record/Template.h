// Output templates (--format): a line of text with placeholders, compiled
// once, then rendered for every epoch from the values of its record.
//
// Syntax of a template:
//   {key}          the field's text as the record writes it; "-" when the
//                  quantity does not exist at the epoch
//   {key:FORMAT}   the same, shaped; FORMAT is [<|>][0][WIDTH][.DECIMALS]:
//     WIDTH        at least this many characters, [1, 99]: a number is padded
//                  on the left, a text on the right, unless < (pad on the
//                  right) or > (pad on the left) says otherwise
//     0            pad a number with zeros after its sign ({gps_week:05} 02005)
//     .DECIMALS    write the number anew with exactly this many decimals,
//                  [0, 18], as its record writes it: a count or a clock
//                  reading (seconds, Unix time, the parts below) is cut
//                  toward the past, as a clock shows 13:45 until 13:46, so
//                  it never carries into the next second, day or week
//                  ({second_of_day:.0} 49530 at 49530.5, {month:.0} 6 with
//                  no leading zero); a measure (MJD, JD, decimal year, elapsed) is
//                  rounded to the nearest, a half away from zero
//                  ({mjd:.3} 58284.573)
//   {{  }}         a brace
//   \t  \n  \\     a tab, a line end, a backslash
// Anything else is copied as it is. A template names its fields at
// compilation from a list of `TemplateField`s (key and kind); an unknown key,
// a bad FORMAT, decimals or zero fill on a text, an unpaired brace and an
// unknown escape are refused there, with a message naming them. Rendering
// reads the values from a `FieldSource`, any number of times.
//
// Numbers are exact: a `FieldSource` gives the value of a number field as an
// integer and a fraction num/den (an MJD is its day and nanoseconds/86400e9),
// so DECIMALS are written by integer long division, with no floating-point
// rounding at any digit.
//
// `NameParts` is the source of the parts a file name needs, from a calendar
// time and a GPS week (kNamePartFields lists them):
//   {year} 2018  {yy} 18  {month} 06  {day} 15  {hour} 13  {minute} 45
//   {second} 30  {doy} 166  {hour_letter} n  {week} 2005  {dow} 5
//
//   std::string error;
//   const std::optional<Template> t =
//       Template::Compile("algo{doy}0.{yy}o", kNamePartFields, error);
//   std::string line;
//   t->Render(NameParts(gps2civil(epoch), gps2gpsweek(epoch)), line);   // "algo1660.18o"
//   Template::Compile("{doy:x}", kNamePartFields, error);
//   // nullopt; error "bad FORMAT in {doy:x}: [<|>][0][WIDTH][.DECIMALS] expected, ..."
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gdata/EpochRecord.h"
#include "gdata/TimeScale.h"

namespace tolmerand {

// What a field holds, which decides what FORMAT may do with it.
//   kText     letters and signs: WIDTH and < > only, padded on the right
//   kCount    a count or a clock reading; DECIMALS cut toward minus infinity
//   kMeasure  a continuous measure; DECIMALS rounded to the nearest, ties away from zero
enum class FieldKind : std::uint8_t { kText, kCount, kMeasure };

// A field a template may name.
struct TemplateField {
  std::string_view key;  // lower-case letters, digits and '_'
  FieldKind kind;
};

// ExactNumber, an exact value of a field, is in gdata/EpochRecord.h.

// Appends `n` with `decimals` decimals ([0, 18]), rounded as `kind` says
// (kCount: toward minus infinity; kMeasure: to the nearest, ties away from
// zero); never "-0". With 1 decimal, -1.25 is "-1.3" both ways and 1.25 is
// "1.2" as a count, "1.3" as a measure.
void AppendDecimal(std::string& out, const ExactNumber& n, int decimals, FieldKind kind);

// The values a template reads; `field` is the index of the field in the list
// the template was compiled against.
class FieldSource {
 public:
  // Appends the field's text; false (nothing appended) when the quantity
  // does not exist at the epoch.
  virtual bool AppendText(std::size_t field, std::string& out) const = 0;
  // The exact value of a number field; nullopt exactly when AppendText is false.
  virtual std::optional<ExactNumber> Number(std::size_t field) const = 0;

 protected:
  FieldSource() = default;
  FieldSource(const FieldSource&) = default;
  FieldSource& operator=(const FieldSource&) = default;
  ~FieldSource() = default;
};

class Template {
 public:
  // Compiles `text` against `fields`; nullopt and `error` (one line without
  // the program name) when it is not a valid template. An unknown key's
  // message lists the keys of `fields`; `hint`, when given, then receives
  // "did you mean 'gps_week'?" for a key near it (Tolmerand/cli/Suggest.h), else is
  // cleared.
  static std::optional<Template> Compile(std::string_view text,
                                         std::span<const TemplateField> fields, std::string& error,
                                         std::string* hint = nullptr);

  // Appends the template's text for the values of `source` (no line end is
  // added).
  void Render(const FieldSource& source, std::string& out) const;

  // True when the template names field `field`.
  bool Uses(std::size_t field) const;
  // The fields the template names, in the order of their placeholders (a
  // field once per placeholder), so that a source computes only those.
  std::span<const std::size_t> Fields() const { return fields_; }

 private:
  struct Format {
    char align = '\0';  // '<', '>', or '\0' for the kind's own side
    bool zero = false;
    std::uint8_t width = 0;     // [0, 99]
    std::int8_t decimals = -1;  // [0, 18], -1 for the field's own text
  };
  // A literal run of `literals_` or a field.
  struct Piece {
    bool literal;
    FieldKind kind;
    Format format;
    std::uint32_t index;   // field index, or offset in literals_
    std::uint32_t length;  // literal length
  };

  Template() = default;
  void RenderField(const Piece& p, const FieldSource& source, std::string& out) const;

  std::string literals_;
  std::vector<Piece> pieces_;
  std::vector<std::size_t> fields_;
};

// The keys of `fields`, separated by blanks: "year yy month ...".
std::string KeyList(std::span<const TemplateField> fields);

// ---- The parts of a file name ----------------------------------------------

inline constexpr std::array<TemplateField, 11> kNamePartFields{{
    {"year", FieldKind::kCount},        // 4 digits
    {"yy", FieldKind::kCount},          // year, last 2 digits
    {"month", FieldKind::kCount},       // 01..12
    {"day", FieldKind::kCount},         // 01..31
    {"hour", FieldKind::kCount},        // 00..23
    {"minute", FieldKind::kCount},      // 00..59
    {"second", FieldKind::kCount},      // 00..60, whole seconds (the fraction with .DECIMALS)
    {"doy", FieldKind::kCount},         // day of year 001..366
    {"hour_letter", FieldKind::kText},  // a (00h) .. x (23h)
    {"week", FieldKind::kCount},        // GPS week, 4 digits or more (0999, 2005)
    {"dow", FieldKind::kCount},         // GPS day of week 0 (Sunday) .. 6
}};

// The file-name parts of calendar time `c` and its GPS week `gps_week`
// ({week} and {dow} are missing for a negative week, before 1980-01-06).
// Contract: `c` valid, year in [0, 9999].
class NameParts final : public FieldSource {
 public:
  NameParts(const CivilTime& c, WeekTime gps_week);
  bool AppendText(std::size_t field, std::string& out) const override;
  std::optional<ExactNumber> Number(std::size_t field) const override;

 private:
  CivilTime c_;
  std::uint32_t doy_;
  WeekTime week_;
};

}  // namespace tolmerand
