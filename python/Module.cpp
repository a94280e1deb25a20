// tolmerand._core: the compiled part of the Python package `tolmerand`
// (python/tolmerand/__init__.py holds the public functions and the manual).
// It hands numpy's buffers to the column kernels (InstantColumns,
// FieldColumns) with the interpreter's lock released, and wraps the
// library's LeapSecondList as `LeapSeconds`. The functions take
// one-dimensional arrays of the dtypes the package has checked; the kernels
// never end the process and report a refused element as data, which the
// package turns into a ValueError or a mask.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FieldColumns.h"
#include "InstantColumns.h"
#include "Parts.h"
#include "gdata/LeapSecondData.h"
#include "gdata/LeapSecondList.h"
#include "gdata/ScaleReadings.h"
#include "gdata/TimeScale.h"

namespace py = pybind11;

namespace {

using tolmerand::LeapSecondList;
using tolmerand::Outcome;

// ---- Leap seconds ------------------------------------------------------------------

// The leap-second data of the package: the library's list and where it came from.
struct LeapSeconds {
  LeapSecondList list;
  std::string source;  // "built-in" or the file's path
};

LeapSeconds BuiltIn() { return {LeapSecondList::BuiltIn(), "built-in"}; }

[[noreturn]] void RaiseOsError(int error, const std::string& path) {
  const py::object e = py::reinterpret_borrow<py::object>(PyExc_OSError)(
      error, std::strerror(error), path);  // OSError picks FileNotFoundError and the like
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(e.ptr())), e.ptr());
  throw py::error_already_set();
}

// The file at `path`, read as the command line reads --leap-seconds FILE (it
// must carry a #h line, and the hash must match): OSError when it cannot be
// opened or read, ValueError with the command line's message when it is
// malformed or unverified.
LeapSeconds FromFile(const std::filesystem::path& path) {
  LeapSeconds l{LeapSecondList(), path.string()};
  tolmerand::LeapSecondListError e;
  if (tolmerand::ReadVerifiedLeapSecondFile(path.c_str(), l.list, e)) return l;
  if (e.kind == tolmerand::LeapSecondListError::kOpen ||
      e.kind == tolmerand::LeapSecondListError::kRead)
    RaiseOsError(e.system_error != 0 ? e.system_error : EIO, path.string());
  tolmerand::LeapSecondMessage message;
  tolmerand::FormatLeapSecondListError(path.c_str(), e, message.data(), message.size());
  throw py::value_error(message.data());
}

// The system's leap-seconds.list: in $TZDIR, else /usr/share/zoneinfo.
LeapSeconds System() { return FromFile(tolmerand::DefaultLeapSecondPlaces(nullptr).system.data()); }

// The command line's choice when given no file: TOLMERAND_LEAP_SECONDS, the
// system's file when it is sound and expires later than the built-in table,
// else the table. A file named by the environment that fails is a
// ValueError with the command line's message; a system file passed over, a
// RuntimeWarning.
LeapSeconds Default() {
  tolmerand::LeapSecondData data;
  tolmerand::LeapSecondMessage error;
  if (!tolmerand::ChooseLeapSecondData(tolmerand::DefaultLeapSecondPlaces(nullptr), data, error))
    throw py::value_error(error.data());
  if (data.warning[0] != '\0' && PyErr_WarnEx(PyExc_RuntimeWarning, data.warning.data(), 1) != 0)
    throw py::error_already_set();
  if (data.source == tolmerand::LeapSecondSource::kBuiltIn) return BuiltIn();
  return {data.list, data.path.data()};
}

py::object Date(std::int32_t mjd) {
  const tolmerand::CivilDate d = tolmerand::mjd2civil(mjd);
  return py::module_::import("datetime").attr("date")(d.year, d.month, d.day);
}

std::string DateText(std::int32_t mjd) { return py::str(Date(mjd)).cast<std::string>(); }

std::string Repr(const LeapSeconds& l) {
  std::string s = "LeapSeconds(" + l.source + ": " + std::to_string(l.list.size()) + " entries";
  if (!l.list.empty()) {
    const tolmerand::LeapSecondEntry& last = l.list[l.list.size() - 1];
    s += ", TAI-UTC " + std::to_string(last.tai_minus_utc) + " s from " + DateText(last.mjd);
  }
  return s + ", expires " + DateText(l.list.expiry()) + ")";
}

