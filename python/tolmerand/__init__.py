"""GNSS time on numpy arrays: GPS, Galileo and BeiDou weeks, UTC with its leap
seconds, TAI, GLONASS time, MJD, JD, Unix time and the epochs of RINEX and IGS
file names, converted by the Tolmerand library in compiled loops (no Python
work per element, the interpreter's lock released while they run).

    import numpy as np, tolmerand
    t = tolmerand.from_gps([2005, 1930], [481530.5, 17.5])        # instants
    f = tolmerand.fields(t, ["utc", "mjd", "gps_minus_utc"])
    f["utc"]            # ['2018-06-15T13:45:12.500' '2016-12-31T23:59:60.500']
    f["mjd"]            # [58284.57326968 57754.00020255]   (GPS-time MJD)
    tolmerand.fields(tolmerand.from_iso(["2016-12-31T23:59:60.5"], utc=True), "gps_week")
    tolmerand.to_dataframe(t)                    # every quantity, one row each

INSTANTS
    An instant is an int64: nanoseconds of GPS time since 1980-01-06 00:00:00
    GPS, the library's own count (negative before), valid from 1901-01-01 to
    the end of 2199-12-31 (GPS time). The constructors return numpy arrays of
    them, shaped as their (broadcast) inputs:

      from_gps(week, second)         GPS week and second of week (week_bits=N, near=:
                                     a truncated week, as --week-bits N --near DATE)
      from_gal(week, second)         Galileo week (from 1999-08-22, GPS week 1024)
      from_bds(week, second)         BeiDou week (BDT = GPS - 14 s, from 2006-01-01 BDT)
      from_gps_seconds(seconds)      GPS seconds since 1980-01-06 (astropy's 'gps' format)
      from_unix(seconds)             Unix time (UTC as POSIX counts it)
      from_mjd(mjd, utc=False)       Modified Julian Date
      from_jd(jd, utc=False)         Julian date
      from_calendar(year, month, day, hour=0, minute=0, second=0, utc=False)
      from_doy(year, day_of_year, hour=0, minute=0, second=0, utc=False)
      from_iso(texts, utc=False)     date texts as the command line's --date reads them
      from_sinex(texts, utc=False)   SINEX epochs YY:DDD:SSSSS, as --sinex reads them
      from_file_name(names)          the start of RINEX and IGS file names (--file-name);
                                     file_spans(names) their period and sampling
      from_datetime64(values, utc=)  numpy datetime64 (or pandas timestamps)

    Numbers may be of any integer or floating dtype (float16 to longdouble;
    lists and pandas columns too) and are rounded to the nearest nanosecond
    from their exact binary value (once; a tie goes to the later instant):
    a float64 resolves about 0.1 ns in a second of week, 0.2 us in GPS or Unix
    seconds, 1 us in an MJD and 40 us in a JD (np.longdouble, or integer
    seconds, carry more). Weeks, years, months, days, hours and minutes must be
    whole numbers. Calendar inputs are GPS time unless utc=True, as on the
    command line; a UTC second of 60 is accepted within an inserted leap second.

    pandas Series, Index and arrays are read as their numpy arrays, pandas'
    nullable Int*, UInt*, Float*, boolean and string columns (what
    to_dataframe returns) included, without a cast. A missing element (pd.NA,
    None or NaT in an object column, a masked element of a numpy masked array)
    is refused as "a missing value", as NaN and NaT are refused: a ValueError
    naming the first, or masked with errors="mask".

QUANTITIES
    fields(t, names) returns a dict of arrays, one per name; the names and
    meanings are the keys of the command line's JSON output (FIELDS):

      gps_time            text   ISO 8601 calendar time on GPS time
      weekday             text   'Sunday' .. 'Saturday'
      day_of_year         int    1 .. 366
      second_of_day       float  seconds since 00:00 (GPS time)
      decimal_year        float  year + (day of year - 1 + day fraction) / days of the year
      mjd, jd             float  Modified Julian Date and Julian date on GPS time
      gps_seconds         float  seconds since 1980-01-06 00:00 GPS (astropy's gps)
      gps_week            int    GPS week (from 1980-01-06)
      gps_day_of_week     int    0 = Sunday
      gps_second_of_week  float
      gps_week_10bit      int    the week of the navigation message, 0 .. 1023
      gps_rollovers       int    week = rollovers * 1024 + gps_week_10bit
      gal_week, gal_second_of_week    float/int   Galileo System Time week
      bds_week, bds_second_of_week    float/int   BeiDou Time week
      irn_week, irn_second_of_week    float/int   NavIC (IRNSS) week, from 1999-08-22
      gps_minus_utc       int    leap seconds, GPS - UTC (18 from 2017)
      utc                 text   UTC, 23:59:60.x within an inserted leap second
      tai                 text   TAI (GPS + 19 s)
      tt                  text   Terrestrial Time (TAI + 32.184 s)
      utc_provisional     bool   the UTC day is on or after the leap data's expiry
      utc_mjd, utc_jd     float  MJD and JD on UTC (astropy's utc scale: a day with
                                 a leap second lasts 86401 s); NaN before 1972
      utc_day_of_year     int    1 .. 366 of the UTC date
      utc_second_of_day   float  SI seconds since 00:00 UTC, up to 86400.999...
      glonass_time        text   GLONASS time (UTC + 3 h)
      glonass_n4          int    GLONASS four-year interval (1 for 1996-1999)
      glonass_nt          int    day in the interval, 1 .. 1461
      unix                float  Unix time, seconds
      rinex2_day          text   RINEX 2 file-name day and hour letter, '166n'
      rinex_long_start    text   RINEX 3 long-name start YYYYDDDHHMM of the epoch's minute
      igs_wwwwd           text   IGS product week and day, '20055'
      rinex_day_start     text   YYYYDDDHHMM of the daily file holding it, '20181660000'
      rinex_hour_start    text   ... of the hourly file, '20181661300'
      rinex_quarter_start text   ... of the 15-minute file, '20181661345'
      rinex2_daily        text   RINEX 2 daily name's DDD0.YY, '1660.18'
      rinex2_hourly       text   RINEX 2 hourly name's DDDh.YY, '166n.18'
      sinex               text   SINEX epoch on GPS time, '18:166:49530'
      file_period, file_sampling  float  a file name's (the command line's
                                         --file-name); NaN for an instant

    Texts are numpy str arrays. Calendar times carry `precision` decimals of
    the second (0 to 9, cut, never rounded up into the next second), or by
    default 3 and more where the nanoseconds need them (the array as wide as
    the longest: '<U23' for whole milliseconds). A quantity that does
    not exist at an instant (null in the command line's JSON: GPS weeks before
    1980-01-06, Galileo and NavIC before 1999-08-22, BeiDou before 2006-01-01
    BDT, UTC, TAI, TT, GLONASS and Unix time before 1972-01-01, GLONASS N4
    and NT before 1996-01-01 00:00 GLONASS time, the file spans) holds '',
    -1, NaN or False;
    with errors="mask" every array is a numpy masked array, masked there.
    to_dataframe(t, names) returns the same as a pandas DataFrame (nullable
    Int64 and boolean columns, None for a missing text); with datetime64=True
    the calendar times are datetime64[ns] columns and utc_leap_second flags
    UTC within a leap second (see DATETIME64).

DATETIME64
    to_datetime64(t, utc=True) returns numpy datetime64[ns] values and a
    flag array. numpy counts 86400 s to every day and cannot hold a leap
    second: an instant within one (23:59:60.x UTC) is written as the next
    second, 00:00:00.x of the next day, the way numpy counts, and its flag
    `leap_second` is set. from_datetime64(values, utc=...) reads numpy or
    pandas timestamps as UTC or as GPS time: say which (many data sets hold
    UTC; RINEX readers hold GPS time). Time-zone-aware pandas timestamps are
    UTC.

LEAP SECONDS
    Every function that needs UTC takes leap=: a LeapSeconds object from
    LeapSeconds.builtin() (the library's table), LeapSeconds.system() (the
    time-zone data's leap-seconds.list, in $TZDIR or /usr/share/zoneinfo),
    LeapSeconds.from_file(path) (a file with its #h hash line, which must
    match), or None for LeapSeconds.default(), the data the command line
    uses when given none: the file named by TOLMERAND_LEAP_SECONDS, else the
    system's file when it is sound (a regular file, its #h hash matching, all
    the table's leap seconds in it) and expires later than the built-in
    table, else the table
    (`tolmerand --leap-info` shows which). leap=None reads it once per process,
    and again when TOLMERAND_LEAP_SECONDS or TZDIR changes. `.expiry` is the
    first day the data no longer vouches for.

ERRORS
    errors="raise" (the default): an element that is no valid input raises
    ValueError naming the first such element's index, the reason and its
    values, e.g.
      ValueError: element 1: GPS week outside 0..11478 (week=-3, second=0.0)
    errors="mask": the result is a numpy.ma.MaskedArray, masked where an
    element was refused (its instant holds NO_INSTANT, numpy's NaT pattern);
    fields() and to_datetime64() take masked instants as missing.
    A dtype that is no number (or text, or datetime64) raises TypeError.
    Nothing in the module ends the interpreter.

THREADS
    A conversion of a large array (from 2 * 32768 elements) runs in parts on
    several threads: set_threads(n) sets how many, get_threads() tells. The
    default is TOLMERAND_THREADS, else OMP_NUM_THREADS (which Dask's workers set
    to 1), else the processors this process may run on, at most 8. Results do
    not depend on it. A long call answers Ctrl-C (KeyboardInterrupt) within
    milliseconds: the threads stop at the end of their chunk of 16384 elements.

DISTRIBUTED
    The functions are vectorised over whole columns, which is what Dask's
    map_partitions and Spark's pandas_udf call on each partition; the
    workers need the package installed and nothing else
    (examples/dask_weeks.py, and doc/python.md).
"""

