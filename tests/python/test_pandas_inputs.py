"""Columns as numpy and pandas hold them: every integer and floating dtype and
byte order, pandas Series and Index, pandas' nullable Int*/UInt*/Float*/boolean
and string columns, object columns with None, pd.NA and NaN, masked arrays;
a missing element refused (errors="raise": a ValueError naming the first) or
masked (errors="mask"); and what to_dataframe returns read back without a
cast. The instants are checked against the command line's JSON."""
import json
import re
import subprocess
from decimal import Decimal

import numpy as np
import pytest

import tolmerand

pd = pytest.importorskip("pandas")

NA = pd.NA


def instants_of(program, form, lines, *options):
    """The instants the command line reads from `lines` (its JSON gps_seconds, exact)."""
    p = subprocess.run([program, "--batch", form, "--json", *options],
                       input="".join(line + "\n" for line in lines), capture_output=True,
                       text=True, check=True)
    return [int(json.loads(line, parse_float=Decimal)["gps_seconds"] * 10**9)
            for line in p.stdout.splitlines()]


@pytest.fixture(scope="module")
def hours(program):
    """The instants of 2018-06-15 HH:45:30.5 GPS for HH 0 .. 23, by the command line."""
    return instants_of(program, "--date", [f"2018-06-15T{h:02}:45:30.5" for h in range(24)])


NUMPY = ["int8", "int16", "int32", "int64", "uint8", "uint16", "uint32", "uint64", "float16",
         "float32", "float64", "longdouble", ">i4", ">u2", ">i8", ">f8", "<f4", ">f4"]
NULLABLE = ["Int8", "Int16", "Int32", "Int64", "UInt8", "UInt16", "UInt32", "UInt64", "Float32",
            "Float64"]

# Each case: the hour column (13, missing or invalid, 23; the boolean: 1, NA, 0),
# the hours valid at 0 and 2, and whether element 1 is missing (a missing value)
# or refused for its value (NaN: not a whole number).
CASES = {}
for d in NUMPY:
    CASES[f"numpy {d}"] = (lambda d=d: np.array([13, 7, 23], dtype=d), (13, 23), None)
    CASES[f"Series {d}"] = (lambda d=d: pd.Series(np.array([13, 7, 23], dtype=d)), (13, 23), None)
    CASES[f"Index {d}"] = (lambda d=d: pd.Index(np.array([13, 7, 23], dtype=d)), (13, 23), None)
for d in NULLABLE:
    CASES[f"Series {d} NA"] = (lambda d=d: pd.Series([13, NA, 23], dtype=d), (13, 23),
                               "a missing value")
    CASES[f"array {d} NA"] = (lambda d=d: pd.array([13, NA, 23], dtype=d), (13, 23),
                              "a missing value")
    CASES[f"Index {d} NA"] = (lambda d=d: pd.Index(pd.array([13, NA, 23], dtype=d)), (13, 23),
                              "a missing value")
CASES.update({
    "Series boolean NA": (lambda: pd.Series([True, NA, False], dtype="boolean"), (1, 0),
                          "a missing value"),
    "numpy bool": (lambda: np.array([True, True, False]), (1, 0), None),
    "numpy float64 NaN": (lambda: np.array([13, np.nan, 23]), (13, 23), "hour not a whole number"),
    "Series float64 NaN": (lambda: pd.Series([13, np.nan, 23]), (13, 23),
                           "hour not a whole number"),
    "Series Float64 NaN": (lambda: pd.Series([13.0, np.nan, 23.0], dtype="Float64"), (13, 23),
                           "a missing value"),  # pandas makes a NaN given to Float64 NA
    "list None": (lambda: [13, None, 23], (13, 23), "a missing value"),
    "object pd.NA": (lambda: np.array([13, NA, 23], dtype=object), (13, 23), "a missing value"),
    "object Series None": (lambda: pd.Series([13, None, 23], dtype=object), (13, 23),
                           "a missing value"),
    "masked numpy": (lambda: np.ma.MaskedArray([13, 7, 23], mask=[False, True, False]), (13, 23),
                     "a missing value"),
})


@pytest.mark.parametrize("case", CASES)
@pytest.mark.parametrize("errors", ["raise", "mask"])
def test_every_column_of_numbers(case, errors, hours):
    make, (first, last), why = CASES[case]

    def convert():
        return tolmerand.from_calendar(2018, 6, 15, make(), 45, 30.5, errors=errors)

    if why is not None and errors == "raise":
        shown = "<NA>" if why == "a missing value" else "nan"
        with pytest.raises(ValueError, match=rf"^element 1: {why} \(year=2018, month=6, day=15, "
                                             rf"hour={shown}, minute=45, second=30.5\)$"):
            convert()
        return
    t = convert()
    assert t.shape == (3,)
    assert int(t[0]) == hours[first] and int(t[2]) == hours[last]
    if why is None:
        assert int(t[1]) == hours[1 if "bool" in case else 7]
    else:
        assert np.ma.getmaskarray(t).tolist() == [False, True, False]
        assert t.data[1] == tolmerand.NO_INSTANT


