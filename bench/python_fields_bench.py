#!/usr/bin/python3
"""The Python module's fields() side by side for two builds of the module, in one run:
the milliseconds of tolmerand.fields(t, names) on the same instants for a few choices of
names (one calendar text, one measure, a week and its second, every field).

    /usr/bin/python3 bench/python_fields_bench.py OLD_PYTHONPATH NEW_PYTHONPATH [--rows 1000000]

Each module runs in a process of its own, on one thread, the two taking turns --rounds
times; each figure is the median of --runs calls in a turn, and the table shows the
lowest of the turns (the least disturbed by other work on the machine).
"""
import argparse
import json
import os
import subprocess
import sys

CHOICES = {"utc": ["utc"], "mjd": ["mjd"],
           "gps_week,gps_second_of_week": ["gps_week", "gps_second_of_week"], "all": None}

CHILD = r"""
import json, statistics, sys, time
import numpy as np
import tolmerand
tolmerand.set_threads(1)
rows, runs = int(sys.argv[1]), int(sys.argv[2])
choices = json.loads(sys.argv[3])
rng = np.random.default_rng(2005)
t = tolmerand.from_gps(rng.integers(1024, 2560, rows), rng.integers(0, 604800000, rows) / 1000.0)
out = {}
for name, names in choices.items():
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        tolmerand.fields(t, names)
        times.append(time.perf_counter() - start)
    out[name] = statistics.median(times) * 1e3
print(json.dumps(out))
"""


def turn(path, rows, runs):
    env = dict(os.environ, PYTHONPATH=path)
    done = subprocess.run([sys.executable, "-c", CHILD, str(rows), str(runs), json.dumps(CHOICES)],
                          env=env, check=True, capture_output=True, text=True)
    return json.loads(done.stdout)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("old")
    p.add_argument("new")
    p.add_argument("--rows", type=int, default=1000000)
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--rounds", type=int, default=3)
    a = p.parse_args()
    best = {"old": {}, "new": {}}
    for _ in range(a.rounds):
        for which in ("old", "new"):
            for name, ms in turn(getattr(a, which), a.rows, a.runs).items():
                best[which][name] = min(ms, best[which].get(name, ms))
    print(f"{'names':32} {'old ms':>9} {'new ms':>9} {'new/old':>8}")
    for name in CHOICES:
        old, new = best["old"][name], best["new"][name]
        print(f"{name:32} {old:9.1f} {new:9.1f} {new / old:8.2f}")


if __name__ == "__main__":
    main()