py::tuple State(const LeapSeconds& l) {
  py::list entries;
  for (const tolmerand::LeapSecondEntry& e : l.list)
    entries.append(py::make_tuple(e.mjd, e.tai_minus_utc));
  return py::make_tuple(l.source, entries, l.list.expiry(), l.list.hash_verified());
}

LeapSeconds FromState(const py::tuple& state) {
  if (state.size() != 4) throw py::value_error("LeapSeconds: not a pickled LeapSeconds");
  LeapSeconds l{LeapSecondList(), state[0].cast<std::string>()};
  for (const py::handle e : state[1].cast<py::list>()) {
    const auto [mjd, value] = e.cast<std::pair<std::int32_t, std::int32_t>>();
    if (!l.list.Append({mjd, value})) throw py::value_error("LeapSeconds: entries out of order");
  }
  l.list.SetExpiry(state[2].cast<std::int32_t>());
  l.list.SetHashVerified(state[3].cast<bool>());
  return l;
}

// ---- Columns -------------------------------------------------------------------------

// Threads a kernel may run on (set_threads): parts of at least kMinPart elements.
std::atomic<unsigned> g_threads{1};

// Runs part(first, n) over [0, count) in chunks on up to g_threads threads,
// the interpreter's lock released: InParts, asking between two chunks of the
// calling thread whether a signal has come (Ctrl-C), and then calling
// `with_lock` (when given) with the lock held. When a signal has come and its
// handler raised (KeyboardInterrupt), that is raised here, once every thread
// has stopped; the outputs are dropped with it.
Outcome Run(std::size_t count, const std::function<Outcome(std::size_t first, std::size_t n)>& part,
            const std::function<void()>& with_lock = {}) {
  bool stopped = false;
  Outcome r;
  {
    py::gil_scoped_release release;
    r = tolmerand::InParts(
        count, g_threads, part,
        [&] {
          py::gil_scoped_acquire acquire;
          if (PyErr_CheckSignals() != 0) return true;
          if (with_lock) with_lock();
          return false;
        },
        &stopped);
  }
  if (stopped) throw py::error_already_set();
  return r;
}

// `p` moved on by `n` elements of `stride` bytes.
const void* Shift(const void* p, std::ptrdiff_t stride, std::size_t n) {
  return static_cast<const char*>(p) + stride * static_cast<std::ptrdiff_t>(n);
}

using tolmerand::NumberKind;

NumberKind KindOf(const py::array& a) {
  const char kind = a.dtype().kind();
  const auto size = static_cast<std::size_t>(a.itemsize());
  if (kind == 'i' || kind == 'u') {
    const bool s = kind == 'i';
    switch (size) {
      case 1:
        return s ? NumberKind::kInt8 : NumberKind::kUint8;
      case 2:
        return s ? NumberKind::kInt16 : NumberKind::kUint16;
      case 4:
        return s ? NumberKind::kInt32 : NumberKind::kUint32;
      case 8:
        return s ? NumberKind::kInt64 : NumberKind::kUint64;
      default:
        break;
    }
  } else if (kind == 'f') {
    if (size == sizeof(float)) return NumberKind::kFloat32;
    if (size == sizeof(double)) return NumberKind::kFloat64;
    if (size == sizeof(long double)) return NumberKind::kLongDouble;
  }
  throw py::type_error("not a number column: dtype " + py::str(a.dtype()).cast<std::string>());
}

void CheckOneDimensional(const py::array& a) {
  if (a.ndim() != 1) throw py::value_error("a column is one-dimensional");
}

// The common result of the kernels: the refused element's index (-1 for
// none), the reason, and the count refused.
py::tuple Report(const Outcome& r) {
  const py::ssize_t first = r.ok() ? -1 : static_cast<py::ssize_t>(r.first);
  return py::make_tuple(first, r.why, r.refused);
}

tolmerand::InstantOptions Options(bool utc, const LeapSeconds& leap, bool mark) {
  return {utc, &leap.list, mark};
}

// The arrays a conversion to instants fills: the instants and, with `mark`,
// the refused flags (else None), with the pointers the kernels write through.
struct InstantArrays {
  InstantArrays(py::ssize_t count, bool mark) : out(count) {
    out_data = out.mutable_data();
    if (!mark) return;
    py::array_t<bool> b(count);
    bad_data = b.mutable_data();
    bad = b;
  }
  // The instants' and the flags' part from `first` on (no flags: null).
  std::int64_t* Out(std::size_t first) const { return out_data + first; }
  bool* Bad(std::size_t first) const { return bad_data ? bad_data + first : nullptr; }
  // The instants, the flags, then Report.
  py::tuple Result(const Outcome& r) const { return py::make_tuple(out, bad, Report(r)); }

