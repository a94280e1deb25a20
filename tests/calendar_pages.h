// The GNSS calendar pages read back as text, and what that text must be,
// from std::chrono's calendar alone: the weeks counted from each
// numbering's first Sunday (GPS 1980-01-06, Galileo 1999-08-22, BeiDou
// 2006-01-01), the day of year from January 1, the MJD from 1858-11-17.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace calendar_pages {

using namespace std::chrono;

// The words of a text, split at blanks and line ends.
inline std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\n' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The text between the tags of `markup`, tags read as blanks.
inline std::string TextOf(const std::string& markup) {
  std::string text;
  bool in_tag = false;
  for (const char c : markup) {
    if (c == '<') {
      in_tag = true;
      text += ' ';
    } else if (c == '>') {
      in_tag = false;
    } else if (!in_tag) {
      text += c;
    }
  }
  return text;
}

// Each piece of `markup` from `open` to the following `close`, in order.
inline std::vector<std::string> Pieces(const std::string& markup, const std::string& open,
                                       const std::string& close) {
  std::vector<std::string> pieces;
  for (std::size_t at = markup.find(open); at != std::string::npos;
       at = markup.find(open, at + 1)) {
    const std::size_t end = markup.find(close, at);
    if (end == std::string::npos) break;
    pieces.push_back(markup.substr(at, end + close.size() - at));
  }
  return pieces;
}

// The words of each month of an HTML page (its <table>) or an SVG drawing
// (its <g class="month">).
inline std::vector<std::vector<std::string>> HtmlMonths(const std::string& page) {
  std::vector<std::vector<std::string>> months;
  for (const std::string& table : Pieces(page, "<table>", "</table>"))
    months.push_back(Words(TextOf(table)));
  return months;
}
inline std::vector<std::vector<std::string>> SvgMonths(const std::string& page) {
  std::vector<std::vector<std::string>> months;
  for (const std::string& group : Pieces(page, "<g class=\"month\"", "</g>"))
    months.push_back(Words(TextOf(group)));
  return months;
}

struct Numbering {
  const char* name;  // as in the headings
  sys_days week0;    // the Sunday of week 0
};
inline const Numbering kGps{"GPS", sys_days(1980y / January / 6)};
inline const Numbering kGalileo{"Galileo", sys_days(1999y / August / 22)};
inline const Numbering kBeiDou{"BeiDou", sys_days(2006y / January / 1)};

inline long Mjd(sys_days d) { return (d - sys_days(1858y / November / 17)).count(); }

inline std::string ThreeDigits(long v) {
  std::string s = std::to_string(v);
  return std::string(3 - s.size(), '0') + s;
}

// The words of month `y`-`m` on a page: the caption (name, year, MJD of the
// 1st, the numbering's weeks), the column names, and each week: its number
// ("-" before week 0), then each day of the month in it: day of month, day of
// year, its note markers (`markers`, by date), MJD.
inline std::vector<std::string> ExpectedMonth(int y, unsigned m, const Numbering& numbering,
                                              const std::map<sys_days, std::string>& markers) {
  static const char* const kNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
  const year_month ym = year{y} / month{m};
  const sys_days first = sys_days(ym / 1);
  const sys_days last = sys_days(ym / std::chrono::last);
  const sys_days first_sunday = first - (weekday(first) - Sunday);
  const auto week_of = [&](sys_days sunday) -> std::string {
    if (sunday < numbering.week0) return "-";
    return std::to_string(floor<weeks>(sunday - numbering.week0).count());
  };
  std::vector<std::string> rows;
  std::vector<std::string> week_numbers;
  for (sys_days sunday = first_sunday; sunday <= last; sunday += days{7}) {
    rows.push_back(week_of(sunday));
    if (rows.back() != "-") week_numbers.push_back(rows.back());
    for (sys_days d = sunday; d < sunday + days{7}; ++d) {
      if (d < first || d > last) continue;
      rows.push_back(std::to_string(static_cast<unsigned>(year_month_day(d).day())));
      rows.push_back(ThreeDigits((d - sys_days(year{y} / January / 1)).count() + 1));
      if (const auto it = markers.find(d); it != markers.end()) rows.push_back(it->second);
      rows.push_back(std::to_string(Mjd(d)));
    }
  }
  std::vector<std::string> words = {
      kNames[m - 1], std::to_string(y), "MJD", std::to_string(Mjd(first)), numbering.name, "weeks"};
  words.push_back(week_numbers.empty() ? "-" : week_numbers.front() + "-" + week_numbers.back());
  for (const char* column : {"Week", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"})
    words.push_back(column);
  words.insert(words.end(), rows.begin(), rows.end());
  return words;
}

// Years whose pages are checked whole: their noted days as published, with
// the note's marker and the footnote's words.
struct KnownYear {
  int year;
  std::map<sys_days, std::string> markers;
  std::vector<std::vector<std::string>> notes;  // each note's words, marker first
};
inline std::vector<KnownYear> KnownYears() {
  return {
      // The second GPS week rollover (IS-GPS-200): week 2048 begins on Sunday 2019-04-07.
      {2019,
       {{sys_days(2019y / April / 7), "a"}},
       {Words("a 2019-04-07: GPS week rollover, week 2048 begins: the 10-bit week number of the "
              "navigation message returns to 0")}},
      // IERS Bulletin C 52: a second inserted at the end of 2016-12-31, TAI-UTC 36 s then 37 s.
      {2016,
       {{sys_days(2016y / December / 31), "a"}},
       {Words("a 2016-12-31: ends with a leap second, 23:59:60 UTC; GPS-UTC 17 s, then 18 s")}},
      // A century year that is not a leap year: no 29 February, and no note.
      {2100, {}, {}},
      // The first rollover, 1999-08-22 (week 1024); no leap second in 1999.
      {1999,
       {{sys_days(1999y / August / 22), "a"}},
       {Words("a 1999-08-22: GPS week rollover, week 1024 begins: the 10-bit week number of the "
              "navigation message returns to 0")}},
  };
}

}  // namespace calendar_pages
