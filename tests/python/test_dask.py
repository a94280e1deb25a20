"""The same function on a Dask dataframe: a LocalCluster of two worker
processes converts a partitioned table of GPS week/second columns (the example
examples/dask_weeks.py), and the result equals the single-process one. The
cluster is stopped at the end, also when the test fails."""
import logging
import os
import sys

import pytest

EXAMPLES = os.path.join(os.path.dirname(__file__), "..", "..", "examples")


@pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")
def test_partitions_on_a_local_cluster(tmp_path, monkeypatch):
    pd = pytest.importorskip("pandas")
    pytest.importorskip("dask.dataframe")
    distributed = pytest.importorskip("dask.distributed")
    examples = os.path.abspath(EXAMPLES)
    # The workers import the example's module by name, as they would a user's.
    monkeypatch.syspath_prepend(examples)
    monkeypatch.setenv("PYTHONPATH", os.pathsep.join([examples, os.environ.get("PYTHONPATH", "")]))
    import dask_weeks

    table = dask_weeks.week_table(20000, seed=7)
    # Two processes of one thread each; no dashboard; spill files under tmp_path;
    # generous time-outs for a loaded two-core machine.
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None, local_directory=str(tmp_path),
                                  silence_logs=logging.ERROR, death_timeout=120) as cluster, \
            distributed.Client(cluster, timeout=120) as client:
        client.wait_for_workers(2, timeout=120)
        result = dask_weeks.convert_on_cluster(table, client, partitions=6)
        workers = client.run(lambda: os.getpid())
    assert len(set(workers.values())) == 2 and os.getpid() not in workers.values()
    expected = dask_weeks.add_utc_mjd(table)
    pd.testing.assert_frame_equal(result, expected)
    assert list(result.columns) == ["week", "second", "utc", "mjd"]
    assert result["utc"].str.len().min() == 23  # 2018-06-15T13:45:12.500
