"""Refused elements: the ValueError naming the first one, errors="mask", the
range ends, and the TypeErrors of inputs that are no numbers, texts or times."""
import numpy as np
import pytest

import tolmerand

T0 = 1213105530500000000  # GPS week 2005, second 481530.5

# (call, the message of the ValueError)
REFUSED = [
    (lambda: tolmerand.from_gps([2005, -3], [0, 0.0]),
     "element 1: GPS week outside 0..11478 (week=-3, second=0.0)"),
    (lambda: tolmerand.from_gps([2005.5], [0]),
     "element 0: GPS week not a whole number (week=2005.5, second=0)"),
    (lambda: tolmerand.from_gps(2005, [1.0, np.nan]),
     "element 1: second of week not a number (week=2005, second=nan)"),
    (lambda: tolmerand.from_gps(2005, [604800]),
     "element 0: second of week outside [0, 604800) (week=2005, second=604800)"),
    (lambda: tolmerand.from_gps(2005, [604799.9999999999]),  # rounds to 604800 s
     "element 0: second of week outside [0, 604800) (week=2005, second=604799.9999999999)"),
    (lambda: tolmerand.from_gps(2005, [-np.inf]),
     "element 0: second of week outside [0, 604800) (week=2005, second=-inf)"),
    (lambda: tolmerand.from_gal([10455], [0]),
     "element 0: Galileo week outside 0..10454 (week=10455, second=0)"),
    (lambda: tolmerand.from_bds([10123], [0]),
     "element 0: BeiDou week outside 0..10122 (week=10123, second=0)"),
    (lambda: tolmerand.from_gps([11478], [259200]),  # 2200-01-01 00:00 GPS
     "element 0: the instant lies outside 1901-01-01 .. 2199-12-31 (GPS time) "
     "(week=11478, second=259200)"),
    (lambda: tolmerand.from_gps_seconds([6942153600]),
     "element 0: GPS seconds outside [-2493417600, 6942153600), 1901-01-01 .. 2199-12-31 "
     "(GPS time) (seconds=6942153600)"),
    (lambda: tolmerand.from_unix([63071999.5]),
     "element 0: Unix time outside [63072000, 7258118400), 1972-01-01 (where UTC with leap "
     "seconds begins) .. 2199-12-31 (seconds=63071999.5)"),
    (lambda: tolmerand.from_mjd([15384.99]),
     "element 0: MJD outside [15385, 124593), 1901-01-01 .. 2199-12-31 (mjd=15384.99)"),
    (lambda: tolmerand.from_jd([2524593.5]),
     "element 0: JD outside [2415385.5, 2524593.5), 1901-01-01 .. 2199-12-31 (jd=2524593.5)"),
    (lambda: tolmerand.from_mjd([41316.5], utc=True),
     "element 0: UTC 1971-12-31T12:00:00 before 1972-01-01, where UTC with leap seconds begins "
     "(mjd=41316.5)"),
    (lambda: tolmerand.from_calendar(2018, 2, [28, 29]),
     "element 1: day outside 01..28 of 2018-02 (year=2018, month=2, day=29, hour=0, minute=0, "
     "second=0)"),
    (lambda: tolmerand.from_calendar(2018, 13, 1),
     "element 0: month outside 01..12 (year=2018, month=13, day=1, hour=0, minute=0, second=0)"),
    (lambda: tolmerand.from_calendar(1900, 12, 31),
     "element 0: year outside 1901..2199 (year=1900, month=12, day=31, hour=0, minute=0, "
     "second=0)"),
    (lambda: tolmerand.from_calendar(2018, 6, 15, 24),
     "element 0: hour outside 00..23 (year=2018, month=6, day=15, hour=24, minute=0, second=0)"),
    (lambda: tolmerand.from_calendar(2018, 6, 15, 23, 59, 60),
     "element 0: second outside [0, 60) (year=2018, month=6, day=15, hour=23, minute=59, "
     "second=60)"),
    (lambda: tolmerand.from_calendar(2018, 6, 15, 23, 59, 60, utc=True),
     "element 0: second 60 outside 00..59: no leap second ends 2018-06-15 (year=2018, month=6, "
     "day=15, hour=23, minute=59, second=60)"),
    (lambda: tolmerand.from_calendar(2016, 12, 31, 23, 59, 61, utc=True),
     "element 0: second outside [0, 61) (60 in an inserted leap second only) (year=2016, "
     "month=12, day=31, hour=23, minute=59, second=61)"),
    (lambda: tolmerand.from_doy(2017, 366),
     "element 0: day of year outside 001..365 of 2017 (year=2017, day_of_year=366, hour=0, "
     "minute=0, second=0)"),
    (lambda: tolmerand.from_iso(["2018-06-15", "2018-06-31"]),
     "element 1: day 31 outside 01..30 of 2018-06 (text='2018-06-31')"),
    # A slashed date and a zone are read (test_inputs.py); a slashed date
    # with one slash, and a malformed zone are not.
    (lambda: tolmerand.from_iso(["2018/06-15"]),
     "element 0: not a date YYYY-MM-DD[THH:MM[:SS[.fff]]] (text='2018/06-15')"),
    (lambda: tolmerand.from_iso(["2018-06-15T13:45:30.5+5:30"]),
     "element 0: zone '+5:30' not Z, +HH:MM or +HHMM (text='2018-06-15T13:45:30.5+5:30')"),
    (lambda: tolmerand.from_iso(["2018-06-15T13:45:3\u00e9"]),
     "element 0: a character outside ASCII (text='2018-06-15T13:45:3\u00e9')"),
    # A NUL within the text (numpy keeps it; only trailing NULs are padding).
    (lambda: tolmerand.from_iso(["2018-06-15\x0012:00"]),
     "element 0: a NUL character within the text (text='2018-06-15\\x0012:00')"),
    (lambda: tolmerand.from_iso(np.array(["2018-06-15T12:00", "2018-06-15\x00T12:00"], "S")),
     "element 1: a NUL character within the text (text=b'2018-06-15\\x00T12:00')"),
    (lambda: tolmerand.from_iso(["\x002018-06-15"]),
     "element 0: a NUL character within the text (text='\\x002018-06-15')"),
    (lambda: tolmerand.from_iso(["2199-12-31T23:59:59"], utc=True),
     "element 0: UTC 2199-12-31T23:59:59.000 falls outside 1901-01-01T00:00:00.000000000 .. "
     "2199-12-31T23:59:59.999999999 GPS (text='2199-12-31T23:59:59')"),
    (lambda: tolmerand.from_iso([["2018-01-01", "2018-01-01"], ["2018-01-01", "x"]]),
     "element (1, 1): not a date YYYY-MM-DD[THH:MM[:SS[.fff]]] (text='x')"),
    (lambda: tolmerand.from_datetime64(np.array(["2018-01-01", "NaT"], "datetime64[ns]"), utc=True),
     "element 1: NaT (not a time) (value=NaT)"),
    (lambda: tolmerand.from_datetime64(np.array(["1971-12-31T23:59:59"], "datetime64[s]"),
                                       utc=True),
     "element 0: UTC 1971-12-31T23:59:59 before 1972-01-01, where UTC with leap seconds begins "
     "(value=1971-12-31T23:59:59)"),
    (lambda: tolmerand.from_datetime64(np.array(["2200-01-01"], "datetime64[D]"), utc=False),
     "element 0: GPS time outside 1901-01-01 .. 2199-12-31 (GPS time) (value=2200-01-01)"),
    (lambda: tolmerand.fields(np.array([T0, tolmerand.END_INSTANT]), "utc"),
     "element 1: the instant lies outside 1901-01-01 .. 2199-12-31 (GPS time): not made by "
     "tolmerand, or changed since (t=6942153600000000000)"),
    (lambda: tolmerand.to_datetime64(np.array([tolmerand.FIRST_INSTANT - 1]), utc=False),
     "element 0: the instant lies outside 1901-01-01 .. 2199-12-31 (GPS time): not made by "
     "tolmerand, or changed since (t=-2493417600000000001)"),
]


