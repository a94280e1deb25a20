#!/usr/bin/python3
"""The batch conversion as a Python user would write it with astropy.time.

Reads "WEEK SECOND" lines (GPS time) and writes the CSV of
`tolmerand --batch --gps --csv`: the same header and fields, every quantity
computed on whole arrays by astropy.time and numpy, the rows formatted and
written at once. With --log, reads the week and second from the columns
"week" and "tow" of a CSV log with a header line instead, as
`tolmerand --batch --gps --csv --delimiter , --header --columns week,tow`
does.

    /usr/bin/python3 bench/batch_astropy.py input.txt > output.csv
    /usr/bin/python3 bench/batch_astropy.py --log log.csv > output.csv

A benchmark peer only (Debian's python3-astropy): no test needs it.
"""
import sys
import warnings

import numpy as np
from astropy.time import Time
from astropy.utils.exceptions import AstropyWarning
from erfa import ErfaWarning

warnings.simplefilter("ignore", AstropyWarning)
warnings.simplefilter("ignore", ErfaWarning)

WEEK = 604800
KEYS = ["gps_time", "weekday", "day_of_year", "second_of_day", "decimal_year", "mjd", "jd",
        "gps_seconds", "gps_week", "gps_day_of_week", "gps_second_of_week", "gps_week_10bit",
        "gps_rollovers", "gal_week", "gal_second_of_week", "bds_week", "bds_second_of_week",
        "irn_week", "irn_second_of_week", "gps_minus_utc", "utc", "tai", "tt", "utc_provisional",
        "glonass_time", "glonass_n4", "glonass_nt", "unix", "rinex2_day", "rinex_long_start",
        "igs_wwwwd", "rinex_day_start", "rinex_hour_start", "rinex_quarter_start", "rinex2_daily",
        "rinex2_hourly", "sinex", "file_period", "file_sampling"]
DAYS = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"]


def iso(t):
    """ISO 8601 to the millisecond: astropy's isot."""
    t.precision = 3
    return t.isot


