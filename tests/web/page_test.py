#!/usr/bin/env python3
"""The web page (web/, built by `cmake --build build-web --target web`) against
the native program: in headless Chromium, the page served on 127.0.0.1, for a
few hundred random command lines of every input form with the modern
interface's options, and for bad ones, the page's text record (#record), its
JSON (#json) and its messages equal the program's standard output of the line,
of the line with --json, and its standard error, byte for byte. The fragment
of the address opens the page on a conversion (over http, and from the folder
by file://), `#--calendar YYYY` shows that year's weeks (those of
`--calendar YYYY --html`), the Now button follows the clock, a leap-seconds.list
chosen on the page is checked with the program's messages, and the page does
not scroll sideways at 360 px.

Exit status 77 (skipped) when Chromium or the built page is missing, but in CI
(CI=true), where that is a failure.

    page_test.py --web-dir build-web/web --program build/tolmerand [--cases 300]
    page_test.py ... --screenshots doc     # also writes doc/web-1280.png, doc/web-360.png
"""

import argparse
import json
import os
import random
import shlex
import subprocess
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium  # noqa: E402

SKIP = 77


def native(program, line, leap_file=None):
    """(status, stdout, stderr) of the program for `line`, as a shell splits it."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("TOLMERAND_LEAP_SECONDS", "COLUMNS", "NO_COLOR")}
    args = shlex.split(line)
    if args[:1] == ["tolmerand"]:  # the program's name, as the page takes it
        args = args[1:]
    if leap_file and "--leap-seconds" not in args:
        args = ["--leap-seconds", leap_file] + args
    p = subprocess.run([program] + args, capture_output=True, env=env,
                       stdin=subprocess.DEVNULL)
    return p.returncode, p.stdout.decode(), p.stderr.decode()


# ---- Random command lines ---------------------------------------------------


def fraction(rng, digits=None):
    digits = rng.choice([0, 0, 1, 3, 6, 9]) if digits is None else digits
    if digits == 0:
        return ""
    return "." + "".join(rng.choice("0123456789") for _ in range(digits))


def date_text(rng, sep="T"):
    year = rng.randint(1980, 2040)
    month, day = rng.randint(1, 12), rng.randint(1, 28)
    text = "%04d-%02d-%02d" % (year, month, day)
    if rng.random() < 0.8:
        text += "%s%02d:%02d:%02d%s" % (sep, rng.randint(0, 23), rng.randint(0, 59),
                                       rng.randint(0, 59), fraction(rng))
    return text


def epoch_words(rng):
    """One epoch in a random input form."""
    form = rng.choice(["gps", "gal", "bds", "date", "doy", "ydec", "mjd", "jd", "unix", "sinex",
                       "gps-seconds", "file-name"])
    if form in ("gps", "gal", "bds"):
        return "--%s %d %d%s" % (form, rng.randint(0, 2400), rng.randint(0, 604799),
                                 fraction(rng))
    if form == "date":
        text = date_text(rng)
        if "T" in text and rng.random() < 0.2:
            text += rng.choice(["Z", "+05:30", "-08:00"])
        return "--date " + text
    if form == "doy":
        return "--doy %04d-%03d" % (rng.randint(1980, 2040), rng.randint(1, 365)) + (
            "T%02d:%02d:%02d%s" % (rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59),
                                   fraction(rng)) if rng.random() < 0.7 else "")
    if form == "ydec":
        return "--ydec %d%s" % (rng.randint(1980, 2040), fraction(rng, rng.randint(1, 10)))
    if form == "mjd":
        return "--mjd %d%s" % (rng.randint(44244, 66000), fraction(rng))
    if form == "jd":
        return "--jd %d%s" % (rng.randint(2444245, 2466000), fraction(rng))
    if form == "unix":
        return "--unix %d%s" % (rng.randint(315964800, 2200000000), fraction(rng))
    if form == "sinex":
        return "--sinex %02d:%03d:%05d" % (rng.randint(0, 40), rng.randint(1, 365),
                                          rng.randint(0, 86399))
    if form == "gps-seconds":
        return "--gps-seconds %d%s" % (rng.randint(0, 1500000000), fraction(rng))
    year, doy = rng.randint(1994, 2040), rng.randint(1, 365)
    return "--file-name " + rng.choice([
        "ALGO00CAN_R_%04d%03d%02d00_01D_30S_MO.crx.gz" % (year, doy, rng.randint(0, 23)),
        "IGS0OPSFIN_%04d%03d0000_01D_15M_ORB.SP3" % (year, doy),
        "algo%03d0.%02do" % (doy, year % 100),
    ])


def options(rng, epoch):
    """Options of the modern interface that go with one epoch."""
    words = []
    if rng.random() < 0.25 and not epoch.startswith(("--gps", "--gal", "--bds", "--file-name",
                                                      "--unix")):
        words.append("--utc")
    if rng.random() < 0.15:
        words.append("--precision %d" % rng.randint(0, 9))
    if rng.random() < 0.15:
        words.append("--add %s" % rng.choice(["1s", "-2.5s", "1d", "3h", "604800s", "0.001s"]))
    if rng.random() < 0.1:
        words.append("--fields " + rng.choice(["mjd,gps_week", "utc,gps_seconds,tt",
                                               "day_of_year,glonass_time,sinex"]))
    if rng.random() < 0.08:
        words.append("--format " + rng.choice(["'{mjd:.3} {gps_week}'", "{rinex_day_start}",
                                               '"week {gps_week} day {day_of_year}"']))
    if rng.random() < 0.05:
        words.append("--until %s --step %s" % (epoch.split(" ", 1)[1], rng.choice(["1s", "1d"])))
    return words


BAD_LINES = [
    "--gps 2005", "--gps 2005 x", "--gps 12000 0", "--date 2018-02-29", "--date 2018-13-01",
    "--mjd abc", "--frobnicate", "--jsn --gps 2005 0", "--calendar 1979", "--calendar 2019-13",
    "--gps 2005 0 --format '{nope}'", "--file-name x", "--gps 2005 0 --precision 99",
    "--utc --gps 2005 0 --step", "--date 2016-12-31T23:59:60", "--leap-seconds missing.list --gps 0 0",
    "", "--", "1 2018 6 15", "--json --csv --gps 2005 0", "--gps 2005 604800",
]

FIXED_LINES = [
    "--gps 2005 481530.5", "--date 2016-12-31T23:59:60.5Z", "--utc --date 2016-12-31T23:59:60.5",
    "--gps 2005 481530.5 --json", "--gps 981 481530.5 --week-bits 10 --near 2018-01-01",
    "tolmerand --mjd 58284.573269676", "--calendar 2027", "--calendar 2019-04",
    "--calendar 2016-11 --months 3", "--leap-info", "--help", "--version",
    "--utc --date 2016-12-31T23:59:59 --add 2s --since 2016-12-31T23:59:58",
    "--csv --date 2018-01-31 --until 2018-06-30 --step 1mo",
    "--file-name IGS0OPSFIN_20181660000_01D_15M_ORB.SP3.gz",
    "--gps 2005 481530.5 --format {mjd:.18}|{decimal_year:020.12}|{second_of_day:>12.4}",
]


def random_lines(count, seed):
    rng = random.Random(seed)
    lines = list(FIXED_LINES) + list(BAD_LINES)
    while len(lines) < count:
        epoch = epoch_words(rng)
        words = [epoch] + options(rng, epoch)
        rng.shuffle(words)
        lines.append(" ".join(words))
    return lines


# ---- The page -----------------------------------------------------------------

SHOWN = """(() => {
  const text = (id) => document.getElementById(id).textContent;
  return {record: text('record'), json: text('json'), messages: text('messages'),
          status: Number(document.body.dataset.status), runs: Number(document.body.dataset.runs)};
})()"""


def convert_on_page(browser, line):
    return browser.evaluate("document.getElementById('command').value = %s;"
                            " tolmerandPage.convert(); %s" % (json.dumps(line), SHOWN))


def expected(program, line, leap_file=None):
    status, out, err = native(program, line, leap_file)
    words = shlex.split(line) if line.strip() else []
    if "--json" in words:
        _, record, _ = native(program, " ".join(shlex.quote(w) for w in words if w != "--json"),
                              leap_file)
        return {"record": record, "json": out, "messages": err, "status": status}
    json_out = ""
    if status == 0 and "--calendar" not in words:
        json_status, json_out, _ = native(program, line + " --json", leap_file)
        if json_status != 0 or not json_out.startswith(("{", "[")):
            json_out = ""
    return {"record": out, "json": json_out, "messages": err, "status": status}


class Failures:
    def __init__(self):
        self.count = 0

    def check(self, what, got, want):
        if got == want:
            return
        self.count += 1
        if self.count <= 20:
            print("FAIL %s\n  page:    %r\n  program: %r" % (what, got, want))


def check_lines(browser, program, lines, failures):
    for line in lines:
        if line.strip() == "" or not (line.lstrip().startswith("-") or line.startswith("tolmerand")):
            continue  # the page runs the modern interface only: checked below
        got = convert_on_page(browser, line)
        want = expected(program, line)
        for key in ("record", "json", "messages", "status"):
            failures.check("%s [%s]" % (line, key), got[key], want[key])


def check_fragment(browser, server, program, failures):
    """The fragment opens the page on its line, and a new fragment converts again."""
    line = "--gps 2005 481530.5"
    browser.navigate(server.url("index.html#" + urllib.parse.quote(line)))
    browser.wait_for("document.body.dataset.runs >= 1")
    got = browser.evaluate(SHOWN)
    failures.check("#" + line, got["record"], native(program, line)[1])
    failures.check("#%s: the input line" % line,
                   browser.evaluate("document.getElementById('command').value"), line)
    for year in (1980, 2027, 2199):
        calendars = browser.evaluate("Number(document.body.dataset.calendars || 0)")
        browser.evaluate("location.hash = %s" % json.dumps("#--calendar%%20%d" % year))
        browser.wait_for("Number(document.body.dataset.calendars || 0) > %d" % calendars)
        html = native(program, "--calendar %d --html" % year)[1]
        body = html[html.index("<body>") + len("<body>"):html.index("</body>")].strip()
        shown = browser.evaluate(
            "document.getElementById('calendar').shadowRoot.innerHTML")
        failures.check("#--calendar %d: the calendar's body" % year, body in shown, True)
        weeks = browser.evaluate(
            "[...document.getElementById('calendar').shadowRoot.querySelectorAll("
            "'tbody th')].map(e => e.textContent)")
        want_weeks = []
        for row in body.split("<tr><th scope=\"row\">")[1:]:
            want_weeks.append(row.split("</th>", 1)[0])
        failures.check("#--calendar %d: the weeks" % year, weeks, want_weeks)
        failures.check("#--calendar %d: the record" % year,
                       browser.evaluate("document.getElementById('record').textContent"),
                       native(program, "--calendar %d" % year)[1])
    # An unmatched quote is the page's own usage error: a message and status 2.
    got = convert_on_page(browser, "--format '{mjd} --gps 2005 0")
    failures.check("unmatched quote", (got["status"], got["record"], got["messages"]),
                   (2, "", "tolmerand: unmatched ' in the command line\n"
                           "Try 'tolmerand --help' for more information.\n"))
    # An output beyond the page's 1 MiB ends as on a full device.
    got = convert_on_page(browser, "--gps 0 0 --until 2000 0 --step 1s")
    failures.check("a range beyond 1 MiB",
                   (got["status"], len(got["record"]), got["json"], got["messages"]),
                   (74, 1 << 20, "", "tolmerand: writing standard output: File too large\n"))
    # --now converts the clock's epoch; the Now button follows the clock, a
    # conversion a second, until pressed again.
    got = convert_on_page(browser, "--now")
    failures.check("--now", (got["status"], got["messages"], "gps_time" in got["json"]),
                   (0, "", True))
    runs = browser.evaluate("document.getElementById('now').click();"
                            " Number(document.body.dataset.runs)")
    browser.wait_for("Number(document.body.dataset.runs) >= %d" % (runs + 2), timeout=10)
    following = browser.evaluate("[document.getElementById('command').value,"
                                 " document.getElementById('now').getAttribute('aria-pressed')]")
    browser.evaluate("document.getElementById('now').click()")
    failures.check("the Now button", following, ["--now", "true"])
    failures.check("the Now button pressed again",
                   browser.evaluate("document.getElementById('now').getAttribute('aria-pressed')"),
                   "false")


def check_file_url(browser, web_dir, program, failures):
    """The page opened from its folder (file://), the module inlined in its script."""
    line = "--gal 981 481530.5"
    url = "file://" + urllib.parse.quote(os.path.abspath(os.path.join(web_dir, "index.html")))
    browser.navigate(url + "#" + urllib.parse.quote(line))
    browser.wait_for("document.body.dataset.runs >= 1")
    failures.check("file:// " + line, browser.evaluate(SHOWN)["record"], native(program, line)[1])


def check_leap_file(browser, program, failures, folder):
    """A leap-seconds.list from the file chooser: used when its hash matches,
    the program's message when not."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fuzz",
                          "corpus", "leapseconds", "published")
    with open(source, "rb") as f:
        good = f.read()
    bad = good.replace(b"\t37\t", b"\t38\t", 1)
    for name, data in (("leap-seconds.list", good), ("broken.list", bad)):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
        runs = browser.evaluate("Number(document.body.dataset.runs)")
        browser.send("DOM.enable")
        document = browser.send("DOM.getDocument")
        node = browser.send("DOM.querySelector", {"nodeId": document["root"]["nodeId"],
                                                  "selector": "#leap-file"})
        browser.send("DOM.setFileInputFiles", {"files": [path], "nodeId": node["nodeId"]})
        browser.wait_for("Number(document.body.dataset.runs) > %d" % runs)
        status, info, err = native(program, "--leap-info", path)
        shown = browser.evaluate("[document.getElementById('leap-info').textContent,"
                                 " document.getElementById('leap-messages').textContent]")
        if status == 0:
            failures.check(name + ": --leap-info", shown[0], info.replace(path, name))
        else:
            failures.check(name + ": message", shown[1], err.replace(path, name))
        os.remove(path)
    browser.evaluate("document.getElementById('leap-builtin').click()")


def screenshots(browser, server, folder):
    """No sideways scrolling at 1280 and 360 px, for a record with its month and
    for a year's calendar; the README's screenshots of the first."""
    for width, height in ((1280, 900), (360, 740)):
        browser.set_width(width, height, mobile=width < 500)
        for line in ("--calendar 2027", "--gps 2005 481530.5"):
            browser.navigate("about:blank")
            browser.wait_for("location.href === 'about:blank'")
            browser.navigate(server.url("index.html#" + urllib.parse.quote(line)))
            browser.wait_for("Number(document.body.dataset.calendars || 0) >= 1")
            scroll = browser.evaluate("document.documentElement.scrollWidth")
            if scroll > width:
                print("FAIL %s: the page scrolls sideways at %d px (%d px wide)"
                      % (line, width, scroll))
                return False
        if folder:
            path = os.path.join(folder, "web-%d.png" % width)
            browser.screenshot(path, full_page=False)
            grey_scale(path)
    return True


def grey_scale(path):
    """The page is black, white and greys: its PNG in one grey channel, smaller,
    where Pillow is installed."""
    try:
        from PIL import Image
    except ImportError:
        return
    with Image.open(path) as image:
        grey = image.convert("L")
    grey.save(path, optimize=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--web-dir", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--cases", type=int, default=300)
    parser.add_argument("--seed", type=int, default=20261217)
    parser.add_argument("--screenshots", help="a folder for web-1280.png and web-360.png")
    args = parser.parse_args()

    in_ci = os.environ.get("CI", "").lower() in ("1", "true", "yes")
    missing = []
    if not chromium.find_chromium():
        missing.append("chromium (apt-get install chromium)")
    if not os.path.exists(os.path.join(args.web_dir, "index.html")):
        missing.append("the page in %s (emcmake cmake -S . -B build-web -G Ninja && "
                       "cmake --build build-web --target web)" % args.web_dir)
    if missing:
        print(("FAIL" if in_ci else "SKIP") + ": missing " + "; ".join(missing))
        return 1 if in_ci else SKIP

    failures = Failures()
    lines = random_lines(args.cases, args.seed)
    scratch = os.path.join(os.path.dirname(os.path.abspath(args.program)), "web-test")
    os.makedirs(scratch, exist_ok=True)
    with chromium.StaticServer(args.web_dir) as server, chromium.Chromium() as browser:
        browser.navigate(server.url("index.html"))
        browser.wait_for("document.body.dataset.runs >= 1")
        check_lines(browser, args.program, lines, failures)
        check_fragment(browser, server, args.program, failures)
        check_leap_file(browser, args.program, failures, scratch)
        check_file_url(browser, args.web_dir, args.program, failures)
        if not screenshots(browser, server, args.screenshots):
            failures.count += 1
    print("%d command lines compared with the program; %d failures" % (len(lines), failures.count))
    return 1 if failures.count else 0


if __name__ == "__main__":
    sys.exit(main())
