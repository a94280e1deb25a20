#!/usr/bin/python3
"""The Python module's speed and memory, side by side in one run: GPS
week/second pairs to UTC texts and MJD by tolmerand (from_gps, fields) and by
astropy.time on whole arrays doing the same, and every quantity per element
against the C++ batch path of the program (tolmerand --batch --gps --csv).

    cmake -S . -B build -G Ninja && cmake --build build
    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py [--rows 10000000]

Each contender runs in a process of its own (its peak memory is its own),
--runs times (tolmerand and the program; astropy once), on the same epochs:
random GPS weeks 1024 to 2559 and seconds of week with millisecond fractions.
Figures: the median wall and processor (user + system) times of the
conversion alone (the data made and the modules imported before the clock
starts), nanoseconds per element, and the peak resident memory above that of
the same process with no rows, per element. The outputs are checked against
each other on the first --check rows first. Goals: astropy / tolmerand >= 50
(wall); tolmerand / program per element <= 2.
(Debian: python3-astropy for the peer, time for the program's figures.)
"""
import argparse
import io
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
import warnings

import numpy as np

SEED = 2005


def epochs(rows):
    rng = np.random.default_rng(SEED)
    week = rng.integers(1024, 2560, rows)
    second = rng.integers(0, 604800000, rows) / 1000.0
    return week, second


# ---- The contenders, each in its own process -------------------------------------------

def run_tolmerand(week, second, everything=False, datetime64=False):
    """from_gps, then UTC texts and MJD (or every field; or UTC as datetime64[ns] and MJD,
    which writes 8 bytes an element where the texts write 92)."""
    import tolmerand

    start, cpu = time.perf_counter(), time.process_time()
    t = tolmerand.from_gps(week, second)
    if datetime64:
        out = {"utc": tolmerand.to_datetime64(t, utc=True).values,
               "mjd": tolmerand.fields(t, ["mjd"])["mjd"]}
    else:
        out = tolmerand.fields(t, None if everything else ["utc", "mjd"])
    return time.perf_counter() - start, time.process_time() - cpu, out


FRAME_NAMES = ["utc", "mjd", "gps_week", "utc_provisional"]
# The contenders that convert instants made before the clock starts: what each calls.
ON_INSTANTS = {
    "utc": lambda tolmerand, t: tolmerand.fields(t, ["utc"]),
    "fields4": lambda tolmerand, t: tolmerand.fields(t, FRAME_NAMES),
    "frame4": lambda tolmerand, t: tolmerand.to_dataframe(t, FRAME_NAMES),
    "frame4-datetime64": lambda tolmerand, t: tolmerand.to_dataframe(t, FRAME_NAMES,
                                                                     datetime64=True),
    "datetime64": lambda tolmerand, t: tolmerand.to_datetime64(t, utc=True),
}


def run_on_instants(which, week, second):
    import pandas  # noqa: F401  (imported before the clock, as the other modules)
    import tolmerand

    t = tolmerand.from_gps(week, second)
    start, cpu = time.perf_counter(), time.process_time()
    ON_INSTANTS[which](tolmerand, t)
    return time.perf_counter() - start, time.process_time() - cpu, None


def run_astropy(week, second):
    from astropy.time import Time
    from astropy.utils import iers

    iers.conf.auto_download = False
    warnings.simplefilter("ignore")
    start, cpu = time.perf_counter(), time.process_time()
    gps = Time(week * 604800 + second, format="gps")  # GPS seconds since 1980-01-06
    utc = gps.utc
    utc.precision = 3
    texts = utc.isot
    tai = gps.tai  # MJD on GPS time: TAI - 19 s
    mjd = (tai.jd1 - 2400000.5) + (tai.jd2 - 19 / 86400)
    return time.perf_counter() - start, time.process_time() - cpu, {"utc": texts, "mjd": mjd}


def peak_memory():
    """This process's peak resident memory in bytes (VmHWM: from its exec on)."""
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    return 0


def child(which, rows):
    week, second = epochs(rows)
    if which == "astropy":
        wall, cpu, _ = run_astropy(week, second)
    elif which in ON_INSTANTS:
        try:
            wall, cpu, _ = run_on_instants(which, week, second)
        except TypeError:  # an earlier build without that argument
            wall, cpu = float("nan"), float("nan")
    else:
        wall, cpu, _ = run_tolmerand(week, second, everything=which == "tolmerand-all",
                                     datetime64=which == "tolmerand-datetime64")
    print(json.dumps({"wall": wall, "cpu": cpu, "peak": peak_memory()}))