from __future__ import annotations

import datetime
import os
from typing import Dict, Iterable, NamedTuple, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

from . import _core
from ._core import LeapSeconds

__version__ = "@PROJECT_VERSION@"

__all__ = [
    "FIELDS",
    "NO_INSTANT",
    "FIRST_INSTANT",
    "END_INSTANT",
    "LeapSeconds",
    "Datetime64",
    "from_gps",
    "from_gal",
    "from_bds",
    "from_gps_seconds",
    "from_unix",
    "from_mjd",
    "from_jd",
    "from_calendar",
    "from_doy",
    "from_iso",
    "from_sinex",
    "from_file_name",
    "file_spans",
    "from_datetime64",
    "fields",
    "to_datetime64",
    "to_dataframe",
    "set_threads",
    "get_threads",
]

#: The names of the quantities, in the order of the command line's keys.
FIELDS: Tuple[str, ...] = tuple(name for name, _, _ in _core.FIELDS)
#: The instant of a refused element under errors="mask": the smallest int64
#: (numpy's NaT pattern), outside every valid instant.
NO_INSTANT: int = _core.NO_INSTANT
#: The first valid instant, 1901-01-01 00:00:00 GPS, and the end of the range
#: (2200-01-01 00:00:00 GPS, excluded).
FIRST_INSTANT: int = _core.FIRST_INSTANT
END_INSTANT: int = _core.END_INSTANT

