"""The input forms the command line reads that the module reads too, each
checked against the program's JSON output (--json), instant for instant, on
one table per form: SINEX epochs (--sinex, with and without --utc), RINEX
and IGS file names with their period and sampling (--file-name), and weeks
truncated to N bits (--week-bits N, with --near and by the clock). Where the
program refuses a value, the module's ValueError gives the same reason."""
import json
import re
import subprocess
from decimal import Decimal

import numpy as np
import pytest

import tolmerand

# Each form: the module's constructor of one column per value (lists of
# texts), the program's option and its options after the values, and the
# rows, one list of value texts each. Rows the program refuses are in the
# tables too: the module must refuse them for the same reason.
FORMS = {
    "sinex": (lambda texts, **kw: tolmerand.from_sinex(texts, **kw), ["--sinex"], [], [
        ["18:166:49530"], ["2018:166:49530"], ["00:001:00000"], ["50:365:86399"],
        ["51:001:00000"], ["99:365:43200"], ["1901:001:00000"], ["2199:365:86399"],
        ["16:366:86399"], ["00:366:00000"],
        ["00:000:00000"], ["18:000:00000"], ["18:366:00000"], ["18:166:86401"],
        ["16:366:86400"], ["1900:365:00000"], ["18-166-49530"], ["18:166:4953"], [""],
    ]),
    "sinex_utc": (lambda texts, **kw: tolmerand.from_sinex(texts, utc=True, **kw), ["--sinex"], ["--utc"], [
        ["18:166:49530"], ["16:366:86400"], ["16:366:86400"], ["17:001:00000"],
        ["15:181:86400"], ["18:166:86400"], ["72:001:00000"], ["71:365:00000"],
    ]),
    "file_name": (lambda names, **kw: tolmerand.from_file_name(names, **kw), ["--file-name"], [], [
        ["IGS0OPSFIN_20181660000_01D_15M_ORB.SP3"], ["IGS0OPSFIN_20181660000_01D_15M_ORB.SP3.gz"],
        ["ALGO00CAN_R_20121601000_01H_05Z_MO.rnx"], ["ALGO00CAN_R_20121601000_15M_01S_MO.crx.gz"],
        ["BRDC00IGS_R_20181660000_01D_MN.rnx.gz"], ["ESA0MGNFIN_20181660000_01D_30S_CLK.CLK"],
        ["COD0MGXFIN_20181660000_01L_01D_OSB.BIA"], ["IGS0OPSSNX_20181660000_07D_07D_SOL.SNX"],
        ["algo1660.18o"], ["algo166n.18d.Z"], ["algo166n45.18o"], ["algo166n50.18o"],
        ["/data/2018/166/algo1660.18o"], ["igs20055.sp3.Z"], ["igs20057.sum"],
        ["igu20055_12.sp3"], ["ALGO00CAN_S_20121601000_01H_05Z_MO.rnx"],
        ["ALGO00CAN_R_20123670000_01D_30S_MO.rnx"], ["algo1661.18o"], ["igs20058.sp3"],
        ["ALGO00CAN_R_20121601000_00Z_05Z_MO.rnx"], ["notes.txt"], [""],
    ]),
    "gps_week_bits_near": (
        lambda w, s, **kw: tolmerand.from_gps(w, s, week_bits=10, near="2018-06-15T00:00:00", **kw),
        ["--gps"], ["--week-bits", "10", "--near", "2018-06-15T00:00:00"], [
            ["981", "481530.5"], ["0", "0"], ["1023", "604799.999999999"], ["469", "0"],
            ["470", "0"], ["469", "604799"], ["1024", "0"], ["5", "604800"],
        ]),
    "gal_week_bits_near": (
        lambda w, s, **kw: tolmerand.from_gal(w, s, week_bits=12, near=np.datetime64("2030-01-01"),
                                              **kw),
        ["--gal"], ["--week-bits", "12", "--near", "2030-01-01"], [
            ["981", "481530.5"], ["4095", "0"], ["4096", "0"],
        ]),
    "bds_week_bits_near": (
        lambda w, s, **kw: tolmerand.from_bds(w, s, week_bits=8, near="1980-01-06", **kw),
        ["--bds"], ["--week-bits", "8", "--near", "1980-01-06"], [
            ["0", "0"], ["255", "0"], ["200", "302400.25"],
        ]),
    "gps_week_bits_clock": (
        lambda w, s, **kw: tolmerand.from_gps(w, s, week_bits=10, **kw), ["--gps"], ["--week-bits", "10"], [
            ["981", "481530.5"], ["0", "0"], ["1023", "604799"], ["512", "1"],
        ]),
    "gps_week_bits_13_clock": (
        lambda w, s, **kw: tolmerand.from_gps(w, s, week_bits=13, **kw), ["--gps"], ["--week-bits", "13"], [
            ["2005", "481530.5"], ["8191", "0"],
        ]),
}