  py::array_t<std::int64_t> out;
  py::object bad = py::none();
  std::int64_t* out_data = nullptr;
  bool* bad_data = nullptr;
};

// The system clock on GPS time, by the leap seconds of `leap`: the reference
// of truncated weeks without one, as the command line's --week-bits reads it.
tolmerand::GpsTime Clock(const LeapSeconds& leap) {
  const auto now =
      std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
  const std::optional<tolmerand::GpsTime> t = tolmerand::utc2gps(
      tolmerand::unixNanos2utc(static_cast<std::int64_t>(now.time_since_epoch().count())),
      leap.list);
  if (!t) throw py::value_error("the system clock names no UTC time of the leap-second data");
  return *t;
}

py::tuple InstantsFromNumbers(int form_code, const std::vector<py::array>& columns, bool utc,
                              const LeapSeconds& leap, bool mark, std::int32_t week_bits,
                              const std::optional<std::int64_t>& near, bool extended) {
  const auto form = static_cast<tolmerand::InstantForm>(form_code);
  if (form_code < 0 || form_code > static_cast<int>(tolmerand::InstantForm::kDayOfYear) ||
      columns.size() != tolmerand::InstantFormColumns(form))
    throw py::value_error("instants_from_numbers: wrong form or number of columns");
  std::vector<tolmerand::NumberColumn> in;
  const py::ssize_t count = columns.empty() ? 0 : columns[0].shape(0);
  for (const py::array& c : columns) {
    CheckOneDimensional(c);
    if (c.shape(0) != count) throw py::value_error("columns of different lengths");
    in.push_back({c.data(), c.strides(0), KindOf(c)});
  }
  tolmerand::InstantOptions o = Options(utc, leap, mark);
  o.extended = extended;
  if (week_bits != 0) {
    if (week_bits < tolmerand::kMinWeekBits || week_bits > tolmerand::kMaxWeekBits)
      throw py::value_error("week_bits outside 8..13");
    o.week_bits = week_bits;
    o.clock = !near;
    o.near = near ? tolmerand::GpsTime{*near} : Clock(leap);
    if (!tolmerand::IsValid(o.near)) throw py::value_error("near: not a valid instant");
  }
  const InstantArrays arrays(count, mark);
  const Outcome r = Run(static_cast<std::size_t>(count), [&](std::size_t first, std::size_t n) {
    std::vector<tolmerand::NumberColumn> part = in;
    for (tolmerand::NumberColumn& c : part) c.data = Shift(c.data, c.stride, first);
    return tolmerand::InstantsFromNumbers(form, part.data(), n, o, arrays.Out(first),
                                          arrays.Bad(first));
  });
  return arrays.Result(r);
}

// The texts of a str or bytes column as the kernels read them.
tolmerand::TextColumn Texts(const py::array& column) {
  CheckOneDimensional(column);
  const char kind = column.dtype().kind();
  if (kind != 'U' && kind != 'S') throw py::type_error("not a text column");
  const auto width = static_cast<std::size_t>(column.itemsize()) / (kind == 'U' ? 4 : 1);
  return {column.data(), column.strides(0), width, kind == 'U'};
}

tolmerand::TextForm TextFormOf(int code) {
  if (code < 0 || code > static_cast<int>(tolmerand::TextForm::kFileName))
    throw py::value_error("instants_from_texts: no such text form");
  return static_cast<tolmerand::TextForm>(code);
}

py::tuple InstantsFromTexts(const py::array& column, bool utc, const LeapSeconds& leap, bool mark,
                            int form_code) {
  const tolmerand::TextForm form = TextFormOf(form_code);
  const tolmerand::TextColumn in = Texts(column);
  const py::ssize_t count = column.shape(0);
  const InstantArrays arrays(count, mark);
  const Outcome r = Run(static_cast<std::size_t>(count), [&](std::size_t first, std::size_t n) {
    tolmerand::TextColumn part = in;
    part.data = Shift(in.data, in.stride, first);
    return tolmerand::InstantsFromTexts(form, part, n, Options(utc, leap, mark), arrays.Out(first),
                                        arrays.Bad(first));
  });
  return arrays.Result(r);
}

