#!/usr/bin/env python3
"""How fast the web page converts, in headless Chromium: the time from the
start of the page's load to its first conversion shown, and the time of each
later conversion (the input line run as text, as JSON and, for a new month,
as the calendar's HTML), with the module's size, plain and gzip-compressed.

    /usr/bin/python3 bench/web_bench.py build-web/web [--loads 10] [--conversions 300]

Aims: the first conversion within 200 ms of the load, each later one within
5 ms, the module at most 2 MB. A measurement, not a test: it reports and
says which aims it met.
"""

import argparse
import gzip
import json
import os
import statistics
import sys
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import chromium  # noqa: E402
import page_test  # noqa: E402

FIRST_AIM_MS = 200.0
LATER_AIM_MS = 5.0
MODULE_AIM_BYTES = 2 * 1024 * 1024

# Each conversion's time, measured in the page around its own function and
# the style and layout of what it changed (read back by offsetHeight); and
# then, apart, the time of the calendar the page draws after it, in a task
# of its own once the conversion is on the screen.
LATER = """(() => {
  const lines = %s;
  const shown = [], calendars = [];
  const input = document.getElementById('command');
  for (const line of lines) {
    input.value = line;
    let t = performance.now();
    tolmerandPage.convert();
    void document.documentElement.offsetHeight;
    shown.push(performance.now() - t);
    t = performance.now();
    tolmerandPage.showCalendar();
    void document.documentElement.offsetHeight;
    calendars.push(performance.now() - t);
  }
  return [shown, calendars];
})()"""


def percentile(values, p):
    return sorted(values)[int(p * (len(values) - 1))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("web_dir")
    parser.add_argument("--loads", type=int, default=10)
    parser.add_argument("--conversions", type=int, default=300)
    args = parser.parse_args()

    module = os.path.join(args.web_dir, "tolmerand.js")
    with open(module, "rb") as f:
        data = f.read()
    packed = len(gzip.compress(data, 9))
    print("module tolmerand.js: %d bytes (%.2f MB), gzip -9 %d bytes (%.2f MB)"
          % (len(data), len(data) / 2**20, packed, packed / 2**20))

    line = "--gps 2005 481530.5"
    firsts = []
    with chromium.StaticServer(args.web_dir) as server, chromium.Chromium() as browser:
        for _ in range(args.loads):
            browser.navigate("about:blank")
            browser.wait_for("location.href === 'about:blank'")
            browser.navigate(server.url("index.html#" + urllib.parse.quote(line)))
            browser.wait_for("window.tolmerandFirstResult !== undefined"
                             " && performance.timeOrigin > 0")
            firsts.append(browser.evaluate("window.tolmerandFirstResult"))
        lines = [x for x in page_test.random_lines(args.conversions, 1)
                 if x.startswith("--") and "--help" not in x]
        browser.evaluate(LATER % json.dumps(lines[:20]))  # warm-up
        times, calendars = browser.evaluate(LATER % json.dumps(lines))
    first = statistics.median(firsts)
    print("first conversion shown: median %.1f ms after the load began (max %.1f) over %d loads"
          % (first, max(firsts), len(firsts)))
    for name, values in (("later conversions shown", times), ("the calendar after each", calendars)):
        print("%s: median %.2f ms, 90th percentile %.2f ms, 99th %.2f ms, max %.2f ms over %d"
              % (name, statistics.median(values), percentile(values, 0.9),
                 percentile(values, 0.99), max(values), len(values)))
    met = [("module <= 2 MB", len(data) <= MODULE_AIM_BYTES),
           ("first <= %g ms" % FIRST_AIM_MS, first <= FIRST_AIM_MS),
           ("later <= %g ms (99th percentile)" % LATER_AIM_MS,
            percentile(times, 0.99) <= LATER_AIM_MS)]
    for name, ok in met:
        print("%-36s %s" % (name, "met" if ok else "NOT met"))
    print("load average %.2f on %d cores (other work on the machine slows the page too)"
          % (os.getloadavg()[0], os.cpu_count() or 1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