Errors = str  # "raise" or "mask"
Near = Union[None, str, np.datetime64, datetime.date, int]

_TYPES = {name: kind for name, kind, _ in _core.FIELDS}
_NEEDS = {name: needs for name, _, needs in _core.FIELDS}
_MISSING = {"text": "", "int": -1, "float": np.nan, "bool": False}
_DATETIME_UNITS = {"W": 7 * 86400 * 10**9, "D": 86400 * 10**9, "h": 3600 * 10**9,
                   "m": 60 * 10**9, "s": 10**9, "ms": 10**6, "us": 10**3, "ns": 1}


class Datetime64(NamedTuple):
    """The result of to_datetime64: the values and the leap-second flags."""

    values: np.ndarray
    """datetime64[ns]; NaT where the instant is missing or UTC does not exist yet."""
    leap_second: np.ndarray
    """bool: the instant lies within an inserted leap second (written as the next second)."""


# ---- Threads --------------------------------------------------------------------------

def _default_threads() -> int:
    for name in ("TOLMERAND_THREADS", "OMP_NUM_THREADS"):
        value = os.environ.get(name, "").strip()
        if value.isdigit() and int(value) > 0:
            return int(value)
    try:
        processors = len(os.sched_getaffinity(0))
    except AttributeError:  # not on Linux
        processors = os.cpu_count() or 1
    return max(1, min(processors, 8))


def set_threads(n: Optional[int] = None) -> int:
    """Sets the threads a conversion of a large array may run on (its parts are at least
    32768 elements each); None restores the default (TOLMERAND_THREADS, else
    OMP_NUM_THREADS, else the processors available, at most 8). Returns the number set."""
    n = _default_threads() if n is None else n
    if not isinstance(n, (int, np.integer)) or isinstance(n, bool) or n < 1:
        raise ValueError(f"set_threads: a whole number from 1, or None, not {n!r}")
    _core.set_threads(int(n))
    return int(n)


def get_threads() -> int:
    """The threads a conversion of a large array may run on (see set_threads)."""
    return _core.get_threads()


set_threads()


# ---- Arguments ------------------------------------------------------------------------

_default_leap: Dict[Tuple[Optional[str], Optional[str]], LeapSeconds] = {}


def _leap(leap: Optional[LeapSeconds]) -> LeapSeconds:
    if leap is None:
        key = (os.environ.get("TOLMERAND_LEAP_SECONDS"), os.environ.get("TZDIR"))
        if key not in _default_leap:
            _default_leap[key] = LeapSeconds.default()
        return _default_leap[key]
    if not isinstance(leap, LeapSeconds):
        raise TypeError(f"leap: a tolmerand.LeapSeconds or None, not {type(leap).__name__}")
    return leap


def _mark(errors: Errors) -> bool:
    if errors not in ("raise", "mask"):
        raise ValueError(f"errors: 'raise' or 'mask', not {errors!r}")
    return errors == "mask"


def _native(a: np.ndarray) -> np.ndarray:
    return a if a.dtype.isnative else a.astype(a.dtype.newbyteorder("="))


def _is_missing(x) -> bool:
    """None, pandas' NA and NaT, and a float NaN: what pandas takes as missing in an object column."""
    return x is None or type(x).__name__ in ("NAType", "NaTType") or (isinstance(x, float) and x != x)