// The period and sampling of file names (seconds, NaN where none), the
// refused flags (with `mark`, else None), then Report.
py::tuple FileSpans(const py::array& column, bool mark) {
  const tolmerand::TextColumn in = Texts(column);
  const py::ssize_t count = column.shape(0);
  py::array_t<double> period(count);
  py::array_t<double> sampling(count);
  py::object bad = py::none();
  bool* bad_data = nullptr;
  if (mark) {
    py::array_t<bool> b(count);
    bad_data = b.mutable_data();
    bad = b;
  }
  double* p = period.mutable_data();
  double* s = sampling.mutable_data();
  const Outcome r = Run(static_cast<std::size_t>(count), [&](std::size_t first, std::size_t n) {
    tolmerand::TextColumn part = in;
    part.data = Shift(in.data, in.stride, first);
    return tolmerand::FileSpansOfNames(part, n, mark, p + first, s + first,
                                       bad_data ? bad_data + first : nullptr);
  });
  return py::make_tuple(period, sampling, bad, Report(r));
}

py::tuple InstantsFromDatetime64(const py::array& counts, std::int64_t unit_nanos, bool utc,
                                 const LeapSeconds& leap, bool mark) {
  CheckOneDimensional(counts);
  if (counts.dtype().kind() != 'i' || counts.itemsize() != 8)
    throw py::type_error("datetime64 counts are int64");
  if (unit_nanos <= 0)
    throw py::value_error("a datetime64 unit is a positive number of nanoseconds");
  const py::ssize_t count = counts.shape(0);
  const InstantArrays arrays(count, mark);
  const void* data = counts.data();
  const py::ssize_t stride = counts.strides(0);
  const Outcome r = Run(static_cast<std::size_t>(count), [&](std::size_t first, std::size_t n) {
    return tolmerand::InstantsFromDatetime64(Shift(data, stride, first), stride, n, unit_nanos,
                                             Options(utc, leap, mark), arrays.Out(first),
                                             arrays.Bad(first));
  });
  return arrays.Result(r);
}

// The instants and their mask (None or a bool column) as the kernels read them.
tolmerand::InstantColumn Instants(const py::array& t, const py::object& masked) {
  CheckOneDimensional(t);
  if (t.dtype().kind() != 'i' || t.itemsize() != 8) throw py::type_error("instants are int64");
  tolmerand::InstantColumn c{t.data(), t.strides(0), nullptr, 0,
                             static_cast<std::size_t>(t.shape(0))};
  if (!masked.is_none()) {
    const auto m = masked.cast<py::array>();
    CheckOneDimensional(m);
    if (m.dtype().kind() != 'b' || m.shape(0) != t.shape(0))
      throw py::value_error("the mask is a bool column as long as the instants");
    c.masked = m.data();
    c.mask_stride = m.strides(0);
  }
  return c;
}

// Elements [first, first + n) of the instants.
tolmerand::InstantColumn Part(const tolmerand::InstantColumn& c, std::size_t first, std::size_t n) {
  tolmerand::InstantColumn part = c;
  part.data = Shift(c.data, c.stride, first);
  if (c.masked) part.masked = Shift(c.masked, c.mask_stride, first);
  part.count = n;
  return part;
}

using tolmerand::FieldForm;

// The column of a frame's datetime64 columns that flags UTC within a leap second.
constexpr std::string_view kLeapSecondName = "utc_leap_second";

// How a call wants its columns: texts with `decimals` (`most` of them at the
// most), calendar times as datetime64[ns] (with the name kLeapSecondName
// allowed), other texts as Python str objects with None where they do not exist.
struct Layout {
  int decimals;
  int most;
  bool datetime64;
  bool objects;
};

// The form of the column named `name` (field `f`) under `l`.
FieldForm FormOf(std::string_view name, std::size_t f, const Layout& l) {
  if (l.datetime64 && name == kLeapSecondName) return FieldForm::kLeapSecond;
  if (l.datetime64 && tolmerand::IsCalendarField(f)) return FieldForm::kDatetime64;
  if (l.objects && tolmerand::kFields[f].type == tolmerand::FieldType::kText)
    return FieldForm::kBytes;
  return FieldForm::kNative;
}

