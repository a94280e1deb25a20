"""Kept tables (`tolmerand --batch --keep --csv`) read back by real CSV readers.

Python's csv module and pandas read the whole output: every kept row has the
header's columns, a quote left open in the input or a quoted field broken by
a line end costs the rows after it nothing, and old Mac OS files (a carriage
return alone ends each line) give one record per line.
"""
import csv
import io
import json
import subprocess

import pandas as pd

TABLE = ["--batch", "--gps", "--delimiter", ",", "--header", "--columns", "week,tow",
         "--keep", "--csv", "--fields", "utc,gps_week"]


def run(program, args, text):
    p = subprocess.run([program, *args], input=text.encode(), capture_output=True, check=False)
    return p.returncode, p.stdout.decode(), p.stderr.decode()


def rows(text):
    return list(csv.reader(io.StringIO(text, newline="")))


def test_an_unclosed_quote_costs_no_row_after_it(program):
    text = ("station,week,tow,note\n"
            "ALGO,2005,481530,\"unclosed\n"
            "DRAO,2005,481531,ok\n"
            "NRC1,2005,481532,\"a \"\"b\"\", c\"\n")
    status, out, err = run(program, TABLE + ["--on-error", "keep"], text)
    assert status == 1
    assert err == "tolmerand: line 2: column 4: quote not closed\n"
    table = rows(out)
    assert [len(r) for r in table] == [7] * 4
    assert table[0] == ["station", "week", "tow", "note", "utc", "gps_week", "error"]
    assert table[1] == ["", "", "", "", "", "", "column 4: quote not closed"]
    assert table[2][:6] == ["DRAO", "2005", "481531", "ok", "2018-06-15T13:45:13.000", "2005"]
    assert table[3][3] == "a \"b\", c"
    frame = pd.read_csv(io.StringIO(out))
    assert list(frame["station"].fillna("")) == ["", "DRAO", "NRC1"]
    assert list(frame["utc"].fillna("")) == ["", "2018-06-15T13:45:13.000", "2018-06-15T13:45:14.000"]
    # Without --on-error keep the refused line leaves no row.
    status, out, err = run(program, TABLE, text)
    assert status == 1
    assert list(pd.read_csv(io.StringIO(out))["station"]) == ["DRAO", "NRC1"]


def test_a_quoted_field_broken_by_a_line_end(program):
    text = ("week,tow,note\n"
            "2005,481530,\"rain\n"
            "light\"\n"
            "2005,481531,clear\n")
    status, out, err = run(program, TABLE + ["--on-error", "keep"], text)
    assert status == 1
    assert err == ("tolmerand: line 2: column 3: quote not closed\n"
                   "tolmerand: line 3: column 2 (tow) missing: the line has 1 column\n")
    frame = pd.read_csv(io.StringIO(out), dtype=str, keep_default_na=False)
    assert list(frame.columns) == ["week", "tow", "note", "utc", "gps_week", "error"]
    assert list(frame["utc"]) == ["", "", "2018-06-15T13:45:13.000"]
    assert list(frame["note"]) == ["", "", "clear"]


def test_ragged_rows_and_long_lines_keep_the_header_columns(program):
    text = ("week,tow\n"
            "2005,481531,\n"          # one field more than the header
            + "7" * 5000 + "\n"       # too long to read
            "2005,481532\n")
    status, out, err = run(program, TABLE + ["--on-error", "keep"], text)
    assert status == 1
    assert err == ("tolmerand: line 2: the line has 3 columns, the header 2\n"
                   "tolmerand: line 3: longer than 4096 bytes, skipped\n")
    assert out == ("week,tow,utc,gps_week,error\n"
                   ",,,,\"the line has 3 columns, the header 2\"\n"
                   ",,,,\"longer than 4096 bytes, skipped\"\n"
                   "2005,481532,2018-06-15T13:45:14.000,2005,\n")
    frame = pd.read_csv(io.StringIO(out), dtype=str, keep_default_na=False)
    assert list(frame["gps_week"]) == ["", "", "2005"]
    assert all(len(r) == 5 for r in rows(out))


def test_lines_ended_by_a_carriage_return_alone(program):
    status, out, err = run(program, ["--batch", "--gps", "--json", "--fields", "gps_week,utc"],
                           "2005 481530\r2005 481531\r2005 481532\r")
    assert (status, err) == (0, "")
    assert [json.loads(line)["utc"] for line in out.splitlines()] == [
        "2018-06-15T13:45:12.000", "2018-06-15T13:45:13.000", "2018-06-15T13:45:14.000"]
    # A table of old Mac OS lines, read back by pandas.
    status, out, err = run(program, TABLE, "week,tow\r2005,481530\r\n2005,481531\r")
    assert (status, err) == (0, "")
    frame = pd.read_csv(io.StringIO(out), dtype=str)
    assert list(frame["utc"]) == ["2018-06-15T13:45:12.000", "2018-06-15T13:45:13.000"]
