#!/usr/bin/python3
"""Writes astropy.txt: the calendar quantities of UTC instants as astropy's
UTC scale gives them, against which the record's utc_mjd, utc_jd,
utc_day_of_year and utc_second_of_day are tested (ModernQuantities_test).

    /usr/bin/python3 tests/data/utc-calendar/make_table.py > tests/data/utc-calendar/astropy.txt

The instants: 200 drawn (fixed seed) from 1972-01-01 to 2030-12-31 with 0 to
9 decimals, then around every inserted leap second of astropy's table up to
2017: the day's midnight and noon (the JD's change of day), the second
before the leap second, the leap second itself and its last nanosecond, the
midnight after and the half second after it.

Each line: the UTC text, astropy's MJD and JD (to_value(..., 'str'), some
16 decimals of a day), its day of the year (Time.yday) and the SI seconds
since the day's 00:00 UTC ((t - midnight) in seconds, rounded to the
nanosecond).
"""
import random
import warnings

import astropy
import erfa
from astropy.time import Time
from astropy.utils import iers

warnings.simplefilter("ignore")
iers.conf.auto_download = False


def leap_days():
    """The UTC dates that end with an inserted second, from erfa's table."""
    days = []
    table = erfa.leap_seconds.get()
    for prev, row in zip(table[:-1], table[1:]):
        if row["tai_utc"] - prev["tai_utc"] == 1 and row["year"] >= 1972:
            t = Time(f"{row['year']:04d}-{row['month']:02d}-01T00:00:00", scale="utc")
            days.append(Time(t.mjd - 1, format="mjd", scale="utc").strftime("%Y-%m-%d"))
    return days


def instants():
    rng = random.Random(20261217)
    out = []
    first = Time("1972-01-01", scale="utc").mjd
    last = Time("2030-12-31", scale="utc").mjd
    for _ in range(200):
        day = Time(rng.randint(int(first), int(last)), format="mjd", scale="utc")
        decimals = rng.randint(0, 9)
        second = rng.randint(0, 86399)
        text = day.strftime("%Y-%m-%d") + "T%02d:%02d:%02d" % (
            second // 3600, second // 60 % 60, second % 60)
        if decimals:
            text += "." + "".join(str(rng.randint(0, 9)) for _ in range(decimals))
        out.append(text)
    for day in leap_days():
        after = Time(Time(day, scale="utc").mjd + 1, format="mjd", scale="utc").strftime("%Y-%m-%d")
        out += [day + "T00:00:00", day + "T12:00:00", day + "T12:00:00.5", day + "T23:59:59",
                day + "T23:59:60", day + "T23:59:60.5", day + "T23:59:60.999999999",
                after + "T00:00:00", after + "T00:00:00.5"]
    return out


def main():
    print(f"# UTC calendar quantities from astropy {astropy.__version__} (erfa {erfa.__version__}),"
          " written by make_table.py")
    print("# utc utc_mjd utc_jd utc_day_of_year utc_second_of_day")
    for text in instants():
        t = Time(text, scale="utc", precision=9)
        midnight = Time(text[:10], scale="utc")
        seconds = round((t - midnight).to_value("s"), 9)
        doy = int(t.yday.split(":")[1])
        print(text, t.to_value("mjd", "str"), t.to_value("jd", "str"), doy, "%.9f" % seconds)


main()