// Bytes of one element of a column of field `f` in form `form`.
std::size_t ElementSize(std::size_t f, FieldForm form, const Layout& l) {
  const std::size_t width = tolmerand::TextWidth(tolmerand::kFields[f], l.decimals, l.most);
  switch (form) {
    case FieldForm::kNative:
      break;
    case FieldForm::kBytes:
      return width;
    case FieldForm::kDatetime64:
      return 8;
    case FieldForm::kLeapSecond:
      return sizeof(bool);
  }
  switch (tolmerand::kFields[f].type) {
    case tolmerand::FieldType::kText:
      return 4 * width;
    case tolmerand::FieldType::kBool:
      return sizeof(bool);
    case tolmerand::FieldType::kInt:
    case tolmerand::FieldType::kFloat:
      break;
  }
  return 8;  // int64 or double
}

// The decimals the calendar texts of the default precision need: as many as
// the instants need when one of `names` is such a text, else 9.
int MostDecimalsOf(const tolmerand::InstantColumn& in, const std::vector<std::string>& names,
                   int decimals) {
  for (const std::string& name : names) {
    const std::size_t f = tolmerand::FieldIndex(name);
    if (decimals == tolmerand::kAutoDecimals && f < tolmerand::kFieldCount &&
        tolmerand::kFields[f].type == tolmerand::FieldType::kText &&
        tolmerand::kFields[f].width == 0) {
      py::gil_scoped_release release;
      return tolmerand::MostDecimals(in);
    }
  }
  return 9;
}

// An empty column of `count` elements for field `f` in form `form` (kBytes:
// the object column the cells become).
py::array FieldColumn(std::size_t f, FieldForm form, const Layout& l, py::ssize_t count) {
  const std::vector<py::ssize_t> shape{count};
  switch (form) {
    case FieldForm::kNative:
      break;
    case FieldForm::kBytes:
      return py::array(py::dtype("O"), shape);  // None in every element
    case FieldForm::kDatetime64:
      return py::array(py::dtype("M8[ns]"), shape);
    case FieldForm::kLeapSecond:
      return py::array_t<bool>(count);
  }
  switch (tolmerand::kFields[f].type) {
    case tolmerand::FieldType::kText: {
      // Code units viewed as str: numpy fills a new str array with zeros, its
      // memory then faulted in 4 KiB pages (a third of the time of the texts),
      // where the kernels write every cell anyway (as every other column).
      const std::size_t width = tolmerand::TextWidth(tolmerand::kFields[f], l.decimals, l.most);
      return py::array_t<std::uint32_t>(count * static_cast<py::ssize_t>(width))
          .attr("view")(py::dtype("U" + std::to_string(width)));
    }
    case tolmerand::FieldType::kInt:
      return py::array_t<std::int64_t>(count);
    case tolmerand::FieldType::kFloat:
      return py::array_t<double>(count);
    case tolmerand::FieldType::kBool:
      return py::array_t<bool>(count);
  }
  return {};
}

// One column asked for: the kernel's output, and for an object column the
// cells it writes (numpy bytes, `width` a cell) and the objects made of them.
struct Asked {
  tolmerand::FieldOutput output;
  py::array column;
  std::unique_ptr<char[]> cells;
  std::size_t width = 0;
};

// Elements [from, to) of the object column of the cells of `a`: a str of
// each cell (its characters are ASCII), None where `has` lacks the field's
// availability bits.
void MakeObjects(Asked& a, const std::uint8_t* has, std::size_t from, std::size_t to) {
  auto** objects = static_cast<PyObject**>(a.column.mutable_data());
  const std::uint8_t needs = tolmerand::kFields[a.output.field].needs;
  for (std::size_t i = from; i < to; ++i) {
    if ((has[i] & needs) != needs) continue;  // None already
    const char* cell = a.cells.get() + i * a.width;
    std::size_t n = 0;
    while (n < a.width && cell[n] != '\0') ++n;
    PyObject* text = PyUnicode_New(static_cast<Py_ssize_t>(n), 127);
    if (text == nullptr) throw py::error_already_set();
    std::memcpy(PyUnicode_1BYTE_DATA(text), cell, n);
    Py_XDECREF(objects[i]);
    objects[i] = text;
  }
}

