"""The constructors' inputs: every dtype they accept, shapes, broadcasting,
empty and non-contiguous arrays, datetime64 units, and round trips through
the quantities they read."""
import math
import os
import subprocess
import sys
from fractions import Fraction

import numpy as np
import pytest

import tolmerand
from conftest import random_instants

# 2018-06-15 13:45:30.5 GPS: GPS week 2005, second 481530.5 (the README's epoch).
T0 = 1213105530500000000

INTEGERS = [np.int8, np.int16, np.int32, np.int64, np.uint8, np.uint16, np.uint32, np.uint64]
FLOATS = [np.float16, np.float32, np.float64, np.longdouble]


@pytest.mark.parametrize("dtype", INTEGERS + FLOATS, ids=lambda d: np.dtype(d).name)
def test_every_number_dtype(dtype):
    """Calendar fields in every dtype (the year in 16 bits and more), then the day of year."""
    is_float = np.dtype(dtype).kind == "f"
    second = np.array([30.5 if is_float else 30], dtype=dtype)  # 30.5: exact in float16 too
    expected = [T0 if is_float else T0 - 500000000]
    small = np.dtype(dtype).kind != "f" and np.dtype(dtype).itemsize == 1
    year = np.array([2018], dtype=np.int16 if small else dtype)
    month, day, hour, minute = (np.array([v], dtype=dtype) for v in (6, 15, 13, 45))
    assert tolmerand.from_calendar(year, month, day, hour, minute, second).tolist() == expected
    doy = np.array([166], dtype=np.int16 if small else dtype)
    assert tolmerand.from_doy(year, doy, hour, minute, second).tolist() == expected


@pytest.mark.parametrize("dtype", [np.int32, np.int64, np.uint16, np.uint32, np.uint64, np.float32,
                                   np.float64, np.longdouble], ids=lambda d: np.dtype(d).name)
def test_weeks_of_every_dtype(dtype):
    second = np.array([481530.5], dtype=np.float64)
    assert tolmerand.from_gps(np.array([2005], dtype=dtype), second).tolist() == [T0]
    assert tolmerand.from_gal(np.array([981], dtype=dtype), second).tolist() == [T0]
    assert tolmerand.from_bds(np.array([649], dtype=dtype), second - 14).tolist() == [T0]


def test_byte_orders_and_python_inputs():
    for week, second in [(np.array([2005], ">i4"), np.array([481530.5], ">f8")),
                         ([2005], [481530.5]), (2005, 481530.5), ((2005,), (481530.5,))]:
        assert tolmerand.from_gps(week, second).reshape(-1).tolist() == [T0]
    assert tolmerand.from_iso(np.array(["2018-06-15T13:45:30.5"], ">U25")).tolist() == [T0]


def test_integer_seconds_are_exact():
    s = np.array([-2493417600, 0, 1213105530, 6942153599], dtype=np.int64)
    np.testing.assert_array_equal(tolmerand.from_gps_seconds(s), s * 10**9)
    big = np.array([2**62 + 1], dtype=np.uint64)  # beyond the range, not wrapped
    with pytest.raises(ValueError, match="GPS seconds outside"):
        tolmerand.from_gps_seconds(big)


# The float forms' exact instants, computed here with Python's fractions from
# the exact binary value of each number: nanoseconds since 1980-01-06 00:00
# GPS (MJD 44244, JD 2444244.5; Unix time 0 is 315964800 s before it, and
# GPS - UTC from the built-in table's day), rounded to the nearest, a tie to
# the later instant. Each form: the constructor, the exact instant of a
# number, and the range the random numbers are drawn from.
NS = 10**9
NS_PER_DAY = 86400 * NS
BUILTIN = tolmerand.LeapSeconds.builtin()


def _exact(x) -> Fraction:
    return Fraction(*x.as_integer_ratio())


def _nearest(exact: Fraction) -> int:
    return math.floor(exact + Fraction(1, 2))


def _unix_instant(x) -> int:
    nanos = _nearest(_exact(x) * NS)
    day = 40587 + nanos // NS_PER_DAY
    return nanos - 315964800 * NS + BUILTIN.gps_minus_utc(day) * NS