def test_weeks_and_seconds_as_pandas_columns(program):
    """The case of the report: nullable weeks beside float seconds, as a DataFrame read
    from a log with gaps holds them."""
    frame = pd.DataFrame({"week": pd.array([2005, 1930, NA, 2360], dtype="Int64"),
                          "sow": [481530.5, 17.5, 3.0, np.nan]})
    expected = instants_of(program, "--gps", ["2005 481530.5", "1930 17.5"])
    t = tolmerand.from_gps(frame.week, frame.sow, errors="mask")
    assert np.ma.getmaskarray(t).tolist() == [False, False, True, True]
    assert t[:2].tolist() == expected
    with pytest.raises(ValueError, match=r"^element 2: a missing value \(week=<NA>, second=3.0\)$"):
        tolmerand.from_gps(frame.week, frame.sow)
    with pytest.raises(ValueError, match=r"^element 3: second of week not a number"):
        tolmerand.from_gps(frame.week.fillna(2360), frame.sow)
    # The first refused element wins, missing or invalid.
    with pytest.raises(ValueError, match=r"^element 0: GPS week outside 0\.\.11478 \(week=-1, "):
        tolmerand.from_gps(pd.array([-1, NA], dtype="Int64"), [0, 0])
    # Missing elements broadcast as their column does.
    t = tolmerand.from_gps(np.ma.MaskedArray([[2005], [2005]], mask=[[False], [True]]),
                           [481530.5, 0.0], errors="mask")
    assert np.ma.getmaskarray(t).tolist() == [[False, False], [True, True]]


def test_type_errors_name_the_dtype_given():
    for column, dtype in [(pd.Series(["13"], dtype="string"), "string"),
                          (pd.Series(pd.to_datetime(["2018-06-15"])), "datetime64[ns]"),
                          (pd.Series(["13"]), "object"), (np.array(["13"]), "<U2"),
                          ([1 + 2j], "complex128")]:
        with pytest.raises(TypeError, match=rf"^hour: dtype {re.escape(dtype)} is not an integer or "):
            tolmerand.from_calendar(2018, 6, 15, column)
    with pytest.raises(TypeError, match=r"^texts: dtype Int64 is not a text type"):
        tolmerand.from_iso(pd.Series([1], dtype="Int64"))


def test_texts_and_datetime64_with_missing_elements(program):
    expected = instants_of(program, "--date", ["2018-06-15T13:45:30.5"])[0]
    for column in (pd.Series(["2018-06-15T13:45:30.5", NA], dtype="string"),
                   pd.Series(["2018-06-15T13:45:30.5", None]),
                   ["2018-06-15T13:45:30.5", None],
                   np.array(["2018-06-15T13:45:30.5", np.nan], dtype=object)):
        t = tolmerand.from_iso(column, errors="mask")
        assert t.tolist() == [expected, None]
        with pytest.raises(ValueError, match=r"^element 1: a missing value \(text=<NA>\)$"):
            tolmerand.from_iso(column)
    sinex = pd.Series(["18:166:49530", None, "18:166:49530"], dtype="string")
    assert tolmerand.from_sinex(sinex, errors="mask").mask.tolist() == [False, True, False]
    names = pd.Series([None, "algo1660.18o"])
    assert tolmerand.from_file_name(names, errors="mask").mask.tolist() == [True, False]
    spans = tolmerand.file_spans(names, errors="mask")
    assert spans["file_period"].mask.tolist() == [True, False]
    assert spans["file_period"][1] == 86400.0
    # NaT: refused as not a time, pandas' timestamps and numpy's alike.
    for values in (pd.Series(pd.to_datetime(["2018-06-15T13:45:12.5", None])),
                   pd.DatetimeIndex(["2018-06-15T13:45:12.5", None]),
                   np.array(["2018-06-15T13:45:12.5", "NaT"], dtype="datetime64[ms]")):
        t = tolmerand.from_datetime64(values, utc=True, errors="mask")
        assert t.tolist() == [expected, None]
        with pytest.raises(ValueError, match=r"^element 1: NaT \(not a time\)"):
            tolmerand.from_datetime64(values, utc=True)
    masked = np.ma.MaskedArray(np.array(["2018-06-15T13:45:12.5"] * 2, dtype="datetime64[ns]"),
                               mask=[True, False])
    assert tolmerand.from_datetime64(masked, utc=True, errors="mask").tolist() == [None, expected]


def test_to_dataframe_reads_back_without_a_cast(program):
    """Every column of to_dataframe that names the instant reads back to it: the week
    forms from their nullable Int64 weeks (NA before each numbering begins: masked),
    the calendar and SINEX texts (None: masked)."""
    texts = ["1975-01-01T00:00:00", "1999-08-21T23:59:59.25", "2006-01-01T00:00:13.999999999",
             "2016-12-31T23:59:59.5", "2018-06-15T13:45:30.5", "2199-12-31T23:59:59"]
    t = np.array(instants_of(program, "--date", texts))
    frame = tolmerand.to_dataframe(t, ["gps_week", "gps_second_of_week", "gal_week",
                                       "gal_second_of_week", "bds_week", "bds_second_of_week",
                                       "gps_time", "utc", "sinex"], precision=9)
    assert str(frame.gps_week.dtype) == "Int64"
    for week, second, convert, first in [
            ("gps_week", "gps_second_of_week", tolmerand.from_gps, 1),
            ("gal_week", "gal_second_of_week", tolmerand.from_gal, 2),
            ("bds_week", "bds_second_of_week", tolmerand.from_bds, 3)]:
        back = convert(frame[week], frame[second], errors="mask")
        assert np.ma.getmaskarray(back).tolist() == [i < first for i in range(len(t))]
        assert (back.data[first:] == t[first:]).all(), week
    assert (tolmerand.from_iso(frame.gps_time) == t).all()
    utc = tolmerand.from_iso(frame.utc, utc=True, errors="mask")
    assert utc.mask.tolist() == [False] * len(t)
    assert (utc.data == t).all()
    # SINEX epochs hold whole seconds: the instants cut to the second.
    cut = t - np.mod(t, 10**9)
    assert (tolmerand.from_sinex(frame.sinex) == cut).all()
    assert (tolmerand.from_sinex(frame.sinex.astype("string")) == cut).all()
