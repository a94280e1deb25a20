// Checks the text of a year's calendar page as a browser printed it
// (`pdftotext -raw`) against std::chrono's calendar: every week number of
// the rows, month by month, in order; the days of year, every one and
// nothing else of three digits, in order; the MJD of every day in order;
// and the given notes. Run by tests/calendar_browser.py.
//
//   calendar_pdf_text YEAR TEXT_FILE [NOTE...]
//
// Exit status 0 when all holds, 1 with a line per fault, 2 for bad arguments.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "calendar_pages.h"

namespace {

using namespace std::chrono;

// The first of `wanted` that does not follow the previous one in `words`;
// null when all are found in order.
const std::string* MissingInOrder(const std::vector<std::string>& wanted,
                                  const std::vector<std::string>& words) {
  auto at = words.begin();
  for (const std::string& w : wanted) {
    while (at != words.end() && *at != w) ++at;
    if (at == words.end()) return &w;
    ++at;
  }
  return nullptr;
}

bool ThreeDigits(const std::string& w) {
  return w.size() == 3 && w.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::cerr << "usage: calendar_pdf_text YEAR TEXT_FILE [NOTE...]\n";
    return 2;
  }
  const int y = std::stoi(argv[1]);
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::cerr << argv[2] << ": cannot open\n";
    return 2;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::vector<std::string> words = calendar_pages::Words(text);

  std::vector<std::string> weeks_wanted, doys, mjds;
  for (unsigned m = 1; m <= 12; ++m) {
    const year_month ym = year{y} / month{m};
    const sys_days first = sys_days(ym / 1);
    const sys_days month_end = sys_days(ym / std::chrono::last);
    for (sys_days sunday = first - (weekday(first) - Sunday); sunday <= month_end;
         sunday += days{7})
      if (sunday >= calendar_pages::kGps.week0)
        weeks_wanted.push_back(
            std::to_string(floor<weeks>(sunday - calendar_pages::kGps.week0).count()));
    for (sys_days d = first; d <= month_end; d += days{1}) {
      doys.push_back(
          calendar_pages::ThreeDigits((d - sys_days(year{y} / January / 1)).count() + 1));
      mjds.push_back(std::to_string(calendar_pages::Mjd(d)));
    }
  }

  int faults = 0;
  const auto fault = [&faults](const std::string& what) {
    std::cout << "FAIL: " << what << '\n';
    ++faults;
  };
  if (const std::string* w = MissingInOrder(weeks_wanted, words))
    fault("week " + *w + " missing or out of order");
  std::vector<std::string> three;
  for (const std::string& w : words)
    if (ThreeDigits(w)) three.push_back(w);
  if (three != doys)
    fault(std::to_string(three.size()) + " numbers of three digits, not the " +
          std::to_string(doys.size()) + " days of year in order");
  if (const std::string* w = MissingInOrder(mjds, words))
    fault("MJD " + *w + " missing or out of order");
  std::string joined;
  for (const std::string& w : words) joined += w + ' ';
  for (int i = 3; i < argc; ++i)
    if (joined.find(argv[i]) == std::string::npos) fault(std::string("no note '") + argv[i] + "'");
  return faults == 0 ? 0 : 1;
}