FLOAT_FORMS = {
    "gps_seconds": (tolmerand.from_gps_seconds, lambda x: _nearest(_exact(x) * NS),
                    (-2493417600, 6942153600)),
    "unix": (lambda x: tolmerand.from_unix(x, leap=BUILTIN), _unix_instant,
             (63072000, 7258118400)),
    "mjd": (tolmerand.from_mjd, lambda x: _nearest((_exact(x) - 44244) * NS_PER_DAY),
            (15385, 124593)),
    "jd": (tolmerand.from_jd,
           lambda x: _nearest((_exact(x) - Fraction(4888489, 2)) * NS_PER_DAY),
           (2415385.5, 2524593.5)),
}


@pytest.mark.parametrize("dtype", [np.float64, np.longdouble], ids=lambda d: np.dtype(d).name)
@pytest.mark.parametrize("form", FLOAT_FORMS)
def test_floats_round_once_to_the_nearest_nanosecond(form, dtype):
    """Random floats over the form's range: every instant the nearest nanosecond to the
    number's exact value (a long double carrying bits a double does not)."""
    convert, instant, (lo, hi) = FLOAT_FORMS[form]
    rng = np.random.default_rng(17)
    x = rng.uniform(lo, hi - 1, 20000).astype(dtype)
    if dtype is np.longdouble:
        x = x + rng.random(x.size).astype(np.longdouble) * np.longdouble(2) ** -20
    assert convert(x).tolist() == [instant(v) for v in x]


# Numbers exactly halfway between two nanoseconds (an odd multiple of 2^-10 s,
# of 2^-17 day) and the later nanosecond they go to.
TIES = [
    ("gps_seconds", 2**-10, 976563),
    ("gps_seconds", -(2**-10), -976562),
    ("gps_seconds", -1000 - 3 * 2**-10, -1000002929687),
    ("gps_seconds", 1213105530 + 2**-10, 1213105530000976563),
    ("unix", 1483228800 + 2**-10, 1167264018000976563),  # 2017-01-01 UTC, GPS - UTC 18 s
    ("unix", 1483228799 + 1023 * 2**-10, 1167264016999023438),  # before the leap second
    ("mjd", 58284 + 2**-17, 1213056000659179688),
    ("mjd", 44243 + 2**-17, -86399340820312),
    ("jd", 2444244.5 + 2**-17, 659179688),
    ("jd", 2444244.5 - 2**-17, -659179687),
]


@pytest.mark.parametrize("dtype", [np.float64, np.longdouble], ids=lambda d: np.dtype(d).name)
@pytest.mark.parametrize("form, number, expected", TIES)
def test_ties_go_to_the_later_instant(form, number, expected, dtype):
    convert, instant, _ = FLOAT_FORMS[form]
    x = np.array([number], dtype=dtype)
    assert instant(x[0]) == expected
    assert convert(x).tolist() == [expected]


# ---- The double reading against the long double reading -------------------------------

def _both_readings(form, columns, utc=False, week_bits=0, near=None):
    """The kernel of `form` on `columns`, reading them as double and as long double (the
    reference): the same instants, refused flags and first reason, element by element."""
    from tolmerand import _core

    leaps = _core.LeapSeconds.builtin()
    got = [_core.instants_from_numbers(_core.FORMS[form], columns, utc, leaps, True, week_bits,
                                       near, extended) for extended in (False, True)]
    (fast, fast_bad, fast_report), (ref, ref_bad, ref_report) = got
    differ = np.flatnonzero((fast != ref) | (fast_bad != ref_bad))
    assert differ.size == 0, (form, [c[differ[:5]] for c in columns])
    assert fast_report == ref_report
    return ref_bad


