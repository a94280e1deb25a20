#!/usr/bin/env python3
"""The calendar's pages in a real browser: headless Chromium prints them to
PDF and takes a screenshot, poppler's pdfinfo and pdftotext read the PDFs.

- A year (2019: the GPS rollover; 2016: a leap second at the year's end;
  2100: no 29 February) prints on exactly one landscape page, as the page
  asks it, on A4 and on Letter; the text of the PDF holds every week number
  of the rows and every day of year, each in order, and the MJD of every day
  in order, as std::chrono computes them (tests/calendar_pdf_text.cpp); the
  notes are there.
- Three months, and a month, print on one page each.
- The month page's screenshot is a PNG of the window's size, as is the one
  kept in the sources (doc/calendar-month.png, shown by doc/calendar.md).
- The SVG drawing of a year renders to text in the same order.

Skipped (status 77) only when Chromium is not installed. With
--screenshot PATH, only writes the month page's screenshot to PATH (the
doc/calendar-month.png of doc/calendar.md) and the printed year beside it
(calendar-year.png, shown by doc/calendar.md and the README).

Usage: calendar_browser.py TOLMERAND WORK_DIR DOC_SCREENSHOT CALENDAR_PDF_TEXT
       calendar_browser.py --screenshot PATH TOLMERAND WORK_DIR
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

SCREENSHOT_ARGS = ["--calendar", "2019-04", "--html", "--today", "2019-04-17"]
WINDOW = (1040, 700)
# Page sizes in PDF points, landscape.
PAPER = {"A4": (842, 595), "letter": (792, 612)}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def chromium(browser, work, url, *what):
    """Runs headless Chromium on `url` with a fresh profile; `what` says what
    to write (--print-to-pdf=..., --screenshot=...)."""
    profile = tempfile.mkdtemp(prefix="profile-", dir=work)
    command = [browser, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
               "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--no-pdf-header-footer",
               f"--user-data-dir={profile}", *what, url]
    result = subprocess.run(command, capture_output=True, timeout=180)
    shutil.rmtree(profile, ignore_errors=True)
    if result.returncode != 0:
        sys.stderr.write(result.stderr.decode(errors="replace"))
    return result.returncode


def tolmerand_page(tolmerand, path, *args):
    with open(path, "wb") as out:
        result = subprocess.run([tolmerand, *args], stdout=out, stderr=subprocess.PIPE,
                                timeout=60)
    check(result.returncode == 0 and result.stderr == b"",
          f"tolmerand {' '.join(args)}: status {result.returncode} {result.stderr!r}")


def print_pdf(browser, work, html_path):
    pdf = html_path[:html_path.rindex(".")] + ".pdf"
    status = chromium(browser, work, "file://" + html_path, f"--print-to-pdf={pdf}")
    check(status == 0 and os.path.exists(pdf), f"chromium could not print {html_path}")
    return pdf


def pdf_info(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    size = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)
    return pages, (round(float(size.group(1))), round(float(size.group(2))))


def check_year_text(checker, work, name, pdf, year, notes):
    """The PDF's text against std::chrono, by tests/calendar_pdf_text.cpp."""
    text = os.path.join(work, os.path.basename(pdf) + ".txt")
    subprocess.run(["pdftotext", "-raw", "-enc", "UTF-8", pdf, text], check=True)
    result = subprocess.run([checker, str(year), text, *notes], capture_output=True, text=True,
                            timeout=60)
    check(result.returncode == 0, f"{name}: {result.stdout.strip()} {result.stderr.strip()}")


MARGIN_PT = 7 / 25.4 * 72  # the page's print margin, 7 mm
WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>')


