#include "gdata/LeapSecondData.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tolmerand {

namespace {

bool Given(const char* s) { return s != nullptr && s[0] != '\0'; }

// Why a file read without fault is not used.
constexpr char kNoHashLine[] = "no hash line (#h) to verify the data";

// Copies `text` into `out`; false (out empty) when it does not fit.
bool CopyPath(const char* text, LeapSecondPath& out) {
  const std::size_t n = std::strlen(text);
  if (n >= out.size()) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out.data(), text, n + 1);
  return true;
}

// Reads the file of a place into `data`; false with `error` set.
bool ReadPlace(const char* path, LeapSecondSource source, LeapSecondData& data,
               LeapSecondListError& error) {
  if (!CopyPath(path, data.path)) {
    error = LeapSecondListError{LeapSecondListError::kOpen, 0, "cannot open", ENAMETOOLONG};
    return false;
  }
  if (!ReadVerifiedLeapSecondFile(path, data.list, error)) {
    data.path[0] = '\0';
    return false;
  }
  data.source = source;
  return true;
}

void UseBuiltIn(LeapSecondData& data) {
  data.list = LeapSecondList::BuiltIn();
  data.source = LeapSecondSource::kBuiltIn;
  data.path[0] = '\0';
}

// Ends the warning of a system file passed over, "PATH: why" so far, with
// what is used instead.
void PassOver(LeapSecondData& data) {
  const std::size_t n = std::strlen(data.warning.data());
  std::snprintf(data.warning.data() + n, data.warning.size() - n, "; the built-in table is used");
}

// The first entry of the built-in table that `list` does not hold as its
// own entry of the same place (the same day and TAI - UTC); null when it
// holds them all.
const LeapSecondEntry* FirstMissing(const LeapSecondList& list) {
  const LeapSecondList& table = LeapSecondList::BuiltIn();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (i >= list.size() || list[i].mjd != table[i].mjd ||
        list[i].tai_minus_utc != table[i].tai_minus_utc)
      return &table[i];
  return nullptr;
}

// The system's file, when it is better than the built-in table: a regular
// file (a FIFO or a device could hold the run), read without fault, its hash
// verified, expiring later than the table and holding every leap second of
// the table. A fault other than a missing file becomes the warning; a sound
// file that expires no later than the table is passed over silently (an
// older tzdata simply predates the table).
void TrySystem(const char* path, LeapSecondData& data) {
  LeapSecondMessage& text = data.warning;
  struct stat status;
  if (::stat(path, &status) == 0 && !S_ISREG(status.st_mode)) {
    std::snprintf(text.data(), text.size(), "%s: not a regular file", path);
    return PassOver(data);
  }
  LeapSecondList list;
  LeapSecondListError error;
  if (!ReadVerifiedLeapSecondFile(path, list, error)) {
    const bool missing = error.kind == LeapSecondListError::kOpen &&
                         (error.system_error == ENOENT || error.system_error == ENOTDIR);
    if (missing) return;
    FormatLeapSecondListError(path, error, text.data(), text.size());
    return PassOver(data);
  }
  if (list.expiry() <= LeapSecondList::BuiltIn().expiry()) return;
  if (const LeapSecondEntry* lacking = FirstMissing(list)) {
    const CivilDate d = mjd2civil(lacking->mjd);
    std::snprintf(text.data(), text.size(),
                  "%s: no TAI-UTC %d s from %04d-%02u-%02u, which the built-in table holds", path,
                  static_cast<int>(lacking->tai_minus_utc), static_cast<int>(d.year), d.month,
                  d.day);
    return PassOver(data);
  }
  data.list = list;
  data.source = LeapSecondSource::kSystem;
  CopyPath(path, data.path);  // fits: the places hold it
}

}  // namespace

LeapSecondPlaces DefaultLeapSecondPlaces(const char* file) noexcept {
  LeapSecondPlaces places;
  places.file = file;
  places.environment = std::getenv(kLeapSecondsVariable);
  const char* dir = std::getenv("TZDIR");
  if (!Given(dir)) dir = kSystemZoneDirectory;
  const int n = std::snprintf(places.system.data(), places.system.size(), "%s/%s", dir,
                              kLeapSecondsFileName);
  if (n < 0 || static_cast<std::size_t>(n) >= places.system.size()) places.system[0] = '\0';
  return places;
}

bool ReadVerifiedLeapSecondFile(const char* path, LeapSecondList& list,
                                LeapSecondListError& error) noexcept {
  if (!ReadLeapSecondFile(path, list, error)) return false;
  if (list.hash_verified()) return true;
  list = LeapSecondList();
  error = LeapSecondListError{LeapSecondListError::kHash, 0, kNoHashLine, 0};
  return false;
}

bool ChooseLeapSecondData(const LeapSecondPlaces& places, LeapSecondData& data,
                          LeapSecondMessage& error) noexcept {
  UseBuiltIn(data);
  data.warning[0] = '\0';
  error[0] = '\0';
  LeapSecondListError fault;
  if (places.file != nullptr) {  // an empty name too: it names no file, which is an error
    if (ReadPlace(places.file, LeapSecondSource::kFile, data, fault)) return true;
    FormatLeapSecondListError(places.file, fault, error.data(), error.size());
    UseBuiltIn(data);
    return false;
  }
  if (Given(places.environment)) {
    if (ReadPlace(places.environment, LeapSecondSource::kEnvironment, data, fault)) return true;
    LeapSecondMessage name;
    std::snprintf(name.data(), name.size(), "%s=%s", kLeapSecondsVariable, places.environment);
    FormatLeapSecondListError(name.data(), fault, error.data(), error.size());
    UseBuiltIn(data);
    return false;
  }
  if (places.system[0] != '\0') TrySystem(places.system.data(), data);
  return true;
}

}  // namespace tolmerand
