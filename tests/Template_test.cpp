/*
 * Checks that Template compiles brace placeholders against a list of fields and renders them from
 * a FieldSource. Two sources are used: NameParts, built from a civil time and a GPS week time,
 * which makes GNSS file names, and a record-like source with texts, counts, measures and missing
 * values. Compile returns an empty optional and fills the error text when a template is bad. A
 * compiled Template can Render any number of times, and each call appends to the output string. A
 * format sets alignment, zero fill, width and decimals, and AppendDecimal writes exact decimals:
 * counts are cut toward minus infinity, and measures round to the nearest, with halves going away
 * from zero.
 */
#include "Tolmerand/record/Template.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace tolmerand;

// Nanoseconds per second. The seconds of CivilTime and WeekTime are whole nanoseconds here, so
// 30500000000 is 30.5 s.
constexpr std::int64_t kSec = 1000000000;

// Renders `text` with the file-name parts of `c` and `week`.
std::string Name(std::string_view text, const CivilTime& c, WeekTime week) {
  // A failed Compile is reported through EXPECT_TRUE with its error text and returns an empty
  // string, so one bad template fails only its own case and the loop goes on.
  std::string error;
  const std::optional<Template> t = Template::Compile(text, kNamePartFields, error);
  EXPECT_TRUE(t.has_value()) << error;
  if (!t) return "";
  std::string out;
  t->Render(NameParts(c, week), out);
  return out;
}

// 2018-06-15 13:45:30.5 GPS: GPS week 2005, day 5 (the README's epoch).
constexpr CivilTime kEpoch{2018, 6, 15, 13, 45, 30500000000};
// Second of week in nanoseconds: day 5 is 432000 s, and 13:45:30.5 adds 49530.5 s, which makes
// 481530.5 s.
constexpr WeekTime kWeek{2005, 5 * 86400 * kSec + 49530500000000};

// File names written out by hand from the naming conventions, against the
// templates that make them.
TEST(Template, MakesTheStandardFileNames) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      // RINEX 2.11 section 4: ssssdddf.yyt, daily f = 0, hourly a..x.
      {"algo{doy}0.{yy}o", "algo1660.18o"},
      {"algo{doy}{hour_letter}.{yy}o.Z", "algo166n.18o.Z"},
      // RINEX 3.04 section 4 / appendix A1, and the IGS Long Product Filenames.
      {"ALGO00CAN_R_{year}{doy}0000_01D_30S_MO.crx.gz",
       "ALGO00CAN_R_20181660000_01D_30S_MO.crx.gz"},
      {"ALGO00CAN_R_{year}{doy}{hour}00_01H_01S_MO.rnx", "ALGO00CAN_R_20181661300_01H_01S_MO.rnx"},
      {"IGS0OPSFIN_{year}{doy}0000_01D_15M_ORB.SP3.gz",
       "IGS0OPSFIN_20181660000_01D_15M_ORB.SP3.gz"},
      // The short IGS product names: tttwwwwd.
      {"igs{week}{dow}.sp3.Z", "igs20055.sp3.Z"},
      // Archive paths YYYY/DDD.
      {"{year}/{doy}/algo{doy}0.{yy}d.Z", "2018/166/algo1660.18d.Z"},
      {"gnss/data/daily/{year}/{doy}/{yy}o/", "gnss/data/daily/2018/166/18o/"},
      {"{year}-{month}-{day}T{hour}:{minute}:{second:06.3}", "2018-06-15T13:45:30.500"},
      {"{month:.0}/{day:.0}/{year}", "6/15/2018"},
      {"{{{doy}}}", "{166}"},
      {"}}{{", "}{"},
      {"{year}\\t{doy}\\n", "2018\t166\n"},
      {"a\\\\b", "a\\b"},
      {"no placeholder", "no placeholder"},
      {"", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(Name(k.text, kEpoch, kWeek), k.want);
  }
  // The RINEX 3.04 example ALGO00CAN_R_20121601000_01H_01S_MO.rnx: 2012-06-08 10:00 GPS.
  EXPECT_EQ(Name("ALGO00CAN_R_{year}{doy}{hour}{minute}_01H_01S_MO.rnx", {2012, 6, 8, 10, 0, 0},
                 {1691, 5 * 86400 * kSec + 36000 * kSec}),
            "ALGO00CAN_R_20121601000_01H_01S_MO.rnx");
}