def median(values):
    values = sorted(values)
    return values[len(values) // 2] if values else 0.0


def check_year_sizes(work, name, pdf, paper):
    """The printed sizes of a year, from the words' boxes (pdftotext -bbox,
    whose height follows the font size): the days of year (three digits) and
    the week numbers (four digits) at least as tall as the days of month (one
    or two), the median of each; the words spanning more than 85 % of the
    page's height less its 7 mm margins."""
    out = os.path.join(work, os.path.basename(pdf) + ".bbox.html")
    subprocess.run(["pdftotext", "-bbox", pdf, out], check=True)
    with open(out, encoding="utf-8") as f:
        words = [(float(a), float(b), float(c), float(d), w) for a, b, c, d, w in WORD.findall(f.read())]
    heights = {}
    for _, top, _, bottom, w in words:
        if w.isdigit() and len(w) <= 4:
            heights.setdefault(max(len(w), 2), []).append(bottom - top)
    day, doy, week = (median(heights.get(n, [])) for n in (2, 3, 4))
    check(day > 0 and doy >= day - 0.01,
          f"{name}: day of year {doy:.2f} pt high, day of month {day:.2f} pt")
    check(day > 0 and week >= day - 0.01,
          f"{name}: week numbers {week:.2f} pt high, day of month {day:.2f} pt")
    printable = PAPER[paper][1] - 2 * MARGIN_PT
    span = max(w[3] for w in words) - min(w[1] for w in words) if words else 0
    check(span > 0.85 * printable,
          f"{name}: content {span:.0f} pt high, {100 * span / printable:.0f} % of the page's {printable:.0f} pt")


def svg_on_paper(svg_path, paper):
    """An HTML page of `paper` (landscape, no margin: the drawing has its own)
    holding the SVG drawing inline, as printed on that paper."""
    with open(svg_path, encoding="utf-8") as f:
        svg = f.read()
    svg = svg[svg.index("<svg"):]
    path = svg_path[:svg_path.rindex(".")] + f"-svg-{paper}.html"
    with open(path, "w", encoding="utf-8") as f:
        f.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
                f"@page {{ size: {paper} landscape; margin: 0; }} body {{ margin: 0; }}"
                "</style></head><body>" + svg + "</body></html>\n")
    return path


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def screenshot(browser, tolmerand, work, target):
    html_path = os.path.join(work, "month.html")
    tolmerand_page(tolmerand, html_path, *SCREENSHOT_ARGS)
    status = chromium(browser, work, "file://" + html_path, f"--screenshot={target}",
                      f"--window-size={WINDOW[0]},{WINDOW[1]}", "--hide-scrollbars")
    check(status == 0, "chromium could not take the screenshot")
    size = png_size(target) if os.path.exists(target) else None
    check(size == WINDOW, f"screenshot {target}: PNG size {size}, expected {WINDOW}")


YEAR_PNG_LIMIT = 300 * 1024  # the README's picture of a printed year, at most


def year_print(browser, tolmerand, work, target):
    """The year 2019 printed on A4 (Chromium), as a 110 dpi PNG of 16 greys
    (pdftoppm, then Pillow when installed): the README's doc/calendar-year.png."""
    html_path = os.path.join(work, "year-print.html")
    tolmerand_page(tolmerand, html_path, "--calendar", "2019", "--html", "--today", "2019-04-17")
    with open(html_path, encoding="utf-8") as f:
        page = f.read().replace("@page { size: landscape;", "@page { size: A4 landscape;")
    with open(html_path, "w", encoding="utf-8") as f:
        f.write(page)
    pdf = print_pdf(browser, work, html_path)
    if not os.path.exists(pdf):
        return
    subprocess.run(["pdftoppm", "-png", "-r", "110", "-singlefile", pdf, target[:-4]], check=True)
    try:
        from PIL import Image
        Image.open(target).convert("L").quantize(16).save(target, optimize=True)
    except ImportError:
        pass
    check(os.path.getsize(target) < YEAR_PNG_LIMIT, f"{target}: {os.path.getsize(target)} bytes")


