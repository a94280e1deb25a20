"""The table of date texts the command line reads too (tests/data/epoch_texts.json, its
path given by CTest as TOLMERAND_EPOCH_TEXTS; ZonedDate.ReadsTheSharedTableOfDateTexts in
tests/ModernEpochTexts_test.cpp runs the program on it): tolmerand.from_iso reads each row
to the same instant, or refuses it with the same reason."""
import json
import os

import numpy as np
import pytest

import tolmerand

ROWS = json.load(open(os.environ["TOLMERAND_EPOCH_TEXTS"], encoding="utf-8"))["rows"]
GPS_EPOCH = np.datetime64("1980-01-06T00:00:00", "ns")


def instant(iso):
    """The instant of a GPS-time ISO text, counted by numpy's calendar."""
    return int((np.datetime64(iso, "ns") - GPS_EPOCH).astype(np.int64))


@pytest.mark.parametrize("row", ROWS, ids=[f"{r['text']}{' utc' if r['utc'] else ''}" for r in ROWS])
def test_reads_as_the_command_line(row):
    if "expect" in row:
        assert tolmerand.from_iso([row["text"]], utc=row["utc"]).tolist() == [instant(row["expect"])]
        assert tolmerand.fields(tolmerand.from_iso([row["text"]], utc=row["utc"]), "gps_time",
                                precision=9)["gps_time"].tolist() == [row["expect"]]
    else:
        with pytest.raises(ValueError) as e:
            tolmerand.from_iso([row["text"]], utc=row["utc"])
        assert str(e.value) == f"element 0: {row['error']} (text={row['text']!r})"


def test_marks_the_refused_rows():
    texts = [r["text"] for r in ROWS if not r["utc"]]
    t = tolmerand.from_iso(texts, errors="mask")
    assert t.mask.tolist() == ["error" in r for r in ROWS if not r["utc"]]