def run_program(program, option, values, options):
    """The program's reading of one row: ('ok', JSON record) or ('refused', reason)."""
    p = subprocess.run([program, *option, *values, *options, "--json"], capture_output=True,
                       text=True, check=False)
    if p.returncode == 0:
        return "ok", json.loads(p.stdout, parse_float=Decimal)
    assert p.returncode == 1 and p.stdout == "", p.stderr
    head = f"tolmerand: {' '.join(option + values)}: "
    first = p.stderr.splitlines()[0]
    assert first.startswith(head), p.stderr
    return "refused", first[len(head):]


def columns_of(option, rows):
    """The values of the rows as the module's columns: texts, or for the week forms
    whole weeks and seconds as long doubles (every second of the tables exact to the
    nanosecond)."""
    columns = [list(column) for column in zip(*rows)]
    if option[0] in ("--gps", "--gal", "--bds"):
        return [np.array([int(w) for w in columns[0]]), np.array(columns[1], dtype=np.longdouble)]
    return columns


def module_reason(option, values, why):
    """The program's reason as the module words it: the options named as its
    arguments, its hints at its options left out, and (number forms) the values
    left to the list after the reason."""
    if option[0] in ("--gps", "--gal", "--bds"):
        for v in values:
            why = why.replace(f" {v} ", " ")
    why = why.replace("(--utc)", "(utc=True)")
    why = re.sub(r"; with --sow-unit \w+\?$", "", why)  # the program's hint at its option
    return re.sub(r"\(--week-bits (\d+)\)", r"(week_bits=\1)", why)


@pytest.mark.parametrize("form", FORMS)
def test_the_module_reads_as_the_command_line(form, program):
    convert, option, options, rows = FORMS[form]
    columns = columns_of(option, rows)
    masked = convert(*columns, errors="mask")
    for i, values in enumerate(rows):
        kind, result = run_program(program, option, values, options)
        if kind == "ok":
            nanos = int(result["gps_seconds"] * 10**9)
            assert masked[i] is not np.ma.masked and int(masked[i]) == nanos, (values, result)
            assert convert(*[c[i:i + 1] for c in columns]).tolist() == [nanos]
        else:
            assert masked[i] is np.ma.masked, (values, result)
            with pytest.raises(ValueError) as e:
                convert(*[c[i:i + 1] for c in columns])
            assert f"element 0: {module_reason(option, values, result)} (" in str(e.value), values


def test_file_spans_as_the_command_line_gives_them(program):
    _, option, options, rows = FORMS["file_name"]
    names = [row[0] for row in rows]
    spans = tolmerand.file_spans(names, errors="mask")
    for i, name in enumerate(names):
        kind, result = run_program(program, option, [name], options)
        for key in ("file_period", "file_sampling"):
            got = spans[key][i]
            if kind == "refused":
                assert got is np.ma.masked
            elif result[key] is None:
                assert np.isnan(got), (name, key)
            else:
                assert got == float(result[key]), (name, key, result[key])
    first = tolmerand.file_spans(names[:3])
    assert first["file_period"].tolist() == [86400.0, 86400.0, 3600.0]
    assert first["file_sampling"].tolist() == [900.0, 900.0, 0.2]
    with pytest.raises(ValueError, match=r"^element 1: .* \(name='notes.txt'\)$"):
        tolmerand.file_spans(["algo1660.18o", "notes.txt"])