// The object columns of a call, made chunk by chunk as the kernels finish
// them: by the calling thread, with the interpreter's lock, while the other
// threads go on with the next chunks.
class ObjectColumns {
 public:
  ObjectColumns(std::vector<Asked>& asked, const std::uint8_t* has, std::size_t count)
      : asked_(asked),
        has_(has),
        count_(count),
        done_((count + tolmerand::kChunk - 1) / tolmerand::kChunk) {
    for (const Asked& a : asked) any_ = any_ || a.output.form == FieldForm::kBytes;
  }
  // The kernels have written elements [first, first + n) (whole chunks, or all).
  void Written(std::size_t first, std::size_t n) {
    if (!any_) return;
    for (std::size_t c = first / tolmerand::kChunk; c * tolmerand::kChunk < first + n; ++c)
      done_[c].store(true, std::memory_order_release);
  }
  // With the lock: the objects of the chunks written since, in order.
  void MakeWritten() {
    for (; made_ < done_.size() && done_[made_].load(std::memory_order_acquire); ++made_)
      Make(made_);
  }
  // With the lock, once every thread has ended: the objects of the other chunks,
  // answering Ctrl-C between two of them.
  void MakeRest() {
    for (; made_ < done_.size(); ++made_) {
      if (PyErr_CheckSignals() != 0) throw py::error_already_set();
      Make(made_);
    }
  }

 private:
  void Make(std::size_t chunk) {
    const std::size_t from = chunk * tolmerand::kChunk;
    const std::size_t to = std::min(from + tolmerand::kChunk, count_);
    for (Asked& a : asked_)
      if (a.output.form == FieldForm::kBytes) MakeObjects(a, has_, from, to);
  }
  std::vector<Asked>& asked_;
  const std::uint8_t* has_;
  std::size_t count_;
  std::vector<std::atomic<bool>> done_;
  std::size_t made_ = 0;
  bool any_ = false;
};

py::tuple Fields(const py::array& t, const py::object& masked,
                 const std::vector<std::string>& names, const LeapSeconds& leap, int decimals,
                 bool mark, bool want_has, bool datetime64, bool objects) {
  const tolmerand::InstantColumn in = Instants(t, masked);
  if (decimals != tolmerand::kAutoDecimals && (decimals < 0 || decimals > 9))
    throw py::value_error("decimals outside 0..9");
  const auto count = static_cast<py::ssize_t>(in.count);
  const Layout l{decimals, MostDecimalsOf(in, names, decimals), datetime64, objects};
  py::dict result;
  std::vector<Asked> asked;
  for (const std::string& name : names) {
    const bool flag = datetime64 && name == kLeapSecondName;
    const std::size_t f = tolmerand::FieldIndex(flag ? "utc" : name);
    if (f == tolmerand::kFieldCount) throw py::value_error("no field named '" + name + "'");
    if (result.contains(name)) continue;
    const FieldForm form = FormOf(name, f, l);
    Asked a{{f, nullptr, form}, FieldColumn(f, form, l, count), nullptr, 0};
    if (form == FieldForm::kBytes) {
      a.width = ElementSize(f, form, l);
      a.cells.reset(new char[in.count * a.width]);  // first written by the kernels' threads
      a.output.data = a.cells.get();
    } else {
      a.output.data = a.column.mutable_data();
    }
    result[py::str(name)] = a.column;
    asked.push_back(std::move(a));
  }
  std::vector<tolmerand::FieldOutput> outputs;
  for (const Asked& a : asked) outputs.push_back(a.output);
  py::object has = py::none();
  std::uint8_t* has_data = nullptr;
  if (want_has || objects) {
    py::array_t<std::uint8_t> h(count);
    has_data = h.mutable_data();
    has = h;
  }
  const tolmerand::FieldOptions o{&leap.list, decimals, l.most, mark};
  ObjectColumns texts(asked, has_data, in.count);
  const Outcome r = Run(
      in.count,
      [&](std::size_t first, std::size_t n) {
        std::vector<tolmerand::FieldOutput> part = outputs;
        for (tolmerand::FieldOutput& out : part)
          out.data = static_cast<char*>(out.data) + first * ElementSize(out.field, out.form, l);
        Outcome done = tolmerand::FieldsOfInstants(Part(in, first, n), o, part.data(), part.size(),
                                                   has_data ? has_data + first : nullptr);
        if (done.ok() || mark) texts.Written(first, n);  // else the kernel stopped within
        return done;
      },
      [&] { texts.MakeWritten(); });
  if (r.ok() || mark) texts.MakeRest();  // else a ValueError drops the columns
  return py::make_tuple(result, has, Report(r));
}

py::tuple Datetime64(const py::array& t, const py::object& masked, bool utc,
                     const LeapSeconds& leap, bool mark) {
  const tolmerand::InstantColumn in = Instants(t, masked);
  const auto count = static_cast<py::ssize_t>(in.count);
  py::array_t<std::int64_t> out(count);
  py::array_t<bool> leap_second(count);
  std::int64_t* out_data = out.mutable_data();
  bool* leap_data = leap_second.mutable_data();
  const tolmerand::FieldOptions o{&leap.list, tolmerand::kAutoDecimals, 9, mark};
  const Outcome r = Run(in.count, [&](std::size_t first, std::size_t n) {
    return tolmerand::Datetime64OfInstants(Part(in, first, n), utc, o, out_data + first,
                                           leap_data + first);
  });
  return py::make_tuple(out, leap_second, Report(r));
}

