#include "functions/cstringf.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Length of a NUL-terminated string as a position. Strings handled here stay
// far below 2^31 characters.
std::int32_t Length(const char* str) { return static_cast<std::int32_t>(std::strlen(str)); }

// White space of the default locale; characters above code 127 never are.
bool IsWhite(char c) {
  const auto uc = static_cast<unsigned char>(c);
  return uc <= 127 && std::isspace(uc) != 0;
}

// Copies the word that starts at `from` (up to the next white space or the
// end) into `wrd`, terminated.
void CopyWord(const char* from, char* wrd) {
  std::int32_t i = 0;
  for (; from[i] != '\0' && !IsWhite(from[i]); ++i) wrd[i] = from[i];
  wrd[i] = '\0';
}

// Builds the output format "%<nn-ne-1>.<nd>lfe%+0<ne>d" in `s` (64 chars) and
// writes `base` and `exponent` with it into `snum`. A negative `nd` counts as
// 0; a negative mantissa width acts as the left-align flag.
char* WriteSci(double base, std::int32_t exponent, std::int32_t nn, std::int32_t nd,
               std::int32_t ne, char* snum) {
  constexpr std::int64_t kMaxWidth = std::numeric_limits<std::int32_t>::max();
  std::int64_t width = static_cast<std::int64_t>(nn) - ne - 1;  // [-2^32, 2^32]
  if (width > kMaxWidth) width = kMaxWidth;
  if (width < -kMaxWidth) width = -kMaxWidth;
  char s[64];
  std::snprintf(s, sizeof s, "%%%d.%dlfe%%+0%dd", static_cast<int>(width), nd < 0 ? 0 : nd,
                static_cast<int>(ne));
  // The caller provides room for the whole text: `snum` has no known size.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  std::sprintf(snum, s, base, static_cast<int>(exponent));
#pragma GCC diagnostic pop
  return snum;
}

}  // namespace

void substr(const char* str1, std::int32_t pos, std::int32_t dol, char* str2) {
  std::int32_t i = 0;
  if (pos >= 0 && pos <= Length(str1)) {
    for (; i < dol && str1[pos + i] != '\0'; ++i) str2[i] = str1[pos + i];
  }
  str2[i] = '\0';
}

void substr(const char* str1, std::int32_t pos, char* str2) {
  if (pos < 0 || pos > Length(str1)) {
    str2[0] = '\0';
    return;
  }
  std::int32_t i = 0;
  do {
    str2[i] = str1[pos + i];
  } while (str1[pos + i++] != '\0');
}

std::int32_t indexLast(char* str, char c) {
  for (std::int32_t i = Length(str); i >= 0; --i)
    if (str[i] == c) return i;
  return -1;
}

void strcopy(char* str, char c, std::int32_t nx) {
  std::int32_t i = 0;
  for (; i < nx; ++i) str[i] = c;
  str[i] = '\0';
}

void trimr(char* niz) {
  std::int32_t end = Length(niz);  // one past the last non-blank
  while (end > 0 && niz[end - 1] == ' ') --end;
  niz[end] = '\0';
}

void triml(char* niz) {
  std::int32_t k = 0;
  while (niz[k] == ' ') ++k;
  if (k == 0) return;
  std::int32_t i = 0;
  do {
    niz[i] = niz[i + k];
  } while (niz[i++] != '\0');
}

void trim(char* niz) {
  trimr(niz);
  triml(niz);
}

void fillstr(char* cstr, std::int32_t finlen, char c) {
  if (finlen < 0) finlen = 0;
  for (std::int32_t i = Length(cstr); i < finlen; ++i) cstr[i] = c;
  cstr[finlen] = '\0';
}

void strng(char* niz, char znak, std::int32_t nznak) { strcopy(niz, znak, nznak); }

std::int32_t cwords(char* niz) {
  std::int32_t n = 0;
  for (std::int32_t i = 0; niz[i] != '\0'; ++i)
    if (!IsWhite(niz[i]) && (i == 0 || IsWhite(niz[i - 1]))) ++n;
  return n;
}