def main():
    args = sys.argv[1:]
    log = bool(args) and args[0] == "--log"
    source = (args[1:] if log else args) or [sys.stdin]
    if log:
        with open(source[0]) as f:
            names = f.readline().strip().split(",")
            data = np.loadtxt(f, delimiter=",", usecols=(names.index("week"), names.index("tow")),
                              ndmin=2)
    else:
        data = np.loadtxt(source[0], comments="#", ndmin=2)
    week = data[:, 0].astype(np.int64)
    sow = data[:, 1]
    gps = Time(week * WEEK + sow, format="gps")  # seconds from 1980-01-06 00:00:00 GPS
    tai = gps.tai
    # GPS time read as a calendar: TAI - 19 s, written on the TAI scale.
    cal = Time(tai.jd1, tai.jd2 - 19.0 / 86400.0, format="jd", scale="tai")
    utc = gps.utc
    fields = cal.ymdhms
    year = fields["year"]
    hour = fields["hour"]
    minute = fields["minute"]
    doy = np.array([int(s[5:8]) for s in cal.yday])
    sod = hour * 3600 + minute * 60 + fields["second"]
    leap = (year % 4 == 0) & ((year % 100 != 0) | (year % 400 == 0))
    # MJD and JD (MJD + 2400000.5) to 9 decimals: in whole nanodays, rounded
    # in integers (a JD to 9 decimals is beyond a double).
    ms = np.round(sod * 1000).astype(np.int64)
    day = np.round(cal.mjd - sod / 86400.0).astype(np.int64)
    mjd = day * 1000000000 + (ms * 20000 + 864) // 1728
    nanodays = mjd + 2400000500000000
    # Decimal year to 11 decimals (the resolution of milliseconds), rounded in
    # integers: a double holds 16 digits.
    num = (doy - 1) * 86400000 + ms
    den = np.where(leap, 366, 365) * 86400000
    q1 = num * 100000 // den
    frac = q1 * 1000000 + ((num * 100000 - q1 * den) * 2000000 + den) // (2 * den)
    dow = (sow // 86400).astype(np.int64)
    bdt = week * WEEK + sow - 14 - 1356 * WEEK  # BeiDou week 0 is GPS week 1356
    provisional = utc.mjd >= 61584  # expiry of the built-in leap-second table (2027-06-28)
    # GLONASS time (UTC + 3 h) and Unix time from the UTC calendar fields, in
    # whole milliseconds: astropy stretches the fraction of a day that holds
    # a leap second.
    uf = utc.ymdhms
    utc_day = Time({"year": uf["year"], "month": uf["month"], "day": uf["day"]},
                   format="ymdhms", scale="utc").mjd.astype(np.int64)
    utc_ms = (uf["hour"] * 3600 + uf["minute"] * 60) * 1000 + np.round(
        uf["second"] * 1000).astype(np.int64)
    unix_ms = (utc_day - 40587) * 86400000 + utc_ms
    gps_utc = ((day - utc_day) * 86400000 + ms - utc_ms + 500) // 1000  # whole seconds
    glo_ms = utc_ms + 3 * 3600000
    glo_day = utc_day + glo_ms // 86400000
    glo_ms = glo_ms % 86400000
    glo_date = Time(glo_day, format="mjd", scale="utc").ymdhms
    gyear = glo_date["year"]
    glo = [f"{y:04d}-{mo:02d}-{d:02d}T{m // 3600000:02d}:{m // 60000 % 60:02d}:{m // 1000 % 60:02d}"
           f".{m % 1000:03d}" for y, mo, d, m in zip(gyear, glo_date["month"], glo_date["day"], glo_ms)]
    first = 1996 + 4 * ((gyear - 1996) // 4)
    n4 = (first - 1996) // 4 + 1
    nt = glo_day - Time({"year": first, "month": 1 + 0 * first, "day": 1 + 0 * first},
                        format="ymdhms", scale="utc").mjd.astype(np.int64) + 1
    letters = "abcdefghijklmnopqrstuvwx"
    rows = [",".join(KEYS)]
    # Seconds since 1980-01-06 00:00:00 GPS: astropy's own gps format.
    gps_seconds = gps.gps
    for (g, o, s, f, m, j, gs, w, dw, so, b, l, u, ta, tt, pr, gl, n, t, un, h, mi, yr) in zip(
            iso(cal), doy, sod, frac, mjd, nanodays, gps_seconds, week, dow, sow, bdt, gps_utc,
            iso(utc), iso(tai), iso(gps.tt), provisional, glo, n4, nt, unix_ms, hour, minute, year):
        # Galileo and NavIC weeks both count from 1999-08-22 (GPS week 1024).
        gal = f"{w - 1024},{so:.3f}" if w >= 1024 else ","
        bds = f"{int(b // WEEK)},{b % WEEK:.3f}" if b >= 0 else ","
        yy = yr % 100
        day = f"{yr}{o:03d}"
        # SINEX: two digits of the year from 1951 to 2050, the whole second.
        sinex = f"{yy:02d}:{o:03d}:{int(s):05d}" if 1951 <= yr <= 2050 else f"{yr}:{o:03d}:{int(s):05d}"
        rows.append(
            f"{g},{DAYS[dw]},{o},{s:.3f},{yr + f // 10**11}.{f % 10**11:011d},{m // 1000000000}.{m % 1000000000:09d},{j // 1000000000}.{j % 1000000000:09d},{gs:.3f},{w},{dw},{so:.3f},"
            f"{w % 1024},{w // 1024},{gal},{bds},{gal},{l},{u},{ta},{tt},{'true' if pr else 'false'},"
            f"{gl},{n},{t},{un // 1000}.{un % 1000:03d},{o:03d}{letters[h]},{day}{h:02d}{mi:02d},{w}{dw},"
            f"{day}0000,{day}{h:02d}00,{day}{h:02d}{mi // 15 * 15:02d},{o:03d}0.{yy:02d},"
            f"{o:03d}{letters[h]}.{yy:02d},{sinex},,")
    sys.stdout.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