def _input(name: str, value, kinds: str) -> Tuple[np.ndarray, Optional[np.ndarray]]:
    """Any input of the constructors as a native numpy array of a dtype kind in `kinds`
    ("iuf" numbers, "US" texts, "M" datetime64) and its missing elements (a bool array
    of its shape, or None for none): numpy arrays of any byte order, lists and scalars,
    numpy masked arrays (masked: missing), pandas Series, Index and arrays, pandas'
    nullable Int*/UInt*/Float*/boolean and string columns (pd.NA: missing) and object
    columns (None, pd.NA, NaT, NaN: missing). A TypeError names the dtype given."""
    given = getattr(value, "dtype", None)
    missing = None
    if isinstance(value, np.ma.MaskedArray):
        missing = np.ma.getmaskarray(value)
        value = value.data
    elif not isinstance(value, np.ndarray) and hasattr(value, "array") and given is not None:
        value = value.array  # a pandas Series or Index: its array
    if hasattr(value, "_data") and hasattr(value, "_mask"):  # pandas' nullable masked arrays
        missing = np.asarray(value._mask, dtype=bool)
        value = value._data
    a = np.asarray(value)
    if a.dtype.kind == "O" and "M" not in kinds:
        lost = np.fromiter(map(_is_missing, a.reshape(-1)), bool, a.size).reshape(a.shape)
        if lost.any():
            a = a.copy()
            a[lost] = "" if "U" in kinds else 0
            missing = lost if missing is None else missing | lost
        a = a.astype(str) if "U" in kinds else np.array(a.tolist())
    elif a.size == 0 and "U" in kinds:
        a = a.astype(str)  # an empty list reads as float
    if a.dtype.kind == "b" and "i" in kinds:
        a = a.astype(np.uint8)  # pandas' boolean too: 0 and 1
    if a.dtype.kind == "f" and a.dtype.itemsize == 2:
        a = a.astype(np.float32)  # float16, exactly
    if a.dtype.kind not in kinds:
        what = {"iuf": "an integer or floating type", "US": "a text type (str or bytes)",
                "M": "datetime64"}[kinds]
        raise TypeError(f"{name}: dtype {given if given is not None else a.dtype} is not {what}")
    if missing is not None and not missing.any():
        missing = None
    return _native(a), missing


def _broadcast(names: Sequence[str], arrays: Sequence[np.ndarray],
               missing: Sequence[Optional[np.ndarray]] = ()):
    """The flat arrays broadcast to one shape, and their flat missing flags (None: none)."""
    try:
        b = np.broadcast_arrays(*arrays)
    except ValueError:
        shapes = ", ".join(f"{n} {a.shape}" for n, a in zip(names, arrays))
        raise ValueError(f"the inputs do not broadcast to one shape: {shapes}") from None
    shape = b[0].shape
    flat = [x.reshape(-1) for x in b]
    if all(m is None for m in missing):
        return shape, flat, None
    lost = [np.zeros(shape, bool) if m is None else np.broadcast_to(m, shape) for m in missing]
    return shape, flat, [m.reshape(-1) for m in lost]


def _show(x) -> str:
    if isinstance(x, np.datetime64):
        return str(x)
    return repr(x.item() if isinstance(x, np.generic) else x)


def _where(index: int, shape: Tuple[int, ...]) -> str:
    if len(shape) <= 1:
        return str(index)
    return str(tuple(int(i) for i in np.unravel_index(index, shape)))


def _refused(report, shape, names, flat, missing=None) -> ValueError:
    first, why, _ = report
    values = ", ".join(
        f"{n}={'<NA>' if missing is not None and missing[k][first] else _show(a[first])}"
        for k, (n, a) in enumerate(zip(names, flat)))
    return ValueError(f"element {_where(first, shape)}: {why} ({values})")


#: The reason of a missing element (pd.NA, None, a masked element).
_MISSING_VALUE = "a missing value"


def _run(kernel, shape, names, flat, missing, mark: bool):
    """kernel(columns, mark) -> (outputs, refused flags or None, report) over the flat
    columns; returns the outputs and, with `mark`, the flags of the elements refused or
    missing (else None). Without `mark`, the first of them raises ValueError."""
    if missing is None:
        *outputs, bad, report = kernel(flat, mark)
        if report[0] >= 0 and not mark:
            raise _refused(report, shape, names, flat)
        return outputs, bad
    lost = np.logical_or.reduce(missing)
    *outputs, bad, _ = kernel(flat, True)
    bad |= lost
    if not mark and bad.any():
        first = int(np.argmax(bad))
        why = (_MISSING_VALUE if lost[first]
               else kernel([a[first:first + 1] for a in flat], False)[-1][1])
        raise _refused((first, why, 0), shape, names, flat, missing)
    return outputs, bad if mark else None


def _instants(outputs, bad, shape, mark: bool):
    out = outputs[0]
    if bad is not None:
        out[bad] = NO_INSTANT
    out = out.reshape(shape)
    if mark:
        return np.ma.MaskedArray(out, mask=bad.reshape(shape), fill_value=NO_INSTANT)
    return out


def _from_numbers(form: str, names: Sequence[str], values: Sequence[npt.ArrayLike], utc: bool,
                  leap: Optional[LeapSeconds], errors: Errors, week_bits: int = 0,
                  near: Optional[int] = None) -> np.ndarray:
    mark = _mark(errors)
    arrays, missing = zip(*(_input(n, v, "iuf") for n, v in zip(names, values)))
    shape, flat, lost = _broadcast(names, arrays, missing)
    code, leaps = _core.FORMS[form], _leap(leap)

    def kernel(columns, m):
        return _core.instants_from_numbers(code, columns, bool(utc), leaps, m, week_bits, near)

    return _instants(*_run(kernel, shape, names, flat, lost, mark), shape, mark)


