"""The leap-second data (LeapSeconds) and the instants of the leap seconds
themselves, against IERS Bulletin C and astropy/ERFA."""
import copy
import datetime
import hashlib
import os
import pickle
import re
import subprocess

import numpy as np
import pytest

import tolmerand
from conftest import DATA

# IERS Bulletin C (to Bulletin C 70, July 2025): from 00:00 UTC of the first
# day of the month, TAI - UTC holds.
BULLETIN_C = [(1972, 1, 10), (1972, 7, 11), (1973, 1, 12), (1974, 1, 13), (1975, 1, 14),
              (1976, 1, 15), (1977, 1, 16), (1978, 1, 17), (1979, 1, 18), (1980, 1, 19),
              (1981, 7, 20), (1982, 7, 21), (1983, 7, 22), (1985, 7, 23), (1988, 1, 24),
              (1990, 1, 25), (1991, 1, 26), (1992, 7, 27), (1993, 7, 28), (1994, 7, 29),
              (1996, 1, 30), (1997, 7, 31), (1999, 1, 32), (2006, 1, 33), (2009, 1, 34),
              (2012, 7, 35), (2015, 7, 36), (2017, 1, 37)]
NTP_EPOCH = datetime.date(1900, 1, 1)


def ntp(day):
    return (day - NTP_EPOCH).days * 86400


def leap_file(path, entries, expiry):
    """A file in the IETF/IERS leap-seconds.list format, with its #h line: the SHA-1
    (hashlib's) of the expiry's digits and of each data line's two numbers."""
    lines = ["# leap seconds for the tests", f"#@\t{ntp(expiry)}"]
    data = [(ntp(datetime.date(y, m, 1)), v) for y, m, v in entries]
    lines += [f"{n}\t{v}\t# {y}-{m:02d}" for (n, v), (y, m, _) in zip(data, entries)]
    digest = hashlib.sha1((str(ntp(expiry)) + "".join(f"{n}{v}" for n, v in data)).encode())
    lines.append("#h\t" + " ".join(digest.hexdigest()[i:i + 8] for i in range(0, 40, 8)))
    path.write_text("\n".join(lines) + "\n")
    return path


def test_builtin_against_bulletin_c_erfa_and_tzdata(astropy_time):
    import erfa

    astropy_time  # offline astropy first
    builtin = tolmerand.LeapSeconds.builtin()
    expected = [(datetime.date(y, m, 1), v) for y, m, v in BULLETIN_C]
    assert builtin.entries == expected
    erfa_table = [(datetime.date(int(y), int(m), 1), int(v))
                  for y, m, v in erfa.leap_seconds.get() if y >= 1972]
    assert builtin.entries == erfa_table
    # The expiry of the published file the table follows (tzdata 2026f).
    published = tolmerand.LeapSeconds.from_file(os.path.join(DATA, "tzdata-2026f",
                                                             "leap-seconds.list"))
    assert published.hash_verified and published == builtin
    assert builtin.expiry == published.expiry == datetime.date(2027, 6, 28)
    assert builtin.expiry_mjd == 61584 and not builtin.hash_verified
    assert builtin.source == "built-in" and len(builtin) == 28
    assert builtin.gps_minus_utc(57753) == 17 and builtin.gps_minus_utc(57754) == 18
    assert repr(builtin) == ("LeapSeconds(built-in: 28 entries, TAI-UTC 37 s from 2017-01-01, "
                             "expires 2027-06-28)")


def leap_info(program, env):
    """The source's file (None for the built-in table) and the expiry that
    `tolmerand --leap-info` reports under `env`."""
    out = subprocess.run([program, "--leap-info"], capture_output=True, text=True, env=env,
                         check=True).stdout
    lines = dict(line.split(None, 1) for line in out.splitlines() if line and line[0] != " ")
    return lines.get("File"), lines["Expires"].split()[0]


@pytest.mark.parametrize("variable, value", [
    (None, None),
    ("TZDIR", "tzdata-later"),      # a later-expiring system file is chosen
    ("TZDIR", "tzdata-2026f"),      # one expiring with the table is not
    ("TZDIR", "none"),              # no system file: the table, silently
    ("TOLMERAND_LEAP_SECONDS", "expired.list"),
    ("TZDIR", "tzdata-cut"),        # lacking the table's leap seconds from 1991 on: passed over
])
def test_default_is_the_command_lines(program, monkeypatch, variable, value):
    env = dict(os.environ)
    for name in ("TZDIR", "TOLMERAND_LEAP_SECONDS"):
        env.pop(name, None)
        monkeypatch.delenv(name, raising=False)
    if variable:
        env[variable] = os.path.join(DATA, value)
        monkeypatch.setenv(variable, env[variable])
    path, expiry = leap_info(program, env)
    default = tolmerand.LeapSeconds.default()
    assert default.source == (path or "built-in")
    assert default.expiry.isoformat() == expiry
    # leap=None is that choice, again when the environment changes.
    t = tolmerand.from_iso(["2027-08-01"])
    assert tolmerand.fields(t, "gps_minus_utc")["gps_minus_utc"].tolist() == [
        default.gps_minus_utc(default.expiry_mjd)]


