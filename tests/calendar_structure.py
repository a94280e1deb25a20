#!/usr/bin/env python3
"""The structure of the calendar's HTML pages and SVG drawings, read by
Python's own parsers (html.parser, xml.etree):

- HTML: a doctype, <html lang>, UTF-8 declared first in <head>, a title, one
  inline <style>; elements of HTML5 only, properly nested and closed; nothing
  that runs or fetches (no script, link, img, iframe, object, embed, base, no
  src/href/srcset attribute, no url() or @import in the style); one table per
  month, each a caption, a header row of 8 column headers (Week, Sun..Sat)
  and 4 to 6 week rows of one row header and 7 day cells; today's cell once
  when the page shows today, else never.
- SVG: well-formed XML, an <svg> root in the SVG namespace sized in mm with
  the matching viewBox, one <g class="month"> per month, each with 4 to 6
  week-number texts, and nothing that runs or fetches.
- Both: black, white and greys only, so that they print the same in grey scale.

Usage: calendar_structure.py TOLMERAND
"""

import html.parser
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

VOID = {"meta", "br", "hr", "img", "input", "link", "col", "area", "base", "wbr", "source"}
ALLOWED = {"html", "head", "meta", "title", "style", "body", "header", "h1", "p", "main",
           "table", "caption", "thead", "tbody", "tr", "th", "td", "span", "footer", "ol", "li"}
FORBIDDEN_ATTRIBUTES = {"src", "href", "srcset", "action", "formaction", "style", "onload"}
WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