def test_week_bits_arguments():
    with pytest.raises(ValueError, match="near needs week_bits"):
        tolmerand.from_gps([981], [0], near="2018-06-15")
    for bits in (7, 14, 10.0, True):
        with pytest.raises(ValueError, match="week_bits: a number of bits, 8 to 13"):
            tolmerand.from_gps([981], [0], week_bits=bits)
    with pytest.raises(ValueError, match="near '2018-02-29': day 29 outside 01..28 of 2018-02"):
        tolmerand.from_gps([981], [0], week_bits=10, near="2018-02-29")
    with pytest.raises(TypeError, match="near: a date text, a datetime64 or an instant"):
        tolmerand.from_gps([981], [0], week_bits=10, near=2018.5)
    # near as a text, a datetime64, a datetime and an instant: the same reference.
    t0 = tolmerand.from_iso(["2018-06-15"])[0]
    import datetime

    for near in ("2018-06-15", np.datetime64("2018-06-15"), datetime.datetime(2018, 6, 15),
                 t0, int(t0)):
        assert tolmerand.from_gps([981], [481530.5], week_bits=10, near=near).tolist() == [
            1213105530500000000]
    # A week beyond the field is refused with the field's range, masked with errors="mask".
    t = tolmerand.from_gps([981, 1024], [0, 0], week_bits=10, near=t0, errors="mask")
    assert t.mask.tolist() == [False, True]
    with pytest.raises(ValueError, match=r"element 1: GPS week outside 0\.\.1023 \(week_bits=10\) "
                                         r"\(week=1024, second=0\)"):
        tolmerand.from_gps([981, 1024], [0, 0], week_bits=10, near=t0)


def test_sinex_and_file_names_take_every_text_column():
    texts = ["18:166:49530", "2018:166:49530"]
    expected = [1213105530000000000] * 2
    for column in (texts, np.array(texts), np.array(texts, dtype="S"), np.array(texts, ">U14"),
                   np.array(texts, dtype=object)):
        assert tolmerand.from_sinex(column).tolist() == expected
    assert tolmerand.from_sinex(np.array(texts).reshape(2, 1)).shape == (2, 1)
    with pytest.raises(TypeError, match="texts: dtype int64 is not a text type"):
        tolmerand.from_sinex(np.array([1, 2]))
    with pytest.raises(ValueError, match="element 0: a character outside ASCII"):
        tolmerand.from_file_name(["algo1660.18o\u00e9"])


def test_threads_give_the_same_readings():
    """Columns long enough to run in parts: the same instants, spans and first refusal."""
    rows = FORMS["file_name"][3]
    names = np.array([row[0] for row in rows] * 4000)
    sinex = np.array([row[0] for row in FORMS["sinex"][3]] * 4000)
    weeks = np.arange(names.size) % 1100
    results = []
    try:
        for threads in (1, 3):
            tolmerand.set_threads(threads)
            spans = tolmerand.file_spans(names, errors="mask")
            results.append((tolmerand.from_file_name(names, errors="mask"),
                            tolmerand.from_sinex(sinex, errors="mask"),
                            tolmerand.from_gps(weeks, 0.5, week_bits=10, near="2018-06-15",
                                               errors="mask"),
                            spans["file_period"], spans["file_sampling"]))
            late = np.full(70000, "igs20055.sp3")
            late[[50000, 60000]] = "notes.txt"
            with pytest.raises(ValueError, match=r"^element 50000: "):
                tolmerand.from_file_name(late)
    finally:
        tolmerand.set_threads()
    for one, three in zip(*results):
        np.testing.assert_array_equal(np.ma.getmaskarray(one), np.ma.getmaskarray(three))
        np.testing.assert_array_equal(one.filled(0), three.filled(0))
