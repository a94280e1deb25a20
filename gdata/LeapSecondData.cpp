#include "gdata/LeapSecondData.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tolmerand {

namespace {

bool Given(const char* s) { return s != nullptr && s[0] != '\0'; }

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
  if (!ReadLeapSecondFile(path, data.list, error)) {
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

// The system's file, when it is better than the built-in table; a fault other
// than a missing file becomes the warning.
void TrySystem(const char* path, LeapSecondData& data) {
  LeapSecondList list;
  LeapSecondListError error;
  if (!ReadLeapSecondFile(path, list, error)) {
    const bool missing = error.kind == LeapSecondListError::kOpen &&
                         (error.system_error == ENOENT || error.system_error == ENOTDIR);
    if (!missing) {
      FormatLeapSecondListError(path, error, data.warning.data(), data.warning.size());
      const std::size_t n = std::strlen(data.warning.data());
      std::snprintf(data.warning.data() + n, data.warning.size() - n,
                    "; the built-in table is used");
    }
    return;
  }
  if (!list.hash_verified()) {
    std::snprintf(data.warning.data(), data.warning.size(),
                  "%s: no hash line (#h) to verify the data; the built-in table is used", path);
    return;
  }
  if (list.expiry() <= LeapSecondList::BuiltIn().expiry()) return;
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

bool ChooseLeapSecondData(const LeapSecondPlaces& places, LeapSecondData& data,
                          LeapSecondMessage& error) noexcept {
  UseBuiltIn(data);
  data.warning[0] = '\0';
  error[0] = '\0';
  LeapSecondListError fault;
  if (Given(places.file)) {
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