@pytest.mark.parametrize("named", ["/nonexistent/leap-seconds.list",
                                   os.path.join(DATA, "unhashed.list"),
                                   os.path.join(DATA, "cut-1990.list")])
def test_default_refuses_as_the_command_line(program, monkeypatch, named):
    """The file the environment names: missing, or without its #h line (the list cut after
    1990 would give GPS - UTC 6 s in 2018): a ValueError, the command line's message."""
    monkeypatch.setenv("TOLMERAND_LEAP_SECONDS", named)
    p = subprocess.run([program, "--leap-info"], capture_output=True, text=True)
    assert p.returncode == 1
    with pytest.raises(ValueError) as e:
        tolmerand.LeapSeconds.default()
    assert "tolmerand: " + str(e.value) + "\n" == p.stderr
    with pytest.raises(ValueError):
        tolmerand.fields(tolmerand.from_gps([2005], [0]), "utc")


@pytest.mark.parametrize("tzdir, why", [
    ("tzdata-tampered", ":124: the hash (#h) does not match the data: the file is damaged or "
                        "edited"),
    ("tzdata-cut", ": no TAI-UTC 26 s from 1991-01-01, which the built-in table holds"),
    (None, ": not a regular file"),  # a FIFO: nothing waits for a writer
])
def test_default_warns_as_the_command_line(program, monkeypatch, tmp_path, tzdir, why):
    monkeypatch.delenv("TOLMERAND_LEAP_SECONDS", raising=False)
    if tzdir is None:
        os.mkfifo(tmp_path / "leap-seconds.list")
    monkeypatch.setenv("TZDIR", os.path.join(DATA, tzdir) if tzdir else str(tmp_path))
    p = subprocess.run([program, "--leap-info"], capture_output=True, text=True)
    with pytest.warns(RuntimeWarning) as w:
        assert tolmerand.LeapSeconds.default() == tolmerand.LeapSeconds.builtin()
    assert p.stderr == f"tolmerand: warning: {w[0].message}\n"
    assert str(w[0].message).endswith(why + "; the built-in table is used")


def test_every_leap_second(astropy_time):
    """Each inserted second 23:59:60.5 UTC: the same GPS second as astropy's, written with
    its 60, and as numpy datetime64 the next second, flagged."""
    Time = astropy_time
    days = [datetime.date(y, m, 1) - datetime.timedelta(days=1) for y, m, _ in BULLETIN_C[1:]]
    texts = [f"{d.isoformat()}T23:59:60.500" for d in days]
    t = tolmerand.from_iso(texts, utc=True)
    gps = Time(texts, scale="utc").gps
    np.testing.assert_array_equal(t, np.round(gps * 2).astype(np.int64) * 500000000)
    f = tolmerand.fields(t, ["utc", "glonass_time", "unix", "gps_minus_utc"])
    assert f["utc"].tolist() == texts
    assert [g[11:] for g in f["glonass_time"]] == ["02:59:60.500"] * len(days)
    next_days = [d + datetime.timedelta(days=1) for d in days]
    # POSIX counts no leap second: the Unix time of 23:59:60.5 is that of 00:00:00.5.
    np.testing.assert_array_equal(f["unix"], [ntp(d) - ntp(datetime.date(1970, 1, 1)) + 0.5
                                              for d in next_days])
    np.testing.assert_array_equal(f["gps_minus_utc"], [v - 20 for _, _, v in BULLETIN_C[1:]])
    values, leap_second = tolmerand.to_datetime64(t, utc=True)
    assert leap_second.all()
    np.testing.assert_array_equal(values, np.array([f"{d}T00:00:00.5" for d in next_days],
                                                   dtype="datetime64[ns]"))
    # The second before and after: no flag, consecutive UTC.
    around = tolmerand.fields(np.concatenate([t - 10**9, t + 10**9]), "utc")["utc"]
    assert around.tolist() == [f"{d}T23:59:59.500" for d in days] + [
        f"{d}T00:00:00.500" for d in next_days]
    assert not tolmerand.to_datetime64(t + 10**9, utc=True).leap_second.any()