void gword(char* niz, std::int32_t iw, char* wrd) {
  wrd[0] = '\0';
  std::int32_t n = 0;  // word starts seen so far, [0, iw]
  for (std::int32_t i = 0; niz[i] != '\0'; ++i) {
    if (!IsWhite(niz[i]) && (i == 0 || IsWhite(niz[i - 1])) && ++n == iw) {
      CopyWord(niz + i, wrd);
      return;
    }
  }
}

void creplace(char* niz, char orig, char rep) {
  // The length is taken first, so a NUL written as `rep` does not end the scan.
  const std::int32_t len = Length(niz);
  for (std::int32_t i = 0; i < len; ++i)
    if (niz[i] == orig) niz[i] = rep;
}

void creplace(char* niz, char orig, char rep, std::int32_t n) {
  // Positions ahead of i are still unchanged, so the terminator test sees the
  // original string. Position 0 is examined whatever n is.
  for (std::int32_t i = 0; niz[i] != '\0';) {
    if (niz[i] == orig) niz[i] = rep;
    if (++i >= n) break;
  }
}

void sreplace(char* nizOrig, const char* ssOrig, const char* ssRep) {
  const std::size_t len = std::strlen(ssOrig);
  if (len != std::strlen(ssRep) || std::strcmp(ssOrig, ssRep) == 0) return;
  // Each replacement raises (or lowers) the string at the first position where
  // the two texts differ, always in the same direction, so this ends. A new
  // occurrence must overlap the replaced text, so the search resumes len - 1
  // characters before it: the same first occurrence as a search from the start.
  char* from = nizOrig;
  while (char* hit = std::strstr(from, ssOrig)) {
    std::memcpy(hit, ssRep, len);
    const auto back = static_cast<std::size_t>(hit - nizOrig);
    from = hit - (back < len - 1 ? back : len - 1);
  }
}

char* sciNotation(double x, std::int32_t nn, std::int32_t nd, std::int32_t ne, char* snum) {
  snum[0] = '\0';
  std::int32_t exponent = 0;
  double base = 0.0;
  if (!std::isfinite(x)) {
    base = x;  // written as nan or inf with exponent 0
  } else if (std::fabs(x) >= 1e-15) {
    // |x| in [1e-15, 1.8e308]: exponent in [-15, 308]
    exponent = static_cast<std::int32_t>(std::floor(std::log10(std::fabs(x))));
    base = x * std::pow(10.0, -exponent);
  }
  return WriteSci(base, exponent, nn, nd, ne, snum);
}

char* sciNotation(long double x, std::int32_t nn, std::int32_t nd, std::int32_t ne, char* snum) {
  snum[0] = '\0';
  std::int32_t exponent = 0;
  double base = 0.0;
  if (!std::isfinite(x)) {
    base = static_cast<double>(x);  // written as nan or inf with exponent 0
  } else if (std::fabs(x) >= 1e-15L) {
    // |x| in [1e-15, 1.19e4932]: e in [-15, 4932], always an int32.
    const long double e = std::floor(std::log10(std::fabs(x)));
    exponent = static_cast<std::int32_t>(e);
    if (exponent <= std::numeric_limits<double>::max_exponent10) {
      base = static_cast<double>(x * std::pow(10.0, -exponent));
    } else {
      // 10^-exponent is no longer a normal double: scale in extended precision.
      base = static_cast<double>(x / std::pow(10.0L, e));
    }
  }
  return WriteSci(base, exponent, nn, nd, ne, snum);
}

void instr(char* niz, std::int32_t ix, const char* iniz) {
  if (ix < 0 || ix > Length(niz)) return;
  for (std::int32_t i = 0; iniz[i] != '\0' && niz[ix + i] != '\0'; ++i) niz[ix + i] = iniz[i];
}

void slower(char* niz) {
  for (; *niz != '\0'; ++niz)
    if (*niz >= 'A' && *niz <= 'Z') *niz = static_cast<char>(*niz - 'A' + 'a');
}

void supper(char* niz) {
  for (; *niz != '\0'; ++niz)
    if (*niz >= 'a' && *niz <= 'z') *niz = static_cast<char>(*niz - 'a' + 'A');
}