class Page(html.parser.HTMLParser):
    """Collects the document's structure: the element stack is checked as it
    goes, tables and their rows are recorded."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.doctype = None
        self.first_tag = None
        self.stack = []
        self.order = []  # every start tag, in order
        self.tables = []  # per table: {"caption": text, "head": [th...], "rows": [[cells]]}
        self.row = None
        self.cell = None
        self.styles = []
        self.title = ""
        self.today_cells = 0

    def handle_decl(self, decl):
        self.doctype = decl

    def handle_starttag(self, tag, attrs):
        self.order.append(tag)
        if self.first_tag is None:
            self.first_tag = tag
        check(tag in ALLOWED, f"element <{tag}> is not one the page should hold")
        for name, value in attrs:
            check(name not in FORBIDDEN_ATTRIBUTES, f"attribute {name} on <{tag}>")
            check(not name.startswith("on"), f"event handler {name} on <{tag}>")
        attrs = dict(attrs)
        if tag == "html":
            check(attrs.get("lang") == "en", "<html> without lang=\"en\"")
        if tag == "table":
            self.tables.append({"caption": "", "head": [], "rows": [], "in": None})
        if tag == "caption":
            self.tables[-1]["in"] = "caption"
        if tag == "thead":
            self.tables[-1]["in"] = "head"
        if tag == "tbody":
            self.tables[-1]["in"] = "body"
        if tag == "tr":
            self.row = []
        if tag in ("th", "td"):
            self.cell = {"tag": tag, "text": "", "attrs": attrs}
            if tag == "td" and attrs.get("class") == "t":
                self.today_cells += 1
        if tag not in VOID:
            self.stack.append(tag)

    def handle_startendtag(self, tag, attrs):
        check(tag in VOID, f"<{tag}/> is not a void element")
        self.handle_starttag(tag, attrs)

    def handle_endtag(self, tag):
        check(tag not in VOID, f"end tag of the void element <{tag}>")
        check(self.stack and self.stack[-1] == tag,
              f"</{tag}> closes <{self.stack[-1] if self.stack else None}>")
        if self.stack:
            self.stack.pop()
        if tag in ("th", "td"):
            self.row.append(self.cell)
            self.cell = None
        if tag == "tr":
            table = self.tables[-1]
            if table["in"] == "head":
                table["head"].append(self.row)
            else:
                table["rows"].append(self.row)
            self.row = None

    def handle_data(self, data):
        if self.stack and self.stack[-1] == "style":
            self.styles.append(data)
        if "title" in self.stack:
            self.title += data
        if self.cell is not None:
            self.cell["text"] += data
        if self.tables and self.tables[-1]["in"] == "caption" and "caption" in self.stack:
            self.tables[-1]["caption"] += data


def check_greys(name, style):
    """Black, white and greys only: every colour #rgb or #rrggbb with equal
    channels, and no other way of writing a colour."""
    for colour in re.findall(r"#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})\b", style):
        step = len(colour) // 3
        channels = {colour[i:i + step].lower() for i in range(0, len(colour), step)}
        check(len(channels) == 1, f"{name}: colour #{colour} is not a grey")
    for other in ("rgb(", "rgba(", "hsl(", "hwb(", "lab(", "color("):
        check(other not in style, f"{name}: a colour written as {other}")
    check(len(re.findall(r"#[0-9a-fA-F]{3,6}\b", style)) > 0, f"{name}: no colour at all")


def run(tolmerand, *args):
    result = subprocess.run([tolmerand, *args], capture_output=True, timeout=60)
    check(result.returncode == 0, f"tolmerand {' '.join(args)}: status {result.returncode}")
    check(result.stderr == b"", f"tolmerand {' '.join(args)}: {result.stderr!r}")
    return result.stdout


def check_html(tolmerand, args, months, today_shown):
    raw = run(tolmerand, *args)
    name = " ".join(args)
    text = raw.decode("utf-8")  # raises on a byte that is not UTF-8
    page = Page()
    page.feed(text)
    page.close()
    check(page.doctype is not None and page.doctype.lower() == "doctype html",
          f"{name}: doctype {page.doctype}")
    check(text.startswith("<!DOCTYPE html>"), f"{name}: the doctype is not first")
    check(page.first_tag == "html", f"{name}: first element <{page.first_tag}>")
    check(page.stack == [], f"{name}: elements left open: {page.stack}")
    check(page.order[:3] == ["html", "head", "meta"], f"{name}: head starts {page.order[:3]}")
    check('<meta charset="utf-8">' in text[:200], f"{name}: UTF-8 not declared first")
    check(page.order.count("title") == 1 and page.title.startswith("GNSS calendar "),
          f"{name}: title {page.title!r}")
    check(page.order.count("style") == 1, f"{name}: {page.order.count('style')} style elements")
    style = "".join(page.styles)
    for outside in ("url(", "@import", "http:", "https:"):
        check(outside not in style, f"{name}: {outside} in the style")
    check("@page" in style and "landscape" in style, f"{name}: no landscape @page rule")
    check_greys(name, style)
    check(len(page.tables) == months, f"{name}: {len(page.tables)} tables, expected {months}")
    for i, table in enumerate(page.tables):
        where = f"{name}: table {i + 1}"
        check(table["caption"].split()[2:3] == ["MJD"], f"{where}: caption {table['caption']!r}")
        check(len(table["head"]) == 1, f"{where}: {len(table['head'])} header rows")
        if table["head"]:
            head = table["head"][0]
            check([c["tag"] for c in head] == ["th"] * 8, f"{where}: header cells {head}")
            check([c["text"] for c in head] == ["Week"] + WEEKDAYS, f"{where}: header {head}")
            check(all(c["attrs"].get("scope") == "col" for c in head), f"{where}: header scope")
        check(4 <= len(table["rows"]) <= 6, f"{where}: {len(table['rows'])} week rows")
        for row in table["rows"]:
            check([c["tag"] for c in row] == ["th"] + ["td"] * 7, f"{where}: row {row}")
            check(row[0]["attrs"].get("scope") == "row", f"{where}: week cell without scope")
            week = row[0]["text"]
            check(week == "-" or week.isdigit(), f"{where}: week {week!r}")
    check(page.today_cells == (1 if today_shown else 0),
          f"{name}: {page.today_cells} cells of today")


def check_svg(tolmerand, args, months):
    raw = run(tolmerand, *args)
    name = " ".join(args)
    check(raw.startswith(b'<?xml version="1.0" encoding="UTF-8"?>\n'), f"{name}: XML declaration")
    root = ET.fromstring(raw)  # raises on XML that is not well formed
    check_greys(name, raw.decode("utf-8"))
    ns = "{http://www.w3.org/2000/svg}"
    check(root.tag == ns + "svg", f"{name}: root {root.tag}")
    width, height = root.get("width"), root.get("height")
    check(width.endswith("mm") and height.endswith("mm"), f"{name}: size {width} x {height}")
    check(root.get("viewBox") == f"0 0 {width[:-2]} {height[:-2]}",
          f"{name}: viewBox {root.get('viewBox')} for {width} x {height}")
    for element in root.iter():
        local = element.tag.replace(ns, "")
        check(local in {"svg", "title", "style", "rect", "text", "tspan", "g"},
              f"{name}: element {element.tag}")
        for attribute in element.attrib:
            check("href" not in attribute, f"{name}: {attribute} on {local}")
    groups = [g for g in root.iter(ns + "g") if g.get("class") == "month"]
    check(len(groups) == months, f"{name}: {len(groups)} month groups, expected {months}")
    for g in groups:
        weeks = [t for t in g.iter(ns + "text") if t.get("class") == "w"]
        check(4 <= len(weeks) <= 6, f"{name}: {len(weeks)} week numbers in a month")
        names = [t.text for t in g.iter(ns + "text") if t.get("class") == "hd"]
        check(names == ["Week"] + WEEKDAYS, f"{name}: column names {names}")


def main():
    tolmerand = sys.argv[1]
    for year in ("2019", "2016", "2100", "1980", "2199"):
        check_html(tolmerand, ["--calendar", year, "--html", "--today", "none"], 12, False)
        check_svg(tolmerand, ["--calendar", year, "--svg", "--today", "none"], 12)
    check_html(tolmerand, ["--calendar", "2019", "--html", "--today", "2019-04-17"], 12, True)
    check_html(tolmerand, ["--calendar", "2019", "--html", "--today", "2020-01-01"], 12, False)
    check_html(tolmerand, ["--calendar", "2016-12", "--months", "3", "--html", "--week-of",
                           "gal", "--today", "2017-01-01"], 3, True)
    check_html(tolmerand, ["--calendar", "2019-04", "--html", "--today", "none"], 1, False)
    check_svg(tolmerand, ["--calendar", "2019-04", "--svg", "--months", "3", "--week-of", "bds"],
              3)
    check_svg(tolmerand, ["--calendar", "2100-02", "--svg"], 1)
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print("calendar pages: HTML and SVG structure as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