def _from_texts(form: str, names: Tuple[str, str], texts, utc: bool,
                leap: Optional[LeapSeconds], errors: Errors) -> np.ndarray:
    """Instants from texts of `form`; `names`: the argument's and an element's name."""
    mark = _mark(errors)
    argument, name = names
    a, missing = _input(argument, texts, "US")
    shape, flat, lost = _broadcast((name,), (a,), (missing,))
    code, leaps = _core.TEXT_FORMS[form], _leap(leap)

    def kernel(columns, m):
        return _core.instants_from_texts(columns[0], bool(utc), leaps, m, code)

    return _instants(*_run(kernel, shape, (name,), flat, lost, mark), shape, mark)


def _week_bits(week_bits: Optional[int], near, leap: Optional[LeapSeconds]):
    """week_bits and near as the kernels take them: (0, None) for full weeks; the bits and
    the reference instant, or None for the system clock."""
    if week_bits is None:
        if near is not None:
            raise ValueError("near needs week_bits")
        return 0, None
    if (not isinstance(week_bits, (int, np.integer)) or isinstance(week_bits, bool)
            or not _core.MIN_WEEK_BITS <= week_bits <= _core.MAX_WEEK_BITS):
        raise ValueError(f"week_bits: a number of bits, {_core.MIN_WEEK_BITS} to "
                         f"{_core.MAX_WEEK_BITS}, or None, not {week_bits!r}")
    return int(week_bits), _reference(near, leap)


def _reference(near, leap: Optional[LeapSeconds]) -> Optional[int]:
    """The instant of `near`: a date text (read as --date reads it), a datetime64 or
    datetime (GPS time, as a text without a zone), or an instant; None: the clock."""
    if near is None:
        return None
    if isinstance(near, (str, bytes)):
        t, _, (first, why, _) = _core.instants_from_texts(np.array([near]), False, _leap(leap),
                                                          False)
        if first >= 0:
            raise ValueError(f"near {near!r}: {why}")
        return int(t[0])
    if isinstance(near, (int, np.integer)) and not isinstance(near, (bool, np.bool_)):
        if not FIRST_INSTANT <= near < END_INSTANT:
            raise ValueError(f"near: the instant {near} lies outside FIRST_INSTANT..END_INSTANT")
        return int(near)
    if isinstance(near, (np.datetime64, datetime.date)):
        return int(from_datetime64(np.array([np.datetime64(near)]), utc=False)[0])
    raise TypeError(f"near: a date text, a datetime64 or an instant, not {type(near).__name__}")


# ---- Constructors -----------------------------------------------------------------------

def from_gps(week: npt.ArrayLike, second: npt.ArrayLike, *, week_bits: Optional[int] = None,
             near: Near = None, errors: Errors = "raise") -> np.ndarray:
    """Instants from GPS weeks (whole, from 0 = 1980-01-06) and seconds of week [0, 604800).

    With week_bits=N (8 to 13) the week is a field of N bits (the navigation message's
    10-bit GPS week, 13 for CNAV and BeiDou), resolved as the command line's
    --week-bits N [--near DATE] resolves it: to the full week within half a cycle of
    `near` (a date text read as --date reads it, a datetime64 on GPS time, or an
    instant), or without `near`, to the latest full week that does not begin after the
    system clock's week (a navigation message is never from the future). The same for
    from_gal and from_bds in their numberings.

    >>> tolmerand.from_gps([2005], [481530.5])
    array([1213105530500000000])
    """
    return _from_numbers("gps_week", ("week", "second"), (week, second), False, None, errors,
                         *_week_bits(week_bits, near, None))


def from_gal(week: npt.ArrayLike, second: npt.ArrayLike, *, week_bits: Optional[int] = None,
             near: Near = None, errors: Errors = "raise") -> np.ndarray:
    """Instants from Galileo System Time weeks (week 0 from 1999-08-22 00:00, GPS week 1024;
    GST = GPS time) and seconds of week [0, 604800)."""
    return _from_numbers("gal_week", ("week", "second"), (week, second), False, None, errors,
                         *_week_bits(week_bits, near, None))


def from_bds(week: npt.ArrayLike, second: npt.ArrayLike, *, week_bits: Optional[int] = None,
             near: Near = None, errors: Errors = "raise") -> np.ndarray:
    """Instants from BeiDou Time weeks (week 0 from 2006-01-01 00:00 BDT; BDT = GPS - 14 s)
    and seconds of week [0, 604800)."""
    return _from_numbers("bds_week", ("week", "second"), (week, second), False, None, errors,
                         *_week_bits(week_bits, near, None))


def from_gps_seconds(seconds: npt.ArrayLike, *, errors: Errors = "raise") -> np.ndarray:
    """Instants from seconds of GPS time since 1980-01-06 00:00:00 GPS (astropy's 'gps'
    format); integer seconds are exact."""
    return _from_numbers("gps_seconds", ("seconds",), (seconds,), False, None, errors)


def from_unix(seconds: npt.ArrayLike, *, leap: Optional[LeapSeconds] = None,
              errors: Errors = "raise") -> np.ndarray:
    """Instants from Unix time: UTC seconds since 1970-01-01 as POSIX counts them (86400 to
    every day), from the first leap-second entry (1972-01-01) on."""
    return _from_numbers("unix_seconds", ("seconds",), (seconds,), True, leap, errors)