@pytest.mark.parametrize("call, message", REFUSED, ids=range(len(REFUSED)))
def test_first_refused_element(call, message):
    with pytest.raises(ValueError) as e:
        call()
    assert str(e.value) == message


def test_range_ends():
    first, end = tolmerand.FIRST_INSTANT, tolmerand.END_INSTANT
    f = tolmerand.fields(np.array([first, end - 1]), ["gps_time", "gps_week", "utc", "mjd"],
                         errors="mask", precision=9)
    assert f["gps_time"].tolist() == ["1901-01-01T00:00:00.000000000",
                                      "2199-12-31T23:59:59.999999999"]
    assert f["gps_week"].mask.tolist() == [True, False] and f["gps_week"][1] == 11478
    assert f["utc"].tolist() == [None, "2199-12-31T23:59:41.999999999"]
    assert tolmerand.from_calendar([1901, 2199], [1, 12], [1, 31], [0, 23], [0, 59],
                                   [0, 59.999999999]).tolist() == [first, end - 1]
    assert tolmerand.from_gps(11478, 259199.999999999).tolist() == end - 1
    assert tolmerand.from_mjd([15385, 124592.5]).tolist() == [first, end - 43200 * 10**9]
    assert tolmerand.from_gps_seconds(np.array([-2493417600, 6942153599])).tolist() == [
        first, end - 10**9]


