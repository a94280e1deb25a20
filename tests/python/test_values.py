"""The quantities against independent computations: astropy.time (Debian's
python3-astropy, with ERFA's leap seconds), the ICDs' definitions of the week
numberings on astropy's GPS seconds, Python's own calendar (datetime), and the
command line's JSON for the same epochs."""
import datetime

import numpy as np
import pytest

import tolmerand
from conftest import random_instants

DAYS = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"]


def gps_seconds(t):
    """astropy's 'gps' format values (whole seconds, fraction) of instants."""
    return t // 10**9, (t % 10**9) / 1e9


def test_every_field_against_astropy_and_the_icds(astropy_time):
    from astropy.time import TimeDelta
    import erfa

    Time = astropy_time
    t = random_instants(400, "1980-01-06", "2150-01-01", seed=23)
    f = tolmerand.fields(t, precision=6)
    gps = Time(*gps_seconds(t), format="gps")
    utc = gps.utc
    utc.precision = 6
    tai = gps.tai
    tai.precision = 6
    # GPS time read as a calendar: TAI - 19 s, written on the TAI scale.
    cal = tai - TimeDelta(19, format="sec")
    cal.precision = 6
    np.testing.assert_array_equal(f["gps_time"], cal.isot)
    np.testing.assert_array_equal(f["utc"], utc.isot)
    np.testing.assert_array_equal(f["tai"], tai.isot)
    np.testing.assert_allclose(f["mjd"], cal.mjd, rtol=0, atol=2e-11)
    np.testing.assert_allclose(f["jd"], cal.jd, rtol=0, atol=1e-9)
    np.testing.assert_allclose(f["decimal_year"], cal.decimalyear, rtol=0, atol=1e-11)
    np.testing.assert_allclose(f["unix"], utc.unix, rtol=0, atol=1e-6)
    ymdhms = cal.ymdhms
    np.testing.assert_allclose(
        f["second_of_day"], ymdhms["hour"] * 3600 + ymdhms["minute"] * 60 + ymdhms["second"],
        rtol=0, atol=1e-6)
    dates = [d.date() for d in cal.to_datetime()]
    np.testing.assert_array_equal(f["day_of_year"], [d.timetuple().tm_yday for d in dates])
    np.testing.assert_array_equal(f["weekday"], [DAYS[d.weekday()] for d in dates])
    # RINEX 2 day and hour letter, RINEX 3 long-name start (the IGS/RINEX naming conventions).
    np.testing.assert_array_equal(
        f["rinex2_day"], [d.strftime("%j") + "abcdefghijklmnopqrstuvwx"[d.hour]
                          for d in cal.to_datetime()])
    np.testing.assert_array_equal(f["rinex_long_start"],
                                  [d.strftime("%Y%j%H%M") for d in cal.to_datetime()])
    # The files holding each instant: daily from 00:00, hourly, 15-minute
    # (RINEX 3.04 section 4); RINEX 2 daily session 0, hourly a..x (RINEX 2.11).
    np.testing.assert_array_equal(f["rinex_day_start"],
                                  [d.strftime("%Y%j0000") for d in cal.to_datetime()])
    np.testing.assert_array_equal(f["rinex_hour_start"],
                                  [d.strftime("%Y%j%H00") for d in cal.to_datetime()])
    np.testing.assert_array_equal(f["rinex_quarter_start"],
                                  [d.strftime("%Y%j%H") + f"{d.minute // 15 * 15:02d}"
                                   for d in cal.to_datetime()])
    np.testing.assert_array_equal(f["rinex2_daily"],
                                  [d.strftime("%j0.%y") for d in cal.to_datetime()])
    np.testing.assert_array_equal(
        f["rinex2_hourly"], [d.strftime("%j") + "abcdefghijklmnopqrstuvwx"[d.hour] + d.strftime(".%y")
                             for d in cal.to_datetime()])

    # GPS week: seconds since 1980-01-06 00:00:00 GPS over 604800 (IS-GPS-200),
    # on astropy's GPS seconds; the 10-bit week and its rollovers.
    week, sow = np.divmod(gps.gps, 604800)
    np.testing.assert_array_equal(f["gps_week"], week.astype(np.int64))
    np.testing.assert_allclose(f["gps_second_of_week"], sow, rtol=0, atol=1e-6)
    np.testing.assert_array_equal(f["gps_day_of_week"], (sow // 86400).astype(np.int64))
    np.testing.assert_array_equal(f["gps_week_10bit"], week.astype(np.int64) % 1024)
    np.testing.assert_array_equal(f["gps_rollovers"], week.astype(np.int64) // 1024)
    np.testing.assert_array_equal(f["igs_wwwwd"],
                                  [f"{w:04d}{int(s // 86400)}" for w, s in zip(week.astype(int), sow)])
    # Galileo: GST week 0 is GPS week 1024, GST = GPS time (Galileo OS SIS ICD).
    has_gal = week >= 1024
    np.testing.assert_array_equal(f["gal_week"], np.where(has_gal, week - 1024, -1))
    np.testing.assert_allclose(f["gal_second_of_week"], np.where(has_gal, sow, np.nan), atol=1e-6)
    # BeiDou: BDT week 0 begins 2006-01-01 00:00:00 UTC (BDS ICD).
    bdt_week, bdt_sow = np.divmod(gps.gps - Time("2006-01-01T00:00:00", scale="utc").gps, 604800)
    has_bds = bdt_week >= 0
    np.testing.assert_array_equal(f["bds_week"], np.where(has_bds, bdt_week, -1))
    np.testing.assert_allclose(f["bds_second_of_week"], np.where(has_bds, bdt_sow, np.nan),
                               atol=1e-6)
    # GPS - UTC: ERFA's TAI - UTC on the UTC date, less 19 s.
    u = utc.ymdhms
    np.testing.assert_array_equal(f["gps_minus_utc"],
                                  erfa.dat(u["year"], u["month"], u["day"], 0.0).astype(int) - 19)
    expiry = tolmerand.LeapSeconds.default().expiry  # the data in use: leap=None
    np.testing.assert_array_equal(f["utc_provisional"],
                                  [d.date() >= expiry for d in utc.to_datetime()])
    # GLONASS time: UTC + 3 h; N4 counts four-year intervals from 1996, NT the
    # days of the interval from 1 (GLONASS ICD).
    glonass = [datetime.datetime.fromisoformat(s) + datetime.timedelta(hours=3) for s in utc.isot]
    np.testing.assert_array_equal(f["glonass_time"],
                                  [g.isoformat(timespec="microseconds") for g in glonass])
    # N4 and NT count four-year intervals from 1996 (GLONASS ICD): none before (-1).
    n4 = [(g.year - 1996) // 4 + 1 if g.year >= 1996 else -1 for g in glonass]
    nt = [(g.date() - datetime.date(1996 + 4 * (n - 1), 1, 1)).days + 1 if n > 0 else -1
          for g, n in zip(glonass, n4)]
    assert min(n4) == -1 and max(n4) > 1
    np.testing.assert_array_equal(f["glonass_n4"], n4)
    np.testing.assert_array_equal(f["glonass_nt"], nt)


def assert_near(a, b, nanos):
    """Instants within `nanos` of each other, compared in integers."""
    d = np.abs(a - b)
    assert (d <= nanos).all(), f"differences up to {d.max()} ns"


def test_constructors_against_astropy(astropy_time):
    """Each input form, written by astropy, reads back as the same instant."""
    from astropy.time import TimeDelta

    Time = astropy_time
    t = random_instants(300, "1972-01-01", "2150-01-01", seed=5)
    gps = Time(*gps_seconds(t), format="gps")
    utc = gps.utc
    utc.precision = 9
    cal = gps.tai - TimeDelta(19, format="sec")  # the GPS-time calendar
    cal.precision = 9
    np.testing.assert_array_equal(tolmerand.from_iso(utc.isot, utc=True), t)
    np.testing.assert_array_equal(tolmerand.from_iso(cal.isot), t)
    # astropy's "YYYY:DDD:HH:MM:SS" as ISO 8601's ordinal date YYYY-DDDTHH:MM:SS.
    np.testing.assert_array_equal(
        tolmerand.from_iso([y[:4] + "-" + y[5:8] + "T" + y[9:] for y in cal.yday]), t)
    fields = utc.ymdhms
    np.testing.assert_array_equal(
        tolmerand.from_calendar(fields["year"], fields["month"], fields["day"], fields["hour"],
                                fields["minute"], np.round(fields["second"], 6), utc=True), t)
    fields = cal.ymdhms
    np.testing.assert_array_equal(
        tolmerand.from_calendar(fields["year"], fields["month"], fields["day"], fields["hour"],
                                fields["minute"], np.round(fields["second"], 6)), t)
    # Doubles: within their resolution (a GPS or Unix second 0.24 us, an MJD
    # 0.6 us, a JD 40 us); the JD in long double (astropy's two parts summed)
    # within 0.1 us.
    assert_near(tolmerand.from_gps_seconds(gps.gps), t, 500)
    not_leap = utc.ymdhms["second"] < 60
    assert_near(tolmerand.from_unix(utc.unix[not_leap]), t[not_leap], 500)
    assert_near(tolmerand.from_mjd(cal.mjd), t, 2000)
    assert_near(tolmerand.from_jd(cal.jd), t, 50000)
    assert_near(tolmerand.from_jd(np.longdouble(cal.jd1) + np.longdouble(cal.jd2)), t, 100)


def same_calendar(a, b):
    """Two calendar texts name the same time (whatever the decimals written)."""
    def nanos(s):
        whole, _, fraction = s.partition(".")
        return whole, int((fraction + "000000000")[:9])
    return nanos(a) == nanos(b)


# Decimals of the command line's numbers: a value agrees within half its last digit.
NUMBER_DECIMALS = {"second_of_day": 3, "decimal_year": 10, "mjd": 9, "jd": 9,
                   "utc_mjd": 9, "utc_jd": 9, "utc_second_of_day": 3, "gps_seconds": 3, "gps_second_of_week": 3, "gal_second_of_week": 3,
                   "bds_second_of_week": 3, "irn_second_of_week": 3, "unix": 3}
CALENDAR_FIELDS = {"gps_time", "utc", "tai", "tt", "glonass_time"}


def check_against_json(records, t):
    """Every field of `t` against the command line's JSON records of the same epochs."""
    f = tolmerand.fields(t, errors="mask", precision=3)
    assert len(records) == len(t)
    for i, record in enumerate(records):
        assert list(record) == list(tolmerand.FIELDS)
        for name, value in record.items():
            ours = f[name][i]
            where = f"element {i} ({record['gps_time']}), {name}"
            if value is None:
                assert ours is np.ma.masked, where
            elif name in CALENDAR_FIELDS:
                assert same_calendar(str(ours), value), f"{where}: {ours} != {value}"
            elif name in NUMBER_DECIMALS:
                tolerance = 0.5 * 10.0 ** -NUMBER_DECIMALS[name] + 1e-9 * abs(value) * 1e-6
                assert abs(float(ours) - value) <= tolerance, f"{where}: {ours} != {value}"
            else:
                assert ours == value and type(ours.item()) is type(value), f"{where}: {ours!r} != {value!r}"


EDGES = ["1901-01-01T00:00:00.000", "1971-12-31T23:59:59.999", "1972-01-01T00:00:09.999",
         "1972-01-01T00:00:10.000", "1980-01-05T23:59:59.999", "1980-01-06T00:00:00.000",
         "1995-12-31T21:00:09.999", "1995-12-31T21:00:10.000",  # 1996-01-01 00:00 Moscow time
         "1995-12-31T23:59:59.999", "1996-01-01T00:00:00.000", "1999-08-21T23:59:59.999",
         "1999-08-22T00:00:00.000", "2006-01-01T00:00:13.999", "2006-01-01T00:00:14.000",
         "2017-01-01T00:00:17.500", "2019-04-07T00:00:00.000", "2026-06-28T00:00:18.000",
         "2100-02-28T23:59:59.999", "2199-12-31T23:59:59.999"]


def test_every_field_against_the_command_line(cli):
    t = np.concatenate([tolmerand.from_iso(EDGES),
                        random_instants(300, "1901-01-01", "2199-12-31T23:59:59", seed=17)
                        // 10**6 * 10**6])
    lines = tolmerand.fields(t, "gps_time", precision=3)["gps_time"]
    check_against_json(cli("--date", lines), t)


def test_utc_inputs_against_the_command_line(cli):
    texts = ["1972-06-30T23:59:60.250", "2016-12-31T23:59:60.500", "2016-12-31T23:59:59.999",
             "2017-01-01T00:00:00.000", "2018-06-15T13:45:12.500", "2199-12-31T23:59:41.999"]
    check_against_json(cli("--date", texts, "--utc"), tolmerand.from_iso(texts, utc=True))


def nanosecond_instants(n, seed):
    """Random instants over the whole range, to the nanosecond, with the leap seconds'
    edges (23:59:60.x UTC) and the first instant of UTC among them."""
    edges = tolmerand.from_iso(["2016-12-31T23:59:60.123456789", "1972-06-30T23:59:60.000000001",
                                "2016-12-31T23:59:59.999999999", "2017-01-01T00:00:00",
                                "1972-01-01T00:00:00"], utc=True)
    rng = np.random.default_rng(seed)
    spread = rng.integers(tolmerand.FIRST_INSTANT, tolmerand.END_INSTANT, n)
    spread[: n // 4] -= spread[: n // 4] % 1000  # whole microseconds: 6 decimals by default
    spread[n // 4: n // 2] -= spread[n // 4: n // 2] % 10**6  # whole milliseconds: 3
    return np.concatenate([edges, edges + 10**9 * 86400 * 365, spread])


def gps_texts(t):
    """GPS time calendar texts of instants to the nanosecond, by numpy's own calendar
    (1980-01-06 plus the nanoseconds), as the command line's --date reads them."""
    return list(np.datetime_as_string(np.datetime64("1980-01-06", "ns") + t.astype("m8[ns]"),
                                      unit="ns"))


def test_calendar_texts_of_every_precision_against_the_command_line(cli):
    """The five calendar times at precision 0 to 9 and by default (3 decimals and as many more
    as the nanoseconds need) are the command line's texts (--precision N) of the same instants."""
    t = nanosecond_instants(200, seed=29)
    keys = sorted(CALENDAR_FIELDS)
    lines = gps_texts(t)
    for precision in [None] + list(range(10)):
        records = cli("--date", lines, "--precision", str(9 if precision is None else precision),
                      "--fields", ",".join(keys))
        f = tolmerand.fields(t, keys, precision=precision)
        for name in keys:
            expected = [r[name] or "" for r in records]
            if precision is None:  # 9 decimals, their zeros cut down to 3
                expected = [e if len(e) <= 23 else e[:23] + e[23:].rstrip("0") for e in expected]
            assert f[name].tolist() == expected, (name, precision)
        assert f["utc"].dtype.str == ("<U29" if precision is None else
                                      f"<U{19 if precision == 0 else 20 + precision}")


def datetime64_of_texts(texts):
    """numpy datetime64[ns] of the command line's calendar texts, a second 60 as the next
    second (numpy's count), NaT for none; and the flags of second 60."""
    values, leap = [], []
    for text in texts:
        if text is None:
            values.append(np.datetime64("NaT", "ns"))
            leap.append(False)
            continue
        sixty = text[17:19] == "60"
        base = np.datetime64(text[:17] + "59" + text[19:] if sixty else text, "ns")
        values.append(base + np.timedelta64(1, "s") if sixty else base)
        leap.append(sixty)
    return np.array(values, "datetime64[ns]"), np.array(leap)


def test_dataframe_datetime64_against_the_command_line(cli):
    """to_dataframe(datetime64=True): the five calendar times as datetime64[ns], the command
    line's texts (9 decimals) read by numpy, NaT where it writes null; utc_leap_second where
    its UTC reads second 60; the other columns as by default."""
    pd = pytest.importorskip("pandas")
    t = nanosecond_instants(300, seed=31)
    keys = ["gps_time", "utc", "tai", "tt", "glonass_time"]
    records = cli("--date", gps_texts(t), "--precision", "9", "--fields", ",".join(keys))
    frame = tolmerand.to_dataframe(t, keys + ["gps_week", "weekday"], datetime64=True)
    assert list(frame.columns) == ["gps_time", "utc", "utc_leap_second", "tai", "tt",
                                   "glonass_time", "gps_week", "weekday"]
    for name in keys:
        assert str(frame[name].dtype) == "datetime64[ns]"
        values, leap = datetime64_of_texts([r[name] for r in records])
        np.testing.assert_array_equal(frame[name].to_numpy(), values, err_msg=name)
        if name == "utc":
            assert str(frame["utc_leap_second"].dtype) == "boolean"
            np.testing.assert_array_equal(frame["utc_leap_second"].fillna(False).to_numpy(bool),
                                          leap)
            assert frame["utc_leap_second"].isna().tolist() == [r["utc"] is None for r in records]
            assert leap[:2].all() and leap.sum() >= 2
            d = tolmerand.to_datetime64(t, utc=True)  # the same count and flags
            np.testing.assert_array_equal(frame["utc"].to_numpy(), d.values)
            np.testing.assert_array_equal(leap, d.leap_second)
    default = tolmerand.to_dataframe(t, ["gps_week", "weekday"])
    pd.testing.assert_frame_equal(frame[["gps_week", "weekday"]], default)
    only = tolmerand.to_dataframe(t, ["glonass_time", "mjd"], datetime64=True)
    assert list(only.columns) == ["glonass_time", "utc_leap_second", "mjd"]


def test_dataframe_datetime64_against_astropy(astropy_time):
    """UTC, TAI and TT as datetime64[ns] against astropy.time's datetime64 of the same GPS
    instants (away from leap seconds, which astropy's datetime64 cannot hold either), GPS
    time against numpy's count from 1980-01-06, GLONASS time as UTC + 3 h."""
    Time = astropy_time
    t = random_instants(400, "1972-01-02", "2150-01-01", seed=37) + 789  # nanoseconds too
    frame = tolmerand.to_dataframe(t, ["gps_time", "utc", "tai", "tt", "glonass_time"],
                                   datetime64=True)
    gps = Time(*gps_seconds(t), format="gps")
    for name, peer in (("utc", gps.utc), ("tai", gps.tai), ("tt", gps.tt)):
        ours = frame[name].to_numpy().astype(np.int64)
        theirs = peer.to_value("datetime64").astype("datetime64[ns]").astype(np.int64)
        assert np.abs(ours - theirs).max() <= 1, name  # astropy's two doubles: within 1 ns
    np.testing.assert_array_equal(frame["gps_time"].to_numpy(),
                                  np.datetime64("1980-01-06", "ns") + t.astype("m8[ns]"))
    np.testing.assert_array_equal(frame["glonass_time"].to_numpy(),
                                  frame["utc"].to_numpy() + np.timedelta64(3, "h"))
    assert not frame["utc_leap_second"].any()


def test_utc_calendar_against_astropy(astropy_time):
    """utc_mjd, utc_jd, utc_day_of_year and utc_second_of_day against astropy's
    UTC scale: random instants 1972 to 2030 and the seconds around the leap
    second ending 2016-12-31 (a day of 86401 SI seconds), none before 1972."""
    Time = astropy_time
    leap = ["2016-12-31T12:00:00", "2016-12-31T23:59:59", "2016-12-31T23:59:60",
            "2016-12-31T23:59:60.5", "2017-01-01T00:00:00", "2017-01-01T00:00:00.5"]
    utc = Time(leap, scale="utc")
    # astropy's GPS seconds of these are whole or half seconds, exact in a double
    t = np.concatenate([random_instants(300, "1972-01-01T00:01", "2030-12-31", seed=31),
                        np.array([int(x * 2) * 10**9 // 2 for x in utc.gps], dtype=np.int64)])
    f = tolmerand.fields(t, ["utc_mjd", "utc_jd", "utc_day_of_year", "utc_second_of_day"],
                         precision=9)
    u = Time(*gps_seconds(t), format="gps").utc
    np.testing.assert_allclose(f["utc_mjd"], u.mjd, rtol=0, atol=2e-11)
    np.testing.assert_allclose(f["utc_jd"], u.jd, rtol=0, atol=1e-9)
    np.testing.assert_array_equal(f["utc_day_of_year"], [int(s.split(":")[1]) for s in u.yday])
    midnight = Time([s[:10] for s in u.isot], scale="utc")
    np.testing.assert_allclose(f["utc_second_of_day"], (u - midnight).sec, rtol=0, atol=1e-6)
    assert f["utc_second_of_day"][-3] == 86400.5  # 23:59:60.5
    before = tolmerand.fields(tolmerand.from_iso(["1971-12-31T23:59:50"]),
                              ["utc_mjd", "utc_jd", "utc_day_of_year", "utc_second_of_day"])
    assert np.isnan(before["utc_mjd"][0]) and np.isnan(before["utc_jd"][0])
    assert before["utc_day_of_year"][0] == -1 and np.isnan(before["utc_second_of_day"][0])


# The instant each numbering's week 0 begins (GPS time), from the ICDs: GPS
# (IS-GPS-200) 1980-01-06 00:00 GPS; Galileo (OS SIS ICD) 1999-08-22 00:00 GST
# = GPS, GPS week 1024; BeiDou (B1I ICD) 2006-01-01 00:00 BDT = GPS - 14 s,
# GPS week 1356 second 14.
WEEK_ZERO = {"gps": 0, "gal": 1024 * 604800 * 10**9, "bds": (1356 * 604800 + 14) * 10**9}


@pytest.mark.parametrize("key", WEEK_ZERO)
def test_every_week_of_every_numbering(key):
    """Every week of the numbering at its first and last nanosecond and within: the instant
    of the ICD's week 0 and whole weeks after it, read back as the same week and second by
    the library's week of an instant; the weeks beyond refused, the instants past the range
    refused as the instant outside it."""
    convert = {"gps": tolmerand.from_gps, "gal": tolmerand.from_gal,
               "bds": tolmerand.from_bds}[key]
    weeks = np.repeat(np.arange(12000), 4)
    seconds = np.tile([0, 1e-9, 302400.25, 604799.999999999], 12000)
    t = convert(weeks, seconds, errors="mask")
    nanos = np.tile([0, 1, 302400250000000, 604799999999999], 12000)
    expected = WEEK_ZERO[key] + weeks * 604800 * 10**9 + nanos
    inside = expected < tolmerand.END_INSTANT
    assert (t.data[~t.mask] == expected[~t.mask]).all()
    last = weeks[~t.mask].max()
    assert (~t.mask == (inside & (weeks <= last))).all()  # refused: beyond the range only
    assert weeks[inside].max() == last  # the last week begins within the range
    back = tolmerand.fields(t, [f"{key}_week", f"{key}_second_of_week"])
    assert (back[f"{key}_week"] == weeks)[~t.mask].all()
    assert np.abs(back[f"{key}_second_of_week"] - seconds)[~t.mask].max() < 1e-6
    name = {"gps": "GPS", "gal": "Galileo", "bds": "BeiDou"}[key]
    with pytest.raises(ValueError, match=f"{name} week outside 0..{last}"):
        convert([last + 1], [0])
    past = np.flatnonzero((weeks == last) & ~inside)
    if past.size:
        with pytest.raises(ValueError, match=r"the instant lies outside 1901-01-01 \.\. "):
            convert(weeks[past[:1]], seconds[past[:1]])
