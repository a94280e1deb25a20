// Helpers on NUL-terminated strings in buffers that belong to the caller.
//
// No function allocates or knows a buffer's size: the caller provides room
// for everything written, terminator included. Positions are 0-based. A
// blank is ' ' only; white space (for the word functions) is the default
// locale's: blank, \t, \n, \v, \f, \r; characters above code 127 are not.
// Positions outside [0, length] give an empty result (substr) or change
// nothing (instr); a negative count counts as 0.
//
//   char s[] = "  ab  c d ";
//   cwords(s);                  // 3
//   char w[8];
//   gword(s, 2, w);             // w == "c"
//   trim(s);                    // s == "ab  c d"
//   char n[32];
//   sciNotation(1234.5678, 12, 5, 3, n);  // " 1.23457e+03"
#pragma once

#include <cstdint>

// Copies at most `dol` characters of `str1` from position `pos` into `str2`
// (empty for dol <= 0 or pos at the end).
void substr(const char* str1, std::int32_t pos, std::int32_t dol, char* str2);
// Copies `str1` from position `pos` to its end into `str2`.
void substr(const char* str1, std::int32_t pos, char* str2);
// Position of the last `c` in `str` (the length for c == '\0'), or -1.
std::int32_t indexLast(char* str, char c);
// `str` becomes `nx` copies of `c`.
void strcopy(char* str, char c, std::int32_t nx);
// Remove trailing blanks, leading blanks, or both.
void trimr(char* niz);
void triml(char* niz);
void trim(char* niz);
// Pads with `c`, or cuts, to exactly `finlen` characters.
void fillstr(char* cstr, std::int32_t finlen, char c);
// `niz` becomes `nznak` copies of `znak`.
void strng(char* niz, char znak, std::int32_t nznak);
// Number of white-space separated words.
std::int32_t cwords(char* niz);
// Copies word number `iw` (from 1) into `wrd`; empty when there is none.
void gword(char* niz, std::int32_t iw, char* wrd);
// Replaces every `orig` by `rep` (within the first `n` characters; position 0
// is always examined, so n <= 0 acts like 1). An `orig` of NUL changes nothing.
void creplace(char* niz, char orig, char rep);
void creplace(char* niz, char orig, char rep, std::int32_t n);
// Replaces every occurrence of `ssOrig` in place by `ssRep` of equal length,
// rescanning from the start after each replacement, so occurrences a
// replacement forms are replaced too. Texts of different length, or equal
// texts, change nothing.
void sreplace(char* nizOrig, const char* ssOrig, const char* ssRep);
// Writes `x` as mantissa with `nd` decimals, 'e' and a signed exponent of
// `ne` characters, `nn` characters in all (a field too narrow grows); |x| <
// 1e-15 prints as zero with exponent 0. A negative `nd` counts as 0; NaN and
// infinity are written as the mantissa (nan, inf) with exponent 0. Returns `snum`.
char* sciNotation(double x, std::int32_t nn, std::int32_t nd, std::int32_t ne, char* snum);
char* sciNotation(long double x, std::int32_t nn, std::int32_t nd, std::int32_t ne, char* snum);
// Overwrites `niz` from position `ix` with `iniz`, never past its end.
void instr(char* niz, std::int32_t ix, const char* iniz);
// Maps to lower or upper case (A-Z and a-z only).
void slower(char* niz);
void supper(char* niz);