TEST(Template, EveryFileNamePartAndItsDefaultDigits) {
  struct Case {
    const char* key;
    const char* want;
  } cases[] = {
      {"year", "2018"},     {"yy", "18"},     {"month", "06"},  {"day", "15"},
      {"hour", "13"},       {"minute", "45"}, {"second", "30"}, {"doy", "166"},
      {"hour_letter", "n"}, {"week", "2005"}, {"dow", "5"},
  };
  // The cases follow kNamePartFields in order, so the size check and the key check together pin
  // both the set of keys and their order. That order also appears in the unknown-placeholder
  // error.
  ASSERT_EQ(std::size(cases), kNamePartFields.size());
  for (std::size_t i = 0; i < kNamePartFields.size(); ++i) {
    SCOPED_TRACE(cases[i].key);
    EXPECT_EQ(kNamePartFields[i].key, cases[i].key);
    EXPECT_EQ(Name("{" + std::string(cases[i].key) + "}", kEpoch, kWeek), cases[i].want);
  }
  // Small values keep their digits; a second 60 of UTC; weeks of 3 and 5 digits.
  const CivilTime early{1901, 1, 2, 3, 4, 5 * kSec};
  // The week -4122 is never rendered here. 1901-01-02 gives doy 002, and hour 3 gives the letter
  // d.
  EXPECT_EQ(Name("{year} {yy} {month} {day} {hour} {minute} {second} {doy} {hour_letter}", early,
                 {-4122, 0}),
            "1901 01 01 02 03 04 05 002 d");
  EXPECT_EQ(Name("{second} {second:.1}", {2016, 12, 31, 23, 59, 60500000000}, {1929, 0}),
            "60 60.5");
  // Week 999 is zero-filled to four digits, while week 10000 keeps all five, so the default digits
  // are a minimum, not a cut.
  EXPECT_EQ(Name("{week}{dow}", {1999, 3, 1, 0, 0, 0}, {999, 86400 * kSec}), "09991");
  EXPECT_EQ(Name("{week}{dow}", {2171, 9, 1, 0, 0, 0}, {10000, 6 * 86400 * kSec}), "100006");
  // Before GPS week 0 there is no GPS week or day of week.
  EXPECT_EQ(Name("{year}{doy} {week} {dow} {week:05}|", {1979, 12, 31, 0, 0, 0}, {-1, 0}),
            "1979365 - -     -|");
}

TEST(Template, FormatsShapeWidthAlignmentZerosAndDecimals) {
  struct Case {
    const char* text;
    std::string want;
  } cases[] = {
      {"{doy:5}|", "  166|"},
      {"{doy:<5}|", "166  |"},
      {"{doy:>5}|", "  166|"},
      {"{doy:05}|", "00166|"},
      {"{doy:2}|", "166|"},
      {"{doy:.0}|", "166|"},
      {"{doy:.2}|", "166.00|"},
      {"{doy:07.1}|", "00166.0|"},
      {"{doy:}|", "166|"},
      {"{hour_letter:3}|", "n  |"},
      {"{hour_letter:>3}|", "  n|"},
      {"{hour_letter:<3}|", "n  |"},
      {"{second:.0}|", "30|"},
      {"{second:.3}|", "30.500|"},
      {"{second:.9}|", "30.500000000|"},
      {"{second:.18}|", "30.500000000000000000|"},
      {"{week:04}{dow}|", "20055|"},
      {"{week:99}|", std::string(95, ' ') + "2005|"},
  };
  // Numbers align right and text aligns left by default. A width below the content length never
  // truncates, so {doy:2} stays 166. {second:.0} gives 30 for 30.5 s, so the half second is
  // dropped, not rounded up. 99 is the largest width allowed.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(Name(k.text, kEpoch, kWeek), k.want);
  }
}

// A record-like source: a text, counts, a measure, a negative count and two
// missing quantities.
const TemplateField kRecordFields[] = {
    {"gps_week", FieldKind::kCount},      {"weekday", FieldKind::kText},
    {"second_of_day", FieldKind::kCount}, {"mjd", FieldKind::kMeasure},
    {"unix", FieldKind::kCount},          {"utc", FieldKind::kText},
    {"gal_week", FieldKind::kCount},
};