def main(argv):
    doc_target = None
    if argv[1:2] == ["--screenshot"]:
        doc_target = os.path.abspath(argv[2])
        argv = argv[2:]
    tolmerand, work = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    browser = find_chromium()
    if browser is None:
        print("SKIP: Chromium is not installed (Debian package chromium); "
              "the calendar pages were not checked in a browser")
        return 77
    for tool in ("pdfinfo", "pdftotext"):
        if shutil.which(tool) is None:
            print(f"FAIL: {tool} is missing (Debian package poppler-utils)")
            return 1
    os.makedirs(work, exist_ok=True)
    if doc_target:
        screenshot(browser, tolmerand, work, doc_target)
        year_print(browser, tolmerand, work,
                   os.path.join(os.path.dirname(doc_target), "calendar-year.png"))
    else:
        run_checks(browser, tolmerand, os.path.abspath(argv[4]), work)
        kept = argv[3]
        check(os.path.exists(kept) and png_size(kept) == WINDOW,
              f"{kept}: not a PNG of {WINDOW}; make it with the target calendar_screenshot")
        year = os.path.join(os.path.dirname(kept), "calendar-year.png")
        check(os.path.exists(year) and png_size(year) is not None and
              os.path.getsize(year) < YEAR_PNG_LIMIT,
              f"{year}: no PNG under {YEAR_PNG_LIMIT} bytes; make it with the target calendar_screenshot")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print("calendar pages: as expected in", browser)
    return 0


def run_checks(browser, tolmerand, checker, work):
    years = {
        2019: ["2019-04-07: GPS week rollover, week 2048 begins"],
        2016: ["2016-12-31: ends with a leap second, 23:59:60 UTC; GPS-UTC 17 s, then 18 s"],
        2100: [],
    }
    for year, notes in years.items():
        html_path = os.path.join(work, f"year-{year}.html")
        tolmerand_page(tolmerand, html_path, "--calendar", str(year), "--html", "--today", "none")
        with open(html_path, encoding="utf-8") as f:
            page = f.read()
        rule = "@page { size: landscape;"
        check(rule in page, f"{year}: no '{rule}' in the page")
        # The page printed on A4 and on Letter, as a print dialogue sets them.
        variants = {}
        for paper in PAPER:
            variants[paper] = page.replace(rule, "@page { size: %s landscape;" % paper)
        for paper, text in variants.items():
            name = f"{year} on {paper} paper"
            path = os.path.join(work, f"year-{year}-{paper}.html")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            pdf = print_pdf(browser, work, path)
            if not os.path.exists(pdf):
                continue
            pages, size = pdf_info(pdf)
            check(pages == 1, f"{name}: {pages} pages")
            check(size == PAPER[paper], f"{name}: page size {size}")
            check_year_text(checker, work, name, pdf, year, notes)
            check_year_sizes(work, name, pdf, paper)
        # The SVG drawing in the browser: the same text in the same order,
        # and on either paper the same sizes.
        svg_path = os.path.join(work, f"year-{year}.svg")
        tolmerand_page(tolmerand, svg_path, "--calendar", str(year), "--svg", "--today", "none")
        pdf = print_pdf(browser, work, svg_path)
        if os.path.exists(pdf):
            check_year_text(checker, work, f"{year} as SVG", pdf, year, notes)
        for paper in PAPER:
            name = f"{year} as SVG on {paper} paper"
            pdf = print_pdf(browser, work, svg_on_paper(svg_path, paper))
            if os.path.exists(pdf):
                pages, size = pdf_info(pdf)
                check(pages == 1 and size == PAPER[paper], f"{name}: {pages} pages of {size}")
                check_year_sizes(work, name, pdf, paper)
    for args, name in ((["--calendar", "2016-12", "--months", "3"], "three months"),
                       (["--calendar", "2019-04"], "a month")):
        path = os.path.join(work, name.replace(" ", "-") + ".html")
        tolmerand_page(tolmerand, path, *args, "--html", "--today", "none")
        pdf = print_pdf(browser, work, path)
        if os.path.exists(pdf):
            pages, size = pdf_info(pdf)
            check(pages == 1, f"{name}: {pages} pages")
            check(size[0] > size[1], f"{name}: page {size} is not landscape")
    screenshot(browser, tolmerand, work, os.path.join(work, "calendar-month.png"))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