def measure(command, report=True, threads=None, path=None):
    """Runs `command`: its wall and processor seconds (the conversion's alone when it
    reports them, else the whole process's) and its peak resident memory in bytes (its
    own report, else GNU time's: a child's own count would start at this process's)."""
    env = dict(os.environ)
    if threads is not None:
        env["TOLMERAND_THREADS"] = str(threads)
    if path is not None:
        env["PYTHONPATH"] = path
    timer = [] if report else ["/usr/bin/time", "-f", "%e %U %S %M"]
    start = time.perf_counter()
    p = subprocess.run(timer + command, stdin=subprocess.DEVNULL, env=env, check=False,
                       stdout=subprocess.PIPE if report else subprocess.DEVNULL,
                       stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    if p.returncode != 0:
        sys.exit(f"failed: {' '.join(command)}\n{p.stderr.decode()}")
    if report:
        got = json.loads(p.stdout)
        return got["wall"], got["cpu"], got["peak"]
    wall, user, system, peak = p.stderr.split()[-4:]
    return float(wall), float(user) + float(system), int(peak) * 1024


# ---- The parent ---------------------------------------------------------------------------

def check(rows, program, workdir):
    """The contenders agree on the first `rows` epochs."""
    import pandas as pd

    week, second = epochs(rows)
    _, _, ours = run_tolmerand(week, second)
    try:
        _, _, peer = run_astropy(week, second)
        assert (ours["utc"] == peer["utc"]).all(), "UTC texts differ from astropy's"
        assert np.abs(ours["mjd"] - peer["mjd"]).max() < 1e-9, "MJD differs from astropy's"
        print(f"check: {rows} rows, the same UTC texts and MJD (within 1e-9 d) as astropy")
    except ImportError:
        print("check: astropy not installed (python3-astropy): no astropy figures")
    path = os.path.join(workdir, "check.txt")
    write_lines(path, week, second)
    out = subprocess.run([program, "--batch", "--gps", "--csv", path], capture_output=True,
                         check=True).stdout
    csv = pd.read_csv(io.BytesIO(out))
    assert (csv["utc"].to_numpy() == ours["utc"]).all(), "UTC texts differ from the program's"
    print(f"check: {rows} rows, the same UTC texts as tolmerand --batch --gps --csv")


def write_lines(path, week, second):
    import pandas as pd

    pd.DataFrame({"w": week, "s": second}).to_csv(path, sep=" ", header=False, index=False,
                                                  float_format="%.3f")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rows", type=int, default=10_000_000,
                        help="epochs to UTC texts and MJD (default 10 000 000)")
    parser.add_argument("--all-rows", type=int, default=1_000_000,
                        help="epochs to all 27 fields (default 1 000 000: 0.7 kB each)")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--check", type=int, default=100_000)
    parser.add_argument("--program", default="build/tolmerand")
    parser.add_argument("--no-astropy", action="store_true")
    parser.add_argument("--before", metavar="PYTHONPATH",
                        help="an earlier build's module (its PYTHONPATH), measured beside")
    parser.add_argument("--child", nargs=2, metavar=("WHICH", "ROWS"), help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.child:
        return child(args.child[0], int(args.child[1]))

    import tolmerand

    threads = tolmerand.get_threads()
    rows, all_rows = args.rows, args.all_rows
    me = [sys.executable, os.path.abspath(__file__), "--child"]
    results = {}

    def median_of(name, n, command, runs, report=True, threads=None, path=None):
        got = [measure(command, report, threads, path) for _ in range(runs)]
        results[name] = (n,) + tuple(statistics.median(g[k] for g in got) for k in range(3))

    builds = [("", None)] + ([("before: ", args.before)] if args.before else [])
    with tempfile.TemporaryDirectory() as workdir:
        check(args.check, args.program, workdir)
        path = os.path.join(workdir, "epochs.txt")
        write_lines(path, *epochs(rows))
        base = {name: measure(me + [name, "0"])[2] for name in ("tolmerand", "astropy")}
        for tag, build in builds:
            median_of(tag + "tolmerand", rows, me + ["tolmerand", str(rows)], args.runs,
                      threads=1, path=build)
            if threads > 1:
                median_of(tag + "tolmerand-threads", rows, me + ["tolmerand", str(rows)],
                          args.runs, threads=threads, path=build)
            median_of(tag + "tolmerand-datetime64", rows, me + ["tolmerand-datetime64", str(rows)],
                      args.runs, path=build)
            for which in ON_INSTANTS:
                median_of(tag + which, rows, me + [which, str(rows)], args.runs, path=build)
            median_of(tag + "tolmerand-all", all_rows, me + ["tolmerand-all", str(all_rows)],
                      args.runs, threads=1, path=build)
        median_of("program", rows, [args.program, "--batch", "--gps", "--csv", path], args.runs,
                  report=False)
        median_of("program-utc", rows, [args.program, "--batch", "--gps", "--fields", "utc", path],
                  args.runs, report=False)
        if not args.no_astropy:
            median_of("astropy", rows, me + ["astropy", str(rows)], 1)

    def line(label, name, baseline=0):
        n, wall, cpu, peak = results[name]
        print(f"  {label:58s} {n:9d} {wall:8.3f} {cpu:8.3f} {cpu / n * 1e9:8.0f} "
              f"{peak / 2**20:8.0f} {(peak - baseline) / n:6.0f}")

    def ratio(a, b, k):  # per element
        return (results[a][k] / results[a][0]) / (results[b][k] / results[b][0])

    print(f"medians of {args.runs} runs (astropy: 1); processor = user + system; "
          f"B/elem = peak memory above an empty run, per element; {threads} threads by default")
    print(f"  {'':58s} {'rows':>9s} {'wall s':>8s} {'cpu s':>8s} {'ns/elem':>8s} "
          f"{'peak MiB':>8s} {'B/elem':>6s}")
    if "astropy" in results:
        line("astropy.time: Time(gps), utc.isot, tai.mjd", "astropy", base["astropy"])
    line("program: tolmerand --batch --gps --csv, 27 fields", "program")
    line("program: tolmerand --batch --gps --fields utc", "program-utc")
    for tag, _ in builds:
        t = base["tolmerand"]
        line(f"{tag}from_gps, fields utc + mjd (1 thread)", tag + "tolmerand", t)
        if tag + "tolmerand-threads" in results:
            line(f"{tag}from_gps, fields utc + mjd ({threads} threads)", tag + "tolmerand-threads", t)
        line(f"{tag}from_gps, utc as datetime64, mjd ({threads} threads)",
             tag + "tolmerand-datetime64", t)
        line(f"{tag}fields(t, ['utc'])", tag + "utc", t)
        line(f"{tag}fields(t, 4 names)", tag + "fields4", t)
        line(f"{tag}to_dataframe(t, the same 4 names)", tag + "frame4", t)
        line(f"{tag}to_dataframe(t, the same 4 names, datetime64=True)", tag + "frame4-datetime64", t)
        line(f"{tag}to_datetime64(t, utc=True)", tag + "datetime64", t)
        line(f"{tag}from_gps, all 27 fields (1 thread)", tag + "tolmerand-all", t)
    for tag, _ in builds:
        print(f"  {tag or 'now: '}")
        fastest = tag + ("tolmerand-threads" if threads > 1 else "tolmerand")
        if "astropy" in results:
            print(f"    astropy / tolmerand, utc + mjd, wall: 1 thread "
                  f"{ratio('astropy', tag + 'tolmerand', 1):.1f}x, {threads} threads "
                  f"{ratio('astropy', fastest, 1):.1f}x (goal >= 50x); UTC as datetime64 "
                  f"{ratio('astropy', tag + 'tolmerand-datetime64', 1):.1f}x")
        print(f"    fields utc / program --fields utc per element: wall "
              f"{ratio(tag + 'utc', 'program-utc', 1):.2f}, processor "
              f"{ratio(tag + 'utc', 'program-utc', 2):.2f} (goal <= 1)")
        print(f"    to_dataframe / fields, 4 names, wall: {ratio(tag + 'frame4', tag + 'fields4', 1):.2f},"
              f" datetime64=True {ratio(tag + 'frame4-datetime64', tag + 'fields4', 1):.2f} "
              f"(goal <= 1.5)")
        print(f"    tolmerand / program, processor per element: utc + mjd "
              f"{ratio(tag + 'tolmerand', 'program', 2):.2f}, all 27 fields "
              f"{ratio(tag + 'tolmerand-all', 'program', 2):.2f} (goal <= 2)")


if __name__ == "__main__":
    main()