def test_masks():
    t = tolmerand.from_gps([2005, -1, 2005, 2005], [0, 0, np.nan, 481530.5], errors="mask")
    assert isinstance(t, np.ma.MaskedArray)
    assert t.mask.tolist() == [False, True, True, False]
    assert t.data.tolist()[1:3] == [tolmerand.NO_INSTANT] * 2
    assert t.filled().tolist()[1] == tolmerand.NO_INSTANT
    f = tolmerand.fields(t, ["gps_week", "utc", "mjd", "utc_provisional"], errors="mask")
    assert f["gps_week"].tolist() == [2005, None, None, 2005]
    assert f["gps_week"].data.tolist() == [2005, -1, -1, 2005]  # -1 under the mask
    assert np.isnan(f["mjd"].data[1]) and f["utc"].data[1] == ""
    # Without errors="mask", a masked instant is missing and the rest plain arrays.
    g = tolmerand.fields(t, ["gps_week", "utc"])
    assert type(g["gps_week"]) is np.ndarray and g["gps_week"].tolist() == [2005, -1, -1, 2005]
    # The NO_INSTANT pattern alone (a filled array) reads as missing too.
    assert tolmerand.fields(t.filled(), "gps_week")["gps_week"].tolist() == [2005, -1, -1, 2005]
    values, leap_second = tolmerand.to_datetime64(t, utc=True, errors="mask")
    assert values.mask.tolist() == [False, True, True, False]
    # errors="mask" on instants outside the range: missing, not refused.
    out = tolmerand.fields(np.array([T0, tolmerand.END_INSTANT]), "gps_week", errors="mask")
    assert out["gps_week"].tolist() == [2005, None]
    # Every constructor marks; a valid element is never masked.
    texts = tolmerand.from_iso(["2018-06-15", "bad", "2016-12-31T23:59:60", "2018-06-15\x0012:00",
                                "2018-06-15\x00"], utc=True, errors="mask")
    assert texts.mask.tolist() == [False, True, False, True, False]  # a trailing NUL is padding
    stamps = tolmerand.from_datetime64(np.array(["NaT", "2018-01-01"], "datetime64[s]"),
                                       utc=False, errors="mask")
    assert stamps.mask.tolist() == [True, False]


def test_type_errors():
    with pytest.raises(TypeError, match="week: dtype <U1 is not an integer or floating type"):
        tolmerand.from_gps(["a"], [0])
    with pytest.raises(TypeError, match="second: dtype complex128"):
        tolmerand.from_gps([2005], [1j])
    assert tolmerand.from_gps([2005], [True]).tolist() == [T0 - 481529500000000]  # bool: 0 and 1
    with pytest.raises(TypeError, match="texts: dtype int64 is not a text type"):
        tolmerand.from_iso([20180615])
    with pytest.raises(TypeError, match="not datetime64"):
        tolmerand.from_datetime64([1.5], utc=True)
    with pytest.raises(TypeError, match="finer than nanoseconds"):
        tolmerand.from_datetime64(np.array([1], "datetime64[ps]"), utc=True)
    with pytest.raises(TypeError, match="t: dtype float64 is not int64"):
        tolmerand.fields(np.array([1.5]), "utc")
    with pytest.raises(TypeError, match="leap: a tolmerand.LeapSeconds or None, not str"):
        tolmerand.fields(np.array([T0]), "utc", leap="builtin")
    with pytest.raises(ValueError, match="errors: 'raise' or 'mask', not 'coerce'"):
        tolmerand.from_gps([2005], [0], errors="coerce")
    with pytest.raises(ValueError, match="no field named 'doy'"):
        tolmerand.fields(np.array([T0]), ["utc", "doy"])
    with pytest.raises(TypeError):
        tolmerand.from_datetime64(np.array(["2018-01-01"], "datetime64[ns]"))  # utc= is needed