def from_mjd(mjd: npt.ArrayLike, *, utc: bool = False, leap: Optional[LeapSeconds] = None,
             errors: Errors = "raise") -> np.ndarray:
    """Instants from Modified Julian Dates [15385, 124593) on GPS time, or UTC with utc=True
    (the day's fraction counts 86400 s: a UTC MJD names no leap second)."""
    return _from_numbers("mjd", ("mjd",), (mjd,), utc, leap, errors)


def from_jd(jd: npt.ArrayLike, *, utc: bool = False, leap: Optional[LeapSeconds] = None,
            errors: Errors = "raise") -> np.ndarray:
    """Instants from Julian dates (JD = MJD + 2400000.5) on GPS time, or UTC with utc=True."""
    return _from_numbers("jd", ("jd",), (jd,), utc, leap, errors)


def from_calendar(year: npt.ArrayLike, month: npt.ArrayLike, day: npt.ArrayLike,
                  hour: npt.ArrayLike = 0, minute: npt.ArrayLike = 0, second: npt.ArrayLike = 0,
                  *, utc: bool = False, leap: Optional[LeapSeconds] = None,
                  errors: Errors = "raise") -> np.ndarray:
    """Instants from calendar fields (years 1901 to 2199) on GPS time, or UTC with utc=True
    (second 60 within an inserted leap second). The second may have a fraction."""
    names = ("year", "month", "day", "hour", "minute", "second")
    return _from_numbers("calendar", names, (year, month, day, hour, minute, second), utc, leap,
                         errors)


def from_doy(year: npt.ArrayLike, day_of_year: npt.ArrayLike, hour: npt.ArrayLike = 0,
             minute: npt.ArrayLike = 0, second: npt.ArrayLike = 0, *, utc: bool = False,
             leap: Optional[LeapSeconds] = None, errors: Errors = "raise") -> np.ndarray:
    """Instants from a year, a day of year (1 = January 1) and a time of day, on GPS time or
    UTC with utc=True."""
    names = ("year", "day_of_year", "hour", "minute", "second")
    return _from_numbers("day_of_year", names, (year, day_of_year, hour, minute, second), utc,
                         leap, errors)


def from_iso(texts: npt.ArrayLike, *, utc: bool = False, leap: Optional[LeapSeconds] = None,
             errors: Errors = "raise") -> np.ndarray:
    """Instants from date texts, each read as the command line's --date TEXT reads it
    (with utc=True as --date TEXT --utc), by the same reader in the library.

    The date YYYY-MM-DD, YYYYMMDD or YYYY/MM/DD (or a day of year YYYY-DDD, read as
    --doy reads it), optionally followed by 'T', 't' or a blank and a time HH:MM[:SS[.f]]
    or HHMM[SS[.f]] with any number of decimals, and after the time optionally a zone: Z,
    or an offset east of UTC +HH:MM, +HHMM, -HH:MM, -HHMM. A text is GPS time unless
    utc=True or it has a zone, which makes it UTC (the local time less its offset). The
    decimals are rounded once to the nanosecond, a tie to the later instant
    ('...:30.4999999995' reads '...:30.5'); a UTC second of 60 is accepted within an
    inserted leap second. A refused text raises ValueError with the command line's reason
    ('day 29 outside 01..28 of 2018-02'). A NUL character within a text is refused, as
    the command line refuses it (numpy drops a text's trailing NULs). numpy str or bytes
    arrays are read as they are; lists and object arrays (pandas text columns) are
    converted to str first.
    """
    return _from_texts("date", ("texts", "text"), texts, utc, leap, errors)


def from_sinex(texts: npt.ArrayLike, *, utc: bool = False, leap: Optional[LeapSeconds] = None,
               errors: Errors = "raise") -> np.ndarray:
    """Instants from SINEX epochs YY:DDD:SSSSS (YY 00..50 is 20YY, 51..99 19YY) or
    YYYY:DDD:SSSSS, each read as the command line's --sinex reads it (utc=True: --sinex
    TEXT --utc), by the same reader in the library: GPS time unless utc=True; a second of
    day 86400 is 23:59:60, a UTC leap second. 00:000:00000, the format's "no epoch", is
    refused with the command line's reason, as every text it refuses.

    >>> tolmerand.from_sinex(["18:166:49530"])
    array([1213105530000000000])
    """
    return _from_texts("sinex", ("texts", "text"), texts, utc, leap, errors)


def from_file_name(names: npt.ArrayLike, *, errors: Errors = "raise") -> np.ndarray:
    """The start epochs of RINEX 2 (ssssdddf.yyt, ssssdddhmm.yyt), RINEX 3/4
    (SSSSMRCCC_S_YYYYDDDHHMM_...), IGS long and IGS short (cccwwwwd.ext) file names, each
    read as the command line's --file-name reads it: GPS time, a leading directory passed
    over. file_spans(names) gives their periods and samplings.

    >>> tolmerand.from_file_name(["IGS0OPSFIN_20181660000_01D_15M_ORB.SP3"])
    array([1213056000000000000])
    """
    return _from_texts("file_name", ("names", "name"), names, False, None, errors)