// The same entries and expiry.
bool Equal(const LeapSeconds& a, const LeapSeconds& b) {
  if (a.list.size() != b.list.size() || a.list.expiry() != b.list.expiry()) return false;
  for (std::size_t i = 0; i < a.list.size(); ++i)
    if (a.list[i].mjd != b.list[i].mjd || a.list[i].tai_minus_utc != b.list[i].tai_minus_utc)
      return false;
  return true;
}

// LeapSeconds' constructors: where its data come from.
void BindLeapSecondsSources(py::class_<LeapSeconds>& c) {
  c.def_static("builtin", &BuiltIn,
               "The library's own table, the one built into the command line (its expiry: "
               ".expiry).")
      .def_static("from_file", &FromFile, py::arg("path"),
                  "The IETF/IERS leap-seconds.list file at `path`, read as the command line's "
                  "--leap-seconds FILE\nreads it (it must carry a #h line, and the hash must "
                  "match its data). OSError when it\ncannot be read; ValueError naming the line "
                  "when it is malformed, and when it has no #h\nline or its hash does not "
                  "match.")
      .def_static("system", &System,
                  "The system's time-zone data: leap-seconds.list in $TZDIR, else in "
                  "/usr/share/zoneinfo\n(Debian's tzdata). OSError when it is missing; "
                  "ValueError when malformed.")
      .def_static("default", &Default,
                  "The data the command line uses when given none (the functions' leap=None): "
                  "the file named\nby TOLMERAND_LEAP_SECONDS, else the system's file when it "
                  "reads without fault, its hash\nmatches, it expires later than the "
                  "built-in table and it holds all that table's leap\nseconds, else the "
                  "built-in table. ValueError when the file named by the environment cannot\n"
                  "be used; a RuntimeWarning when the system's file is passed over for a fault.");
}

// LeapSeconds' data: the expiry, the entries and where they came from.
void BindLeapSecondsData(py::class_<LeapSeconds>& c) {
  c.def_property_readonly(
       "expiry", [](const LeapSeconds& l) { return Date(l.list.expiry()); },
       "The first day (datetime.date) the data no longer vouches for: UTC from that day on is "
       "provisional.")
      .def_property_readonly(
          "expiry_mjd", [](const LeapSeconds& l) { return l.list.expiry(); },
          "The expiry as a Modified Julian Date.")
      .def_property_readonly(
          "entries",
          [](const LeapSeconds& l) {
            py::list entries;
            for (const tolmerand::LeapSecondEntry& e : l.list)
              entries.append(py::make_tuple(Date(e.mjd), e.tai_minus_utc));
            return entries;
          },
          "The changes: a list of (datetime.date, TAI - UTC in seconds from 00:00 UTC of that "
          "day on).")
      .def_property_readonly(
          "source", [](const LeapSeconds& l) { return l.source; },
          "Where the data came from: 'built-in' or the file's path.")
      .def_property_readonly(
          "hash_verified", [](const LeapSeconds& l) { return l.list.hash_verified(); },
          "True when read from a file whose #h hash matched its data.")
      .def(
          "gps_minus_utc",
          [](const LeapSeconds& l, std::int32_t mjd) { return l.list.GpsMinusUtc(mjd); },
          py::arg("mjd"), "GPS - UTC in whole seconds on UTC day `mjd` (an MJD).")
      .def("__len__", [](const LeapSeconds& l) { return l.list.size(); })
      .def("__repr__", &Repr)
      .def("__eq__", &Equal)
      .def(py::pickle(&State, &FromState));
}

// The class LeapSeconds.
void BindLeapSeconds(py::module_& m) {
  py::class_<LeapSeconds> c(m, "LeapSeconds",
                            "The leap seconds of UTC (TAI - UTC from each change on) and the date "
                            "until which they are\nknown to hold.\n\n"
                            "Made by LeapSeconds.builtin(), .system(), .from_file(path) or "
                            ".default(); passed as the\nleap= argument of tolmerand's functions. "
                            "Pickles (for Dask and Spark workers).");
  BindLeapSecondsSources(c);
  BindLeapSecondsData(c);
}