def _same_reasons(form, columns, bad, utc=False, week_bits=0, near=None, most=300):
    """Refused elements one by one (each call stops at its first): the same reason."""
    from tolmerand import _core

    leaps = _core.LeapSeconds.builtin()
    for i in np.flatnonzero(bad)[::max(1, int(bad.sum()) // most)]:
        one = [c[i:i + 1] for c in columns]
        reports = [_core.instants_from_numbers(_core.FORMS[form], one, utc, leaps, False,
                                               week_bits, near, extended)[2]
                   for extended in (False, True)]
        assert reports[0] == reports[1] and reports[0][0] == 0, (form, [c[i] for c in columns])


def _near_ties(rng, nanos_per_unit, first, end, count):
    """The doubles at or next to numbers halfway between two nanoseconds (`nanos_per_unit`
    nanoseconds a unit) in [first, end): `count` whole units at random with the first and
    last 2^18 nanoseconds and `count` others past each; and the 3 doubles either side."""
    q = rng.integers(int(first), int(end), count + 2**19)
    u = int(nanos_per_unit)
    r = np.concatenate([np.arange(2**18), u - 1 - np.arange(2**18), rng.integers(0, u, count)])
    ties = q + (2 * r + 1) / (2 * nanos_per_unit)  # at most an ulp from the tie
    around = [ties]
    for d in (-np.inf, np.inf):
        x = ties
        for _ in range(3):
            x = np.nextafter(x, d)
            around.append(x)
    return np.concatenate(around)


def _dyadic(rng, end, count):
    """Numbers k / 2^n below `end` for n = 0..60 (the exact ties of the half nanosecond
    among them: odd multiples of 2^-10 s), `count` for each n."""
    parts = []
    for n in range(61):
        k = rng.integers(0, min(int(end * 2.0**n), 2**62), count, dtype=np.int64)
        parts.append(np.ldexp(k.astype(np.float64), -n))
    return np.concatenate(parts)


def _random_bits(rng, count):
    """Doubles of random bits: every sign and exponent, NaNs, infinities, subnormals."""
    return rng.integers(0, 2**64, count, dtype=np.uint64).view(np.float64)


BIG_INTEGERS = np.array([0, 1, -1, 2**53 - 1, 2**53, 2**53 + 1, 2**62 + 1, 2**63 - 1, -2**63,
                         10**15 - 1, 10**15, 10**15 + 1, -10**15, -10**15 - 1, 2**40, 2**40 - 1,
                         -2**40, 604799, 604800, 11478, 11479, 2005], dtype=np.int64)


def test_fast_reading_equals_extended():
    """Every number column not of long double is read as double: the instants, refusals
    and reasons are those of the long double reading, over every second of week with many
    fractions, the doubles at and beside every kind of tie of the half nanosecond, numbers
    k / 2^n, tens of millions of random doubles, random bits, and integers of 64 bits
    beyond what a double holds."""
    # float32 casts of NaN and of numbers beyond its range are meant
    with np.errstate(invalid="ignore", over="ignore"):
        _fast_reading_equals_extended(np.random.default_rng(30))


def _fast_reading_equals_extended(rng):
    second = np.arange(604800, dtype=np.float64)
    fractions = [0, 0.5, 0.25, 0.1, 0.001, 0.123456789, 0.9999999995, 0.9999999994999999,
                 0.9999999995000001, 5e-10, 4.999999999999999e-10, 1e-10, 0.999999999, 0.3,
                 0.7, 1e-6, 0.4999999995, 0.5000000005, 2**-10, 1 - 2**-10, 1 - 2**-30]
    seconds = np.concatenate([second + f for f in fractions] +
                             [_near_ties(rng, 1e9, 0, 604800, 2_000_000),
                              _dyadic(rng, 604800, 20_000),
                              rng.uniform(0, 604800, 20_000_000),
                              rng.uniform(-1, 604801, 1_000_000),
                              _random_bits(rng, 2_000_000)])
    weeks = rng.integers(-2, 11481, seconds.size)
    bad = _both_readings("gps_week", [weeks, seconds])
    _same_reasons("gps_week", [weeks, seconds], bad)
    for form in ("gal_week", "bds_week"):
        some = [weeks[::10], seconds[::10]]
        _same_reasons(form, some, _both_readings(form, some))
    few = slice(0, 3_000_000)
    bad = _both_readings("gps_week", [weeks[few] % 1024, seconds[few]], week_bits=10,
                         near=T0)
    _same_reasons("gps_week", [weeks[few] % 1024, seconds[few]], bad, week_bits=10, near=T0)
    # Weeks of every kind of number: doubles, big integers, float32.
    week_floats = np.concatenate([rng.uniform(-2, 11481, 1_000_000), np.arange(11481.0) + 0.5,
                                  _random_bits(rng, 1_000_000), BIG_INTEGERS.astype(np.float64)])
    for week in (week_floats, week_floats.astype(np.float32), BIG_INTEGERS,
                 BIG_INTEGERS.view(np.uint64)):
        s = seconds[:week.size]
        bad = _both_readings("gps_week", [week, s])
        _same_reasons("gps_week", [week, s], bad)
        bad = _both_readings("gps_week", [np.full(week.size, 2005), week[:s.size]])
        _same_reasons("gps_week", [np.full(week.size, 2005), week[:s.size]], bad)
    # The forms of one number: seconds, days.
    for form, utc, (lo, hi), nanos_per_unit, shift in (
            ("gps_seconds", False, (-2_493_417_600, 6_942_153_600), 1e9, 0),
            ("unix_seconds", True, (63_072_000, 7_258_118_400), 1e9, 0),
            ("mjd", False, (15385, 124593), 86400e9, 0),
            ("mjd", True, (41317, 124593), 86400e9, 0),
            ("jd", False, (15385, 124593), 86400e9, 2400000.5)):
        x = np.concatenate([_near_ties(rng, nanos_per_unit, lo, hi, 1_000_000) + shift,
                            _dyadic(rng, hi + shift, 5_000),
                            rng.uniform(lo - 1, hi + 1, 3_000_000) + shift,
                            _random_bits(rng, 1_000_000), BIG_INTEGERS.astype(np.float64)])
        for column in (x, x.astype(np.float32), BIG_INTEGERS, BIG_INTEGERS.view(np.uint64)):
            bad = _both_readings(form, [column], utc=utc)
            _same_reasons(form, [column], bad, utc=utc)
    # Calendar fields and days of year, on GPS time and UTC.
    n = 2_000_000
    fields = [rng.integers(1899, 2202, n), rng.integers(-1, 14, n), rng.integers(-1, 33, n),
              rng.integers(-1, 25, n), rng.integers(-1, 61, n),
              np.concatenate([rng.uniform(-1, 62, n - 2**18), np.arange(2**18) / 2**12])]
    fields[4][:5] = BIG_INTEGERS[:5]
    as_floats = [f.astype(np.float64) + (rng.random(n) < 0.01) * 0.5 for f in fields[:5]]
    for columns in (fields, as_floats + fields[5:]):
        for utc in (False, True):
            bad = _both_readings("calendar", columns, utc=utc)
            _same_reasons("calendar", columns, bad, utc=utc)
            doy = [columns[0], columns[2] * 11] + columns[3:]
            bad = _both_readings("day_of_year", doy, utc=utc)
            _same_reasons("day_of_year", doy, bad, utc=utc)


def test_texts_of_every_kind():
    texts = ["2018-06-15T13:45:30.5", "2018-166T13:45:30.500000000", "2018-06-15 13:45:30.5000000001"]
    for a in (texts, np.array(texts), np.array(texts, dtype="S"), np.array(texts, dtype=object)):
        assert tolmerand.from_iso(a).tolist() == [T0] * 3
    assert tolmerand.from_iso(["2018-06-15", "2018-06-15T13:45", "2018-166"]).tolist() == [
        T0 - 49530500000000, T0 - 30500000000, T0 - 49530500000000]
    assert tolmerand.from_iso(["2018-06-15T13:45:12.5Z"], utc=True).tolist() == [T0]
    # The layouts and zones of the command line's --date: a zone is UTC with or without utc=True.
    assert tolmerand.from_iso(["2018/06/15T13:45:30.5", "20180615T134530.5", "2018-06-15T13:45:12.5Z",
                               "2018-06-15T15:45:12.5+02:00", "20180615T054512.5-0800"]).tolist() == [
        T0] * 5


@pytest.mark.parametrize("unit", ["Y", "M", "W", "D", "h", "m", "s", "ms", "us", "ns", "10s"])
def test_datetime64_units(unit):
    v = np.array(["2018-06-15T13:45:30.5"], dtype="datetime64[ns]").astype(f"datetime64[{unit}]")
    expected = v.astype("datetime64[ns]").view(np.int64) - 315964800 * 10**9  # 1980-01-06
    assert tolmerand.from_datetime64(v, utc=False).tolist() == expected.tolist()


def test_datetime64_round_trips():
    t = random_instants(2000, "1972-01-01", "2199-12-31T23:59:40", seed=3) + 123
    for utc in (False, True):
        values, leap_second = tolmerand.to_datetime64(t, utc=utc)
        assert values.dtype == np.dtype("datetime64[ns]") and not leap_second.any()
        np.testing.assert_array_equal(tolmerand.from_datetime64(values, utc=utc), t)
    pd = pytest.importorskip("pandas")
    values, _ = tolmerand.to_datetime64(t, utc=True)
    aware = pd.Series(values).dt.tz_localize("UTC").dt.tz_convert("Asia/Tokyo")
    np.testing.assert_array_equal(tolmerand.from_datetime64(aware, utc=True), t)
    with pytest.raises(ValueError, match="name UTC: pass utc=True"):
        tolmerand.from_datetime64(aware, utc=False)


def test_round_trips_through_the_quantities():
    t = random_instants(5000, "1980-01-06", "2199-12-31T23:59:40", seed=11) + 789
    f = tolmerand.fields(t, precision=9)
    np.testing.assert_array_equal(tolmerand.from_gps(f["gps_week"], f["gps_second_of_week"]), t)
    has_gal = f["gal_week"] >= 0
    np.testing.assert_array_equal(
        tolmerand.from_gal(f["gal_week"][has_gal], f["gal_second_of_week"][has_gal]), t[has_gal])
    has_bds = f["bds_week"] >= 0
    np.testing.assert_array_equal(
        tolmerand.from_bds(f["bds_week"][has_bds], f["bds_second_of_week"][has_bds]), t[has_bds])
    np.testing.assert_array_equal(tolmerand.from_iso(f["gps_time"]), t)
    np.testing.assert_array_equal(tolmerand.from_iso(f["utc"], utc=True), t)
    d = np.abs(tolmerand.from_mjd(f["mjd"]) - t)
    assert d.max() <= 2000  # a double MJD: about 1 us


def test_shapes_broadcasting_and_strides():
    weeks = np.arange(2000, 2012).reshape(3, 4)
    t = tolmerand.from_gps(weeks, 0.5)  # a scalar second broadcast over a 3 x 4 array
    assert t.shape == (3, 4)
    np.testing.assert_array_equal(t, weeks * 604800 * 10**9 + 500000000)
    f = tolmerand.fields(t, ["gps_week", "utc"])
    assert f["gps_week"].shape == (3, 4) and f["utc"].shape == (3, 4)
    np.testing.assert_array_equal(f["gps_week"], weeks)
    # Non-contiguous views: every third element reversed, a column of a row-major array.
    big = np.arange(3000, dtype=np.int64)
    week = (big + 100)[::3][::-1]
    second = np.linspace(0, 604799, 2000).reshape(1000, 2)[:, 1]
    assert not week.flags.contiguous and not second.flags.contiguous
    np.testing.assert_array_equal(tolmerand.from_gps(week, second),
                                  tolmerand.from_gps(week.copy(), second.copy()))
    t = tolmerand.from_gps(week, second)
    view = t[::-2]
    np.testing.assert_array_equal(tolmerand.fields(view, "mjd")["mjd"],
                                  tolmerand.fields(view.copy(), "mjd")["mjd"])
    scalar = tolmerand.from_gps(2005, 481530.5)
    assert scalar.shape == () and tolmerand.fields(scalar, "gps_week")["gps_week"] == 2005
    with pytest.raises(ValueError, match="do not broadcast"):
        tolmerand.from_gps([1, 2], [1, 2, 3])


def test_empty_arrays():
    assert tolmerand.from_gps([], []).shape == (0,)
    assert tolmerand.from_gps([], []).dtype == np.int64
    assert tolmerand.from_iso([]).shape == (0,)
    assert tolmerand.from_datetime64(np.array([], "datetime64[ns]"), utc=True).shape == (0,)
    t = tolmerand.from_gps(np.zeros((0, 3)), np.zeros((0, 3)))
    f = tolmerand.fields(t)
    assert list(f) == list(tolmerand.FIELDS)
    assert all(v.shape == (0, 3) for v in f.values())
    assert f["utc"].dtype.kind == "U" and f["mjd"].dtype == np.float64
    assert f["gps_week"].dtype == np.int64 and f["utc_provisional"].dtype == np.bool_
    values, leap_second = tolmerand.to_datetime64(t, utc=True)
    assert values.shape == (0, 3) and leap_second.shape == (0, 3)
    pd = pytest.importorskip("pandas")
    frame = tolmerand.to_dataframe(np.zeros(0, np.int64))
    assert frame.shape == (0, 43)


def test_precision_of_the_calendar_texts():
    t = np.array([T0 + 123456789, T0, T0 + 999999999])
    texts = {p: tolmerand.fields(t, "gps_time", precision=p)["gps_time"].tolist()
             for p in (None, 0, 3, 9)}
    assert texts[None] == ["2018-06-15T13:45:30.623456789", "2018-06-15T13:45:30.500",
                           "2018-06-15T13:45:31.499999999"]
    assert texts[0] == ["2018-06-15T13:45:30", "2018-06-15T13:45:30", "2018-06-15T13:45:31"]
    assert texts[3] == ["2018-06-15T13:45:30.623", "2018-06-15T13:45:30.500",
                        "2018-06-15T13:45:31.499"]  # cut, never rounded up
    assert texts[9][1] == "2018-06-15T13:45:30.500000000"
    # The default's column is as wide as its longest text; a fixed precision's, as that.
    widths = {(p, k): tolmerand.fields(t[k:k + 1], "utc", precision=p)["utc"].dtype.str
              for p in (None, 0, 9) for k in (1, 0)}  # t[1] whole milliseconds, t[0] not
    assert widths == {(None, 1): "<U23", (None, 0): "<U29", (0, 1): "<U19", (0, 0): "<U19",
                      (9, 1): "<U29", (9, 0): "<U29"}
    for bad in (-1, 10, 2.5, "3"):
        with pytest.raises(ValueError, match="precision"):
            tolmerand.fields(t, "utc", precision=bad)


def test_quantities_that_do_not_exist_and_to_dataframe():
    pd = pytest.importorskip("pandas")
    t = tolmerand.from_iso(["1975-06-01T12:00", "2003-01-01", "2018-06-15T13:45:30.5"])
    f = tolmerand.fields(t, ["gps_week", "gal_week", "bds_week", "utc", "bds_second_of_week",
                             "igs_wwwwd", "gps_minus_utc"])
    assert f["gps_week"].tolist() == [-1, 1199, 2005]
    assert f["gal_week"].tolist() == [-1, 175, 981]
    assert f["bds_week"].tolist() == [-1, -1, 649]
    assert np.isnan(f["bds_second_of_week"][:2]).all()
    assert f["igs_wwwwd"].tolist() == ["", "11993", "20055"]
    assert f["gps_minus_utc"].tolist() == [-5, 13, 18]  # before 1980, GPS - UTC is negative
    frame = tolmerand.to_dataframe(t, index=pd.Index(["a", "b", "c"]))
    assert list(frame.columns) == list(tolmerand.FIELDS) and list(frame.index) == ["a", "b", "c"]
    assert str(frame["gps_week"].dtype) == "Int64" and frame["gps_week"].isna().tolist() == [
        True, False, False]
    assert str(frame["utc_provisional"].dtype) == "boolean"
    assert frame["igs_wwwwd"].tolist() == [None, "11993", "20055"]
    assert frame["bds_week"].tolist()[2] == 649


def test_threads_give_the_same_results():
    """Parts on several threads: the same columns, the same first refused element."""
    n = 5 * 32768 + 17
    week = np.random.default_rng(2).integers(0, 2600, n)
    second = np.random.default_rng(3).random(n) * 604800
    week[[40000, 150000]] = -1  # refused, in the second and the fifth part
    previous = tolmerand.get_threads()
    try:
        results = []
        for threads in (1, 3, 8):
            assert tolmerand.set_threads(threads) == threads == tolmerand.get_threads()
            with pytest.raises(ValueError, match=r"^element 40000: GPS week outside"):
                tolmerand.from_gps(week, second)
            t = tolmerand.from_gps(week, second, errors="mask")
            results.append((t, tolmerand.fields(t, errors="mask"),
                            tolmerand.to_datetime64(t, utc=True)))
        for t, f, d in results[1:]:
            np.testing.assert_array_equal(t.mask, results[0][0].mask)
            np.testing.assert_array_equal(t.data, results[0][0].data)
            for name in tolmerand.FIELDS:
                np.testing.assert_array_equal(f[name].mask, results[0][1][name].mask)
                np.testing.assert_array_equal(f[name].data, results[0][1][name].data)
            np.testing.assert_array_equal(d.values, results[0][2].values)
    finally:
        tolmerand.set_threads(previous)
    for bad in (0, -1, 1.5, True):
        with pytest.raises(ValueError, match="set_threads"):
            tolmerand.set_threads(bad)


# A process whose system lets `allowed` more threads start (argv[1]) and then
# refuses every one (tests/python/refuse_threads.cpp, preloaded), asking for 8
# threads: every kernel over 5 parts, its results printed as text.
REFUSED_THREADS_RUN = r"""
import ctypes, hashlib, os, sys
import numpy as np
import tolmerand
n = 5 * 32768 + 17  # five parts of at least MIN_PART
week = np.random.default_rng(2).integers(0, 2600, n)
second = np.random.default_rng(3).random(n) * 604800
week[[40000, 150000]] = -1
texts = np.array(["2018-06-15T13:45:30.5", "2016-12-31T23:59:60.25", "1999-02-30"] * (n // 3))
tolmerand.set_threads(int(sys.argv[2]))
ctypes.CDLL(os.environ["TOLMERAND_REFUSE_THREADS"]).tolmerand_refuse_threads(int(sys.argv[1]))
t = tolmerand.from_gps(week, second, errors="mask")
f = tolmerand.fields(t, ["gps_seconds", "utc"], errors="mask")
iso = tolmerand.from_iso(texts, utc=True, errors="mask")
d = tolmerand.to_datetime64(t, utc=True)
try:
    tolmerand.from_gps(week, second)
except ValueError as e:
    print(e)
for a in (t.data, t.mask, f["gps_seconds"].data, f["utc"].data, f["utc"].mask, iso.data, iso.mask,
          d.values.view(np.int64), d.leap_second):
    print(hashlib.sha1(a.tobytes()).hexdigest())
"""


@pytest.mark.skipif(not os.environ.get("TOLMERAND_REFUSE_THREADS"),
                    reason="TOLMERAND_REFUSE_THREADS is not set: run through ctest (python.*)")
@pytest.mark.parametrize("allowed", [0, 1, 3])
def test_threads_the_system_refuses(allowed):
    """Threads the system will not start: the parts run on the threads that did start and on
    the calling one, with the results of one thread; the interpreter is never ended."""
    env = dict(os.environ, LD_PRELOAD=os.environ["TOLMERAND_REFUSE_THREADS"])
    run = [sys.executable, "-c", REFUSED_THREADS_RUN]
    refused = subprocess.run(run + [str(allowed), "8"], env=env, capture_output=True, text=True)
    assert refused.returncode == 0, refused.stderr
    assert refused.stderr == ""
    one = subprocess.run(run + ["-1", "1"], env=env, capture_output=True, text=True)
    assert one.returncode == 0, one.stderr
    assert refused.stdout.startswith("element 40000: GPS week outside 0..11478 ")
    assert refused.stdout == one.stdout


# A process that converts 20 million instants to UTC texts, or reads 20
# million date texts (argv[1]: the call) and prints how long the call took, or
# what it raised and after how long; SIGINT (Ctrl-C) comes from the test.
INTERRUPTED_RUN = r"""
import sys, time
import numpy as np
import tolmerand
t = np.arange(20_000_000, dtype=np.int64) * 997_000_013 + 1_000_000_000 * 10**9
texts = np.full(20_000_000, "2018-06-15T13:45:30.123456789+01:00")
call = {"fields": lambda: tolmerand.fields(t, ["utc"]),
        "to_dataframe": lambda: tolmerand.to_dataframe(t, ["utc", "gps_time", "mjd"],
                                                       datetime64=True),
        "from_iso": lambda: tolmerand.from_iso(texts, utc=True)}[sys.argv[1]]
print("ready", flush=True)
start = time.perf_counter()
try:
    call()
    print("finished", time.perf_counter() - start, flush=True)
except KeyboardInterrupt:
    print("KeyboardInterrupt", time.perf_counter() - start, flush=True)
"""


@pytest.mark.parametrize("call", ["fields", "to_dataframe", "from_iso"])
def test_ctrl_c_stops_a_long_call(call):
    """SIGINT half a second into a long call raises KeyboardInterrupt before the call would
    have ended (the same call, uninterrupted, in the same test), the threads stopped."""
    import signal
    import time

    run = [sys.executable, "-c", INTERRUPTED_RUN, call]
    env = dict(os.environ, TOLMERAND_THREADS="2")
    whole = subprocess.run(run, env=env, capture_output=True, text=True, check=True)
    assert whole.stdout.splitlines()[-1].startswith("finished"), whole.stdout
    uninterrupted = float(whole.stdout.split()[-1])
    p = subprocess.Popen(run, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    assert p.stdout.readline() == "ready\n"
    time.sleep(0.5)
    p.send_signal(signal.SIGINT)
    out, err = p.communicate(timeout=60)
    assert p.returncode == 0, err
    assert err == ""
    word, seconds = out.split()
    assert word == "KeyboardInterrupt", out
    # Raised before the call would have ended, and within a generous bound of the signal
    # (a shared machine may be slow to run the process).
    assert float(seconds) < min(uninterrupted, 0.5 + 3.0), (seconds, uninterrupted)


def test_dataframe_texts_over_chunks_and_threads():
    """The text columns of to_dataframe, made chunk by chunk while the threads go on: the
    texts of fields(), None where the quantity does not exist or the instant is masked, on
    one thread or several; a refused instant raises as fields() does."""
    n = 5 * 32768 + 17
    t = np.random.default_rng(5).integers(tolmerand.FIRST_INSTANT, tolmerand.END_INSTANT, n)
    masked = np.ma.MaskedArray(t, mask=np.arange(n) % 7 == 3)
    names = ["utc", "weekday", "igs_wwwwd", "gps_week"]
    f = tolmerand.fields(masked, names, errors="mask")
    previous = tolmerand.get_threads()
    try:
        for threads in (1, 3):
            tolmerand.set_threads(threads)
            frame = tolmerand.to_dataframe(masked, names, errors="mask")
            for name in ("utc", "weekday", "igs_wwwwd"):
                expected = [None if m else v for v, m in zip(f[name].data.tolist(),
                                                              np.ma.getmaskarray(f[name]))]
                assert frame[name].tolist() == expected, (threads, name)
            assert frame["gps_week"].isna().tolist() == np.ma.getmaskarray(f["gps_week"]).tolist()
            bad = t.copy()
            bad[100000] = tolmerand.END_INSTANT
            with pytest.raises(ValueError, match=r"^element 100000: the instant lies outside"):
                tolmerand.to_dataframe(bad, names)
    finally:
        tolmerand.set_threads(previous)