// AppendText gives each field's ready-made text, and Number gives its exact value. Field 1 has
// only text, and fields 5 and 6 have neither, so those render as a dash.
class Record final : public FieldSource {
 public:
  bool AppendText(std::size_t field, std::string& out) const override {
    static const char* const kTexts[] = {"2005",   "Friday", "49530.500", "58284.573269676",
                                         "-1.250", nullptr,  nullptr};
    if (!kTexts[field]) return false;
    out += kTexts[field];
    return true;
  }
  // ExactNumber holds a sign flag, a whole part and a fraction as numerator over denominator. Case
  // 3 is therefore 58284 + 49530.5/86400 days with no binary rounding.
  std::optional<ExactNumber> Number(std::size_t field) const override {
    switch (field) {
      case 0:
        return ExactNumber{false, 2005, 0, 1};
      case 2:
        return ExactNumber{false, 49530, 500000000, 1000000000};
      case 3:  // 58284 + 49530.5 s / 86400 s
        return ExactNumber{false, 58284, 49530500000000, 86400000000000};
      case 4:
        return ExactNumber{true, 1, 250000000, 1000000000};
      default:
        return std::nullopt;
    }
  }
};

// Compiles against kRecordFields and renders one Record. On a compile failure the output stays
// empty.
std::string Rendered(std::string_view text) {
  std::string error;
  const std::optional<Template> t = Template::Compile(text, kRecordFields, error);
  EXPECT_TRUE(t.has_value()) << error;
  std::string out;
  if (t) t->Render(Record(), out);
  return out;
}

// Decimals are written from the exact value: a measure rounds to the nearest
// (the MJD digits checked with Python's fractions.Fraction), a count is cut
// toward minus infinity.
TEST(Template, DecimalsOfCountsAndMeasuresFromTheExactValue) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"{gps_week:04}", "2005"},
      {"{gps_week:05}", "02005"},
      {"{gps_week:6}", "  2005"},
      {"{gps_week:<6}|", "2005  |"},
      {"{weekday:>8}", "  Friday"},
      {"{weekday:8}|", "Friday  |"},
      {"{second_of_day}", "49530.500"},
      {"{second_of_day:.1}", "49530.5"},
      {"{second_of_day:.0}", "49530"},
      {"{second_of_day:.12}", "49530.500000000000"},
      {"{second_of_day:012.1}", "0000049530.5"},
      {"{mjd}", "58284.573269676"},
      {"{mjd:.0}", "58285"},
      {"{mjd:.3}", "58284.573"},
      {"{mjd:.9}", "58284.573269676"},
      {"{mjd:.15}", "58284.573269675925926"},
      {"{mjd:.18}", "58284.573269675925925926"},
      {"{unix}", "-1.250"},
      {"{unix:08}", "-001.250"},
      {"{unix:.0}", "-2"},
      {"{unix:.1}", "-1.3"},
      {"{unix:.2}", "-1.25"},
      {"{unix:.3}", "-1.250"},
      {"{unix:08.3}", "-001.250"},
      {"{utc}", "-"},
      {"{utc:5}|", "-    |"},
      {"{gal_week:05}", "    -"},
      {"{gal_week:.2}", "-"},
      {"{gal_week:<3}|", "-  |"},
  };
  // With no decimals given, {second_of_day} and {mjd} come out as the source's own text. With .N
  // the exact value is written: {unix:.0} is -2 because the count -1.25 is cut toward minus
  // infinity, while {mjd:.0} rounds 58284.573 up to 58285. {unix:08} gives -001.250, so zero fill
  // goes between the sign and the digits.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(Rendered(k.text), k.want);
  }
}

TEST(Template, AppendDecimalRoundsByKindAndNeverWritesMinusZero) {
  struct Case {
    ExactNumber n;
    int decimals;
    FieldKind kind;
    const char* want;
  } cases[] = {
      {{false, 1, 25, 100}, 1, FieldKind::kCount, "1.2"},
      {{false, 1, 25, 100}, 1, FieldKind::kMeasure, "1.3"},
      {{true, 1, 25, 100}, 1, FieldKind::kCount, "-1.3"},
      {{true, 1, 25, 100}, 1, FieldKind::kMeasure, "-1.3"},
      {{true, 1, 24, 100}, 1, FieldKind::kMeasure, "-1.2"},
      {{true, 0, 4, 100}, 1, FieldKind::kMeasure, "0.0"},
      {{true, 0, 4, 100}, 1, FieldKind::kCount, "-0.1"},
      {{true, 0, 0, 1}, 2, FieldKind::kCount, "0.00"},
      {{false, 0, 96, 100}, 1, FieldKind::kMeasure, "1.0"},
      {{true, 9, 999, 1000}, 2, FieldKind::kCount, "-10.00"},
      {{false, 9, 999, 1000}, 2, FieldKind::kCount, "9.99"},
      {{false, 0, 1, 3}, 18, FieldKind::kMeasure, "0.333333333333333333"},
      {{false, 0, 2, 3}, 18, FieldKind::kMeasure, "0.666666666666666667"},
      {{false, 0, 2, 3}, 18, FieldKind::kCount, "0.666666666666666666"},
      {{false, 0, 999999999999999999, 1000000000000000000},
       17,
       FieldKind::kMeasure,
       "1.00000000000000000"},
      {{false, 9223372036854775806, 1, 2}, 0, FieldKind::kMeasure, "9223372036854775807"},
  };
  // out starts as "<" to show that AppendDecimal appends and does not replace. A negative measure
  // that rounds to zero prints 0.0. Carries run through every digit into the whole part: -9.999
  // cut to two decimals is -10.00. The last row rounds the half of 9223372036854775806.5 up to the
  // int64 maximum, 9223372036854775807.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.want);
    std::string out = "<";
    AppendDecimal(out, k.n, k.decimals, k.kind);
    EXPECT_EQ(out, "<" + std::string(k.want));
  }
}

