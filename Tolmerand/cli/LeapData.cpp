/*
 * Loads the leap-second data once per run and writes the --leap-info report. LoadLeapData hands
 * the places from DefaultLeapSecondPlaces to ChooseLeapSecondData, and turns a refusal or a
 * warning into one message on the error stream. WriteLeapInfo then prints the chosen data's
 * source, path, expiry and last change, padding each label to 16 columns so the values line up.
 */
#include "Tolmerand/cli/LeapData.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "Tolmerand/Process.h"
#include "gdata/TimeRules.h"

namespace tolmerand {

namespace {

// What --leap-info calls each source.
constexpr std::string_view kSourceNames[] = {
    "built-in table",                      // kBuiltIn
    "--leap-seconds FILE",                 // kFile
    "TOLMERAND_LEAP_SECONDS",              // kEnvironment
    "system tzdata",                       // kSystem
};

std::string_view SourceName(LeapSecondSource s) {
  // The enumerator's value indexes kSourceNames, so the array must keep the enum's order.
  return kSourceNames[static_cast<std::size_t>(s)];
}

// YYYY-MM-DD of day `mjd`.
std::string_view DateText(std::int32_t mjd, char (&buffer)[16]) {
  const CivilDate d = mjd2civil(mjd);
  const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", d.year, d.month, d.day);
  // A negative return from snprintf gives an empty view rather than a huge length; "2017-01-01" is
  // 10 characters and fits the 16-byte buffer.
  return std::string_view(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

void Label(std::ostream& out, std::string_view label) {
  // Pads to 16 columns with the first 16 - size blanks, so a label must be at most 16 characters;
  // "Source" (6) gets 10 blanks.
  out << label << std::string_view("                ", 16 - label.size());
}

}  // namespace

bool LoadLeapData(const char* file, LeapSecondData& data, std::ostream& err) {
  LeapSecondMessage error;
  if (!ChooseLeapSecondData(DefaultLeapSecondPlaces(file), data, error)) {
    WriteMessage(err, error.data());
    return false;
  }
  // An empty warning starts with NUL and writes nothing.
  if (data.warning[0] != '\0') WriteMessage(err, "warning: " + std::string(data.warning.data()));
  return true;
}

void WriteLeapInfo(std::ostream& out, const LeapSecondData& data) {
  char date[16];
  Label(out, "Source");
  out << SourceName(data.source) << '\n';
  if (data.source != LeapSecondSource::kBuiltIn) {
    Label(out, "File");
    out << Printable(data.path.data()) << '\n';
    Label(out, "Hash (#h)");
    out << "verified\n";  // a file is used only with its #h line matched (LeapSecondData.h)
  }
  Label(out, "Expires");
  out << DateText(data.list.expiry(), date) << "  (UTC from that day on is provisional)\n";
  // The list's last entry is the latest change, which needs a non-empty list.
  const LeapSecondEntry& last = data.list[data.list.size() - 1];
  Label(out, "Last change");
  // GPS-UTC is TAI-UTC less the fixed TAI-GPS offset: 37 - 19 = 18.
  out << DateText(last.mjd, date) << "  TAI-UTC " << last.tai_minus_utc << " s  GPS-UTC "
      << last.tai_minus_utc - LeapSecondList::kTaiMinusGps << " s\n";
  Label(out, "Newer data");
  out << "update the tzdata package (its leap-seconds.list is used once\n";
  // An empty label writes 16 blanks, continuing the text under the value column.
  Label(out, "");
  out << "it expires later), or give --leap-seconds FILE, or set\n";
  Label(out, "");
  out << "TOLMERAND_LEAP_SECONDS=FILE\n";
}

}  // namespace tolmerand
