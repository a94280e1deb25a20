#!/usr/bin/python3
"""The batch conversion as a Python user would write it with astropy.time.

Reads "WEEK SECOND" lines (GPS time) and writes the CSV of
`tolmerand --batch --gps --csv`: the same header and fields, every quantity
computed on whole arrays by astropy.time and numpy, the rows formatted and
written at once.

    /usr/bin/python3 bench/batch_astropy.py input.txt > output.csv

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
DAYS = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"]


def iso(t):
    """ISO 8601 to the millisecond: astropy's isot."""
    t.precision = 3
    return t.isot


def main():
    data = np.loadtxt(sys.argv[1] if len(sys.argv) > 1 else sys.stdin, comments="#", ndmin=2)
    week = data[:, 0].astype(np.int64)
    sow = data[:, 1]
    gps = Time(week * WEEK + sow, format="gps")  # seconds from 1980-01-06 00:00:00 GPS
    tai = gps.tai
    # GPS time read as a calendar: TAI - 19 s, written on the TAI scale.
    cal = Time(tai.jd1, tai.jd2 - 19.0 / 86400.0, format="jd", scale="tai")
    utc = gps.utc
    fields = cal.ymdhms
    year = fields["year"]
    doy = np.array([int(s[5:8]) for s in cal.yday])
    sod = fields["hour"] * 3600 + fields["minute"] * 60 + fields["second"]
    leap = (year % 4 == 0) & ((year % 100 != 0) | (year % 400 == 0))
    ydec = year + (doy - 1 + sod / 86400.0) / np.where(leap, 366, 365)
    mjd = cal.mjd
    dow = (sow // 86400).astype(np.int64)
    gal = week - 1024
    bdt = week * WEEK + sow - 14 - 1356 * WEEK
    gps_utc = np.round((tai.jd1 - utc.jd1 + tai.jd2 - utc.jd2) * 86400.0).astype(np.int64) - 19
    glo = Time(utc.jd1, utc.jd2 + 3.0 / 24.0, format="jd", scale="utc")
    gfields = glo.ymdhms
    gyear = gfields["year"]
    n4 = (gyear - 1996) // 4 + 1
    nt = np.round(glo.mjd - Time([f"{1996 + 4 * (n - 1)}-01-01" for n in n4], scale="utc").mjd + 0.5).astype(np.int64)
    letters = "abcdefghijklmnopqrstuvwx"
    rows = [
        "gps_time,weekday,day_of_year,second_of_day,decimal_year,mjd,jd,gps_week,gps_day_of_week,"
        "gps_second_of_week,gps_week_10bit,gps_rollovers,gal_week,gal_second_of_week,bds_week,"
        "bds_second_of_week,gps_minus_utc,utc,tai,utc_provisional,glonass_time,glonass_n4,"
        "glonass_nt,unix,rinex2_day,rinex_long_start,igs_wwwwd"
    ]
    for (g, d, o, s, y, m, w, dw, so, ga, b, l, u, ta, gl, n, t, un, h, mi, yr) in zip(
            iso(cal), dow, doy, sod, ydec, mjd, week, dow, sow, gal, bdt, gps_utc, iso(utc),
            iso(tai), iso(glo), n4, nt, utc.unix, fields["hour"], fields["minute"], year):
        rows.append(
            f"{g},{DAYS[d]},{o},{s:.3f},{y:.9f},{m:.9f},{m + 2400000.5:.9f},{w},{dw},{so:.3f},"
            f"{w % 1024},{w // 1024},{ga},{so:.3f},{int(b // WEEK)},{b % WEEK:.3f},{l},{u},{ta},false,"
            f"{gl},{n},{t},{un:.3f},{o:03d}{letters[h]},{yr}{o:03d}{h:02d}{mi:02d},{w}{dw}")
    sys.stdout.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