def file_spans(names: npt.ArrayLike, *, errors: Errors = "raise") -> Dict[str, np.ndarray]:
    """The period and sampling interval the file names give, as the command line's
    --file-name gives them (its keys file_period and file_sampling): float seconds,
    NaN where a name does not say it (a RINEX 2 name has no sampling, 00U is
    unspecified). A name that is none of the forms raises ValueError with the command
    line's reason (errors="mask": masked arrays, masked there)."""
    mark = _mark(errors)
    a, missing = _input("names", names, "US")
    shape, flat, lost = _broadcast(("name",), (a,), (missing,))
    (period, sampling), bad = _run(lambda columns, m: _core.file_spans(columns[0], m), shape,
                                   ("name",), flat, lost, mark)
    spans = {}
    for key, column in (("file_period", period), ("file_sampling", sampling)):
        if bad is not None:
            column[bad] = np.nan
        column = column.reshape(shape)
        spans[key] = np.ma.MaskedArray(column, mask=bad.reshape(shape)) if mark else column
    return spans


def _naive_utc(values, utc: bool):
    """pandas time-zone-aware timestamps as naive UTC ones."""
    tz = getattr(getattr(values, "dt", values), "tz", None)
    if tz is None:
        return values
    if not utc:
        raise ValueError("time-zone-aware timestamps name UTC: pass utc=True")
    if hasattr(values, "dt"):
        return values.dt.tz_convert("UTC").dt.tz_localize(None)
    return values.tz_convert("UTC").tz_localize(None)


def from_datetime64(values: npt.ArrayLike, *, utc: bool, leap: Optional[LeapSeconds] = None,
                    errors: Errors = "raise") -> np.ndarray:
    """Instants from numpy datetime64 values (any unit from years to nanoseconds) or pandas
    timestamps, read as UTC (utc=True: numpy's count, 86400 s to every day, so no value
    names a leap second) or as GPS time (utc=False: the same count from 1970-01-01 GPS).
    NaT is refused (errors="mask" masks it)."""
    mark = _mark(errors)
    a, missing = _input("values", _naive_utc(values, bool(utc)), "M")
    unit, step = np.datetime_data(a.dtype)
    if unit in ("Y", "M"):
        a, unit, step = a.astype("datetime64[D]"), "D", 1
    if unit not in _DATETIME_UNITS:
        raise TypeError(f"values: datetime64[{unit}] is finer than nanoseconds: "
                        "convert to datetime64[ns] first")
    shape, flat, lost = _broadcast(("value",), (a,), (missing,))
    leaps, unit_nanos = _leap(leap), _DATETIME_UNITS[unit] * step

    def kernel(columns, m):
        return _core.instants_from_datetime64(columns[0].view(np.int64), unit_nanos, bool(utc),
                                              leaps, m)

    return _instants(*_run(kernel, shape, ("value",), flat, lost, mark), shape, mark)


# ---- Quantities ---------------------------------------------------------------------------

def _instant_column(t: npt.ArrayLike):
    mask = None
    if isinstance(t, np.ma.MaskedArray):
        mask = np.ma.getmaskarray(t)
        t = t.data
    a = np.asarray(t)
    if a.dtype != np.int64:
        if a.dtype.kind == "i" and a.dtype.itemsize == 8:
            a = _native(a)
        else:
            raise TypeError(f"t: dtype {a.dtype} is not int64: instants are int64 nanoseconds "
                            "of GPS time (made by tolmerand.from_*)")
    shape = a.shape
    flat = a.reshape(-1)
    if mask is not None:
        mask = np.broadcast_to(mask, shape).reshape(-1)
    return shape, flat, mask


def _names(names: Union[None, str, Iterable[str]]) -> list:
    if names is None:
        return list(FIELDS)
    names = [names] if isinstance(names, str) else list(names)
    for n in names:
        if n not in _TYPES:
            raise ValueError(f"no field named {n!r}; the fields are tolmerand.FIELDS")
    return names


def _decimals(precision: Optional[int]) -> int:
    if precision is None:
        return _core.AUTO_DECIMALS
    if not isinstance(precision, (int, np.integer)) or not 0 <= precision <= 9:
        raise ValueError(f"precision: None or a whole number of decimals 0 to 9, not {precision!r}")
    return int(precision)


def _compute(t, names, leap, precision, errors, want_has: bool, datetime64: bool = False,
             objects: bool = False):
    mark = _mark(errors)
    names = _frame_names(names) if datetime64 else _names(names)
    decimals = _decimals(precision)
    shape, flat, mask = _instant_column(t)
    columns, has, report = _core.fields(flat, mask, names, _leap(leap), decimals, mark,
                                        want_has or mark, datetime64, objects)
    if report[0] >= 0 and not mark:
        raise _refused(report, shape, ("t",), (flat,))
    return shape, columns, has, mark


#: The quantities to_dataframe(datetime64=True) holds as datetime64[ns].
_CALENDAR_TIMES = ("gps_time", "utc", "tai", "tt", "glonass_time")
_LEAP_SECOND = _core.LEAP_SECOND_NAME