// Columns are 1-based positions of the offending brace or backslash. In {{doy} the doubled brace
// is literal text, so the } at column 6 stands alone. Decimals and zero fill on a text key are
// refused at compile time.
TEST(Template, RefusesBadTemplatesNamingThePlaceholder) {
  const std::string keys =
      "; the keys are: year yy month day hour minute second doy hour_letter week dow";
  const std::string syntax =
      ": [<|>][0][WIDTH][.DECIMALS] expected, WIDTH at most 99, DECIMALS at most 18";
  struct Case {
    const char* text;
    std::string error;
  } cases[] = {
      {"{gps_wek}", "unknown placeholder {gps_wek} at column 1" + keys},
      {"x{}", "unknown placeholder {} at column 2" + keys},
      {"{:04}", "unknown placeholder {:04} at column 1" + keys},
      {"{Year}", "unknown placeholder {Year} at column 1" + keys},
      {"{a{b}", "unknown placeholder {a{b} at column 1" + keys},
      {"{doy:x}", "bad FORMAT in {doy:x}" + syntax},
      {"{doy:100}", "bad FORMAT in {doy:100}" + syntax},
      {"{doy:.19}", "bad FORMAT in {doy:.19}" + syntax},
      {"{doy:.}", "bad FORMAT in {doy:.}" + syntax},
      {"{doy:0}", "bad FORMAT in {doy:0}" + syntax},
      {"{doy:^5}", "bad FORMAT in {doy:^5}" + syntax},
      {"{doy: 5}", "bad FORMAT in {doy: 5}" + syntax},
      {"{doy:-5}", "bad FORMAT in {doy:-5}" + syntax},
      {"{doy:5:5}", "bad FORMAT in {doy:5:5}" + syntax},
      {"{hour_letter:.2}", "decimals in {hour_letter:.2}: hour_letter is a text, not a number"},
      {"{hour_letter:03}", "zero fill in {hour_letter:03}: hour_letter is a text, not a number"},
      {"a}b", "single '}' at column 2: write }} for a brace"},
      {"{{doy}", "single '}' at column 6: write }} for a brace"},
      {"ab{doy", "unclosed placeholder at column 3: {doy"},
      {"{doy}{", "unclosed placeholder at column 6: {"},
      {"\\q", "unknown escape \\q at column 1 (escapes: \\t \\n \\\\)"},
      {"x\\", "unknown escape \\ at column 2 (escapes: \\t \\n \\\\)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    std::string error;
    EXPECT_FALSE(Template::Compile(k.text, kNamePartFields, error).has_value());
    EXPECT_EQ(error, k.error);
  }
}

TEST(Template, RendersManyTimesAndAppends) {
  std::string error;
  const std::optional<Template> t =
      Template::Compile("{doy}{hour_letter} ", kNamePartFields, error);
  ASSERT_TRUE(t.has_value());
  std::string out = "files: ";
  // Render appends and leaves the template unchanged, so one compiled template renders all 24
  // hours into one string, from hour 0 as a to hour 23 as x.
  for (std::uint32_t h = 0; h < 24; ++h) t->Render(NameParts({2018, 6, 15, h, 0, 0}, kWeek), out);
  EXPECT_EQ(out,
            "files: 166a 166b 166c 166d 166e 166f 166g 166h 166i 166j 166k 166l 166m 166n 166o "
            "166p 166q 166r 166s 166t 166u 166v 166w 166x ");
}

}  // namespace
