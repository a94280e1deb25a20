#!/usr/bin/python3
"""A table of GPS week/second columns, split into partitions, gains UTC and MJD
columns on a Dask cluster: the same pandas function a single process would
call, mapped over the partitions. Nothing in tolmerand knows of Dask; each
worker imports tolmerand and converts its partition in one compiled loop.

    PYTHONPATH=build/python python3 examples/dask_weeks.py [ROWS] [SCHEDULER]

Without SCHEDULER a LocalCluster of two worker processes starts here and stops
at the end; with one (e.g. tcp://scheduler:8786) the same code runs on that
cluster, whose workers need tolmerand installed (the python3-tolmerand
package, or cmake --install).
(Debian: python3-dask, python3-distributed.)
"""
import sys

import numpy as np
import pandas as pd

import tolmerand


def add_utc_mjd(frame: pd.DataFrame) -> pd.DataFrame:
    """The partition with the columns utc (ISO 8601 UTC, 23:59:60 in a leap second) and
    mjd (Modified Julian Date on GPS time) of its week and second columns."""
    t = tolmerand.from_gps(frame["week"].to_numpy(), frame["second"].to_numpy())
    return frame.assign(**tolmerand.fields(t, ["utc", "mjd"]))


def week_table(rows: int, seed: int = 1) -> pd.DataFrame:
    """Random GPS weeks 1024 to 2559 and seconds with millisecond fractions."""
    rng = np.random.default_rng(seed)
    return pd.DataFrame({"week": rng.integers(1024, 2560, rows),
                         "second": rng.integers(0, 604800000, rows) / 1000.0})


def convert_on_cluster(table: pd.DataFrame, client, partitions: int = 8) -> pd.DataFrame:
    """add_utc_mjd over the partitions of `table`, on the cluster of `client`."""
    import dask.dataframe as dd

    frame = dd.from_pandas(table, npartitions=partitions)
    meta = add_utc_mjd(table.head(0))  # the result's columns and types, from no rows
    return client.compute(frame.map_partitions(add_utc_mjd, meta=meta)).result()


def main() -> None:
    from dask.distributed import Client, LocalCluster

    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
    table = week_table(rows)
    if len(sys.argv) > 2:
        with Client(sys.argv[2]) as client:
            result = convert_on_cluster(table, client)
    else:
        with LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None) as cluster, \
                Client(cluster) as client:
            result = convert_on_cluster(table, client)
    print(result.head())
    print(f"{len(result)} rows; the same as in one process:",
          result.equals(add_utc_mjd(table)))


if __name__ == "__main__":
    main()