def _frame_names(names) -> list:
    """The names with the leap-second flag after the first of utc and glonass_time (the
    scales that read 23:59:60.x, resp. 02:59:60.x, within a leap second)."""
    names = [n for n in _names(names) if n != _LEAP_SECOND]
    for k, n in enumerate(names):
        if n in ("utc", "glonass_time"):
            return names[:k + 1] + [_LEAP_SECOND] + names[k + 1:]
    return names


def _missing(name: str, has: np.ndarray) -> np.ndarray:
    need = _NEEDS["utc" if name == _LEAP_SECOND else name]
    return (has & need) != need


def fields(t: npt.ArrayLike, names: Union[None, str, Iterable[str]] = None, *,
           leap: Optional[LeapSeconds] = None, precision: Optional[int] = None,
           errors: Errors = "raise") -> Dict[str, np.ndarray]:
    """The quantities `names` (default: all of FIELDS; one name or several) of the instants
    `t`, as a dict of arrays shaped as `t`, in the order asked.

    A quantity that does not exist at an instant holds '', -1, NaN or False. With
    errors="mask" every array is a masked array, masked where the quantity does not exist
    or the instant is missing or outside the range; otherwise such an instant raises
    ValueError. Calendar texts carry `precision` decimals (None: 3, more where needed).

    >>> tolmerand.fields(tolmerand.from_gps([2005], [481530.5]), ["utc"])
    {'utc': array(['2018-06-15T13:45:12.500'], dtype='<U23')}
    """
    shape, columns, has, mark = _compute(t, names, leap, precision, errors, False)
    result = {}
    for name, column in columns.items():
        column = column.reshape(shape)
        if mark:
            column = np.ma.MaskedArray(column, mask=_missing(name, has).reshape(shape),
                                       fill_value=_MISSING[_TYPES[name]])
        result[name] = column
    return result


def to_datetime64(t: npt.ArrayLike, *, utc: bool, leap: Optional[LeapSeconds] = None,
                  errors: Errors = "raise") -> Datetime64:
    """The instants as numpy datetime64[ns]: UTC (utc=True) or GPS time (utc=False), and
    the flags of the instants within an inserted leap second.

    numpy counts 86400 s to every day and cannot hold a leap second: 2016-12-31T23:59:60.5
    UTC is written as 2017-01-01T00:00:00.5, the way numpy counts, and flagged. NaT where
    the instant is missing or (UTC) before 1972-01-01; with errors="mask" the values are a
    masked array, masked there.
    """
    mark = _mark(errors)
    shape, flat, mask = _instant_column(t)
    values, leap_second, report = _core.datetime64(flat, mask, bool(utc), _leap(leap), mark)
    if report[0] >= 0 and not mark:
        raise _refused(report, shape, ("t",), (flat,))
    values = values.view("datetime64[ns]").reshape(shape)
    if mark:
        values = np.ma.MaskedArray(values, mask=np.isnat(values))
    return Datetime64(values, leap_second.reshape(shape))


def to_dataframe(t: npt.ArrayLike, names: Union[None, str, Iterable[str]] = None, *,
                 leap: Optional[LeapSeconds] = None, precision: Optional[int] = None,
                 errors: Errors = "raise", index=None, datetime64: bool = False):
    """The quantities of fields() as a pandas DataFrame, one row per instant of the
    one-dimensional `t` (with `index` as its index), one column per name.

    The column types do not depend on the data: integers are pandas' nullable Int64,
    flags its nullable boolean, floats float64 with NaN, texts objects with None where
    the quantity does not exist (so Dask partitions agree on their types).

    With datetime64=True the calendar times gps_time, utc, tai, tt and glonass_time are
    datetime64[ns] columns (NaT where they do not exist), each counted as numpy counts
    (86400 s to every day) from 1970-01-01 00:00:00 of its own scale, to the nanosecond
    (`precision` does not apply); a leap second 23:59:60.x UTC reads as the next second,
    as to_datetime64 writes it, and the boolean column utc_leap_second, after utc (or
    glonass_time), flags it.

    >>> t = tolmerand.from_iso(["2016-12-31T23:59:60.5", "2018-06-15T13:45:12.5"], utc=True)
    >>> tolmerand.to_dataframe(t, ["utc", "gps_week"], datetime64=True).dtypes.tolist()
    [dtype('<M8[ns]'), BooleanDtype, Int64Dtype()]
    """
    import pandas as pd

    shape, columns, has, _ = _compute(t, names, leap, precision, errors, True, bool(datetime64),
                                      True)
    if len(shape) != 1:
        raise ValueError(f"to_dataframe: t is one-dimensional, not of shape {shape}")
    frame = {}
    for name, column in columns.items():
        kind = "bool" if name == _LEAP_SECOND else _TYPES[name]
        if kind == "int":
            frame[name] = pd.arrays.IntegerArray(column, _missing(name, has))
        elif kind == "bool":
            frame[name] = pd.arrays.BooleanArray(column, _missing(name, has))
        else:  # floats with NaN, texts with None, datetime64 with NaT: as the kernel made them
            frame[name] = column
    return pd.DataFrame(frame, index=index, copy=False)


def __dir__():
    """The package's public names (PEP 562): what dir() and a notebook's
    completion show, without the modules and typing names it imports."""
    return sorted(__all__ + ["__version__"])