def test_from_file_and_the_leap_argument(tmp_path):
    published = leap_file(tmp_path / "published.list", BULLETIN_C,
                          tolmerand.LeapSeconds.builtin().expiry)
    assert tolmerand.LeapSeconds.from_file(published) == tolmerand.LeapSeconds.builtin()
    assert tolmerand.LeapSeconds.from_file(str(published)).source == str(published)
    # A list with one more second, inserted at the end of 2029, valid to 2031.
    future = leap_file(tmp_path / "future.list", BULLETIN_C + [(2030, 1, 38)],
                       datetime.date(2031, 1, 1))
    leap = tolmerand.LeapSeconds.from_file(future)
    assert leap.expiry == datetime.date(2031, 1, 1) and leap.entries[-1][1] == 38
    t = tolmerand.from_iso(["2030-06-01"])
    assert tolmerand.fields(t, "gps_minus_utc", leap=leap)["gps_minus_utc"].tolist() == [19]
    assert tolmerand.fields(t, "gps_minus_utc")["gps_minus_utc"].tolist() == [18]
    assert tolmerand.fields(t, "utc_provisional", leap=leap)["utc_provisional"].tolist() == [False]
    assert tolmerand.fields(t, "utc_provisional")["utc_provisional"].tolist() == [True]
    second = ["2029-12-31T23:59:60.250"]
    assert tolmerand.fields(tolmerand.from_iso(second, utc=True, leap=leap), "utc",
                            leap=leap)["utc"].tolist() == second
    with pytest.raises(ValueError, match="no leap second ends 2029-12-31"):
        tolmerand.from_iso(second, utc=True)


def test_file_errors(tmp_path, program):
    missing = tmp_path / "none.list"
    with pytest.raises(FileNotFoundError) as e:
        tolmerand.LeapSeconds.from_file(missing)
    assert e.value.filename == str(missing)
    bad = tmp_path / "bad.list"
    bad.write_text("#@\t4023129600\n2272060800\t10\n2287785600\t13\n")
    tampered = os.path.join(DATA, "tzdata-tampered", "leap-seconds.list")
    unhashed = os.path.join(DATA, "unhashed.list")
    cut = os.path.join(DATA, "cut-1990.list")
    for path in (str(bad), unhashed, cut, tampered):  # the command line's message, word for word
        with pytest.raises(ValueError) as e:
            tolmerand.LeapSeconds.from_file(path)
        p = subprocess.run([program, "--leap-seconds", path, "--gps", "2005", "0"],
                           capture_output=True, text=True)
        assert p.returncode == 1 and p.stderr == f"tolmerand: {e.value}\n"
    assert str(e.value).startswith(f"{tampered}:124: the hash (#h) does not match")
    with pytest.raises(IsADirectoryError):
        tolmerand.LeapSeconds.from_file(tmp_path)
    for path in (unhashed, cut):
        with pytest.raises(ValueError, match=r"^" + re.escape(path) +
                           r": no hash line \(#h\) to verify the data$"):
            tolmerand.LeapSeconds.from_file(path)
    with pytest.raises(FileNotFoundError):  # as --leap-seconds '' is refused
        tolmerand.LeapSeconds.from_file("")


def test_system_file(monkeypatch):
    monkeypatch.setenv("TZDIR", os.path.join(DATA, "tzdata-later"))
    system = tolmerand.LeapSeconds.system()
    assert system.source == os.path.join(DATA, "tzdata-later", "leap-seconds.list")
    assert system.hash_verified and system.entries[:28] == tolmerand.LeapSeconds.builtin().entries
    monkeypatch.delenv("TZDIR")
    path = "/usr/share/zoneinfo/leap-seconds.list"
    if os.path.exists(path):
        assert tolmerand.LeapSeconds.system().source == path
    else:
        with pytest.raises(OSError):
            tolmerand.LeapSeconds.system()


def test_pickles_and_copies(tmp_path):
    leap = tolmerand.LeapSeconds.from_file(
        leap_file(tmp_path / "future.list", BULLETIN_C + [(2030, 1, 38)], datetime.date(2031, 1, 1)))
    verified = tolmerand.LeapSeconds.from_file(os.path.join(DATA, "tzdata-2026f",
                                                            "leap-seconds.list"))
    for original in (leap, verified):
        for other in (pickle.loads(pickle.dumps(original)), copy.deepcopy(original)):
            assert other == original and other.source == original.source
            assert other.hash_verified == original.hash_verified
            assert other.expiry == original.expiry
    assert leap != tolmerand.LeapSeconds.builtin()