// The threads and the column kernels.
void BindKernels(py::module_& m) {
  m.def(
      "set_threads",
      [](unsigned n) {
        if (n == 0) throw py::value_error("threads: 1 or more");
        g_threads = n;
      },
      py::arg("n"));
  m.def("get_threads", [] { return g_threads.load(); });
  m.attr("MIN_PART") = tolmerand::kMinPart;
  m.def("instants_from_numbers", &InstantsFromNumbers, py::arg("form"), py::arg("columns"),
        py::arg("utc"), py::arg("leap"), py::arg("mark"), py::arg("week_bits") = 0,
        py::arg("near") = py::none(), py::arg("extended") = false);
  m.def("instants_from_texts", &InstantsFromTexts, py::arg("column"), py::arg("utc"),
        py::arg("leap"), py::arg("mark"), py::arg("form") = 0);
  m.def("file_spans", &FileSpans, py::arg("names"), py::arg("mark"));
  m.def("instants_from_datetime64", &InstantsFromDatetime64, py::arg("counts"),
        py::arg("unit_nanos"), py::arg("utc"), py::arg("leap"), py::arg("mark"));
  m.def("fields", &Fields, py::arg("t"), py::arg("masked"), py::arg("names"), py::arg("leap"),
        py::arg("decimals"), py::arg("mark"), py::arg("want_has"), py::arg("datetime64") = false,
        py::arg("objects") = false);
  m.attr("LEAP_SECOND_NAME") = std::string(kLeapSecondName);
  m.def("datetime64", &Datetime64, py::arg("t"), py::arg("masked"), py::arg("utc"), py::arg("leap"),
        py::arg("mark"));
}

// The tables the package builds on: the input forms' codes, the fields
// (name, type 'text' / 'int' / 'float' / 'bool', availability bits) and
// the availability bits, and the instants' range.
void BindTables(py::module_& m) {
  py::dict forms;
  forms["gps_week"] = static_cast<int>(tolmerand::InstantForm::kGpsWeek);
  forms["gal_week"] = static_cast<int>(tolmerand::InstantForm::kGalWeek);
  forms["bds_week"] = static_cast<int>(tolmerand::InstantForm::kBdsWeek);
  forms["gps_seconds"] = static_cast<int>(tolmerand::InstantForm::kGpsSeconds);
  forms["unix_seconds"] = static_cast<int>(tolmerand::InstantForm::kUnixSeconds);
  forms["mjd"] = static_cast<int>(tolmerand::InstantForm::kMjd);
  forms["jd"] = static_cast<int>(tolmerand::InstantForm::kJd);
  forms["calendar"] = static_cast<int>(tolmerand::InstantForm::kCalendar);
  forms["day_of_year"] = static_cast<int>(tolmerand::InstantForm::kDayOfYear);
  m.attr("FORMS") = forms;
  py::dict text_forms;
  text_forms["date"] = static_cast<int>(tolmerand::TextForm::kDate);
  text_forms["sinex"] = static_cast<int>(tolmerand::TextForm::kSinex);
  text_forms["file_name"] = static_cast<int>(tolmerand::TextForm::kFileName);
  m.attr("TEXT_FORMS") = text_forms;
  static constexpr const char* kTypeNames[] = {"text", "int", "float", "bool"};
  py::list fields;
  for (const tolmerand::FieldInfo& f : tolmerand::kFields)
    fields.append(
        py::make_tuple(std::string(f.name), kTypeNames[static_cast<int>(f.type)], f.needs));
  m.attr("FIELDS") = py::tuple(fields);
  m.attr("HAS_INSTANT") = tolmerand::kHasInstant;
  m.attr("NO_INSTANT") = tolmerand::kNoInstant;
  m.attr("FIRST_INSTANT") = tolmerand::kFirstGpsTime;
  m.attr("END_INSTANT") = tolmerand::kEndGpsTime;
  m.attr("AUTO_DECIMALS") = tolmerand::kAutoDecimals;
  m.attr("MIN_WEEK_BITS") = tolmerand::kMinWeekBits;
  m.attr("MAX_WEEK_BITS") = tolmerand::kMaxWeekBits;
}

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() =
      "The compiled part of tolmerand: column kernels over the Tolmerand library, called by\n"
      "the functions of the package `tolmerand` (see help(tolmerand)).";

  BindLeapSeconds(m);
  BindKernels(m);
  BindTables(m);
}
