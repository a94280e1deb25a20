#!/usr/bin/python3
"""Runs the examples of a Markdown guide and compares what they print.

    run_docs.py PROGRAM EXAMPLES GUIDE.md [--pythonpath DIR]

Runs every example of GUIDE.md in a scratch copy of the folder EXAMPLES
(doc/examples/, the sample files), with PROGRAM's folder first on PATH, so
that `tolmerand` is the built program, the built-in leap-second table (no
TOLMERAND_LEAP_SECONDS, a TZDIR without leap-seconds.list), LC_ALL=C and
COLUMNS=80:

- ```console blocks: a line `$ COMMAND` (continued on the next line after a
  trailing backslash) is run by `sh -c`; the lines after it, up to the next
  `$ ` line or the end of the block, are its standard output and standard
  error together, byte for byte. A line `...` stands for any number of
  lines, and a line that ends in `...` for a line that begins with the
  rest (`GPS time        ...`: for what the clock decides); a last line `[exit N]` is the exit status N, else it must be 0.
- ```pycon blocks: doctest examples, every block of the guide in order in one
  namespace where `import tolmerand` is done, with ELLIPSIS and
  NORMALIZE_WHITESPACE; run when --pythonpath names the built module, else
  counted as skipped.
- a block after a line `<!-- from PATH -->`: a quote, found word for word
  in the file PATH of the source tree (examples/epoch_tour.cpp).
- a command in a table cell, `tolmerand ...` as a code span: run, status 0
  (its output is not shown, so not compared).

Other blocks (sh, cpp, text, ...) are not run. Exit status 0 when every
example matches, 1 otherwise, with each mismatch shown as a diff.
"""

import argparse
import difflib
import doctest
import os
import re
import shutil
import subprocess
import sys
import tempfile

FENCE = re.compile(r"^```(\S*)\s*$")
QUOTE = re.compile(r"^<!-- from (\S+) -->$")
EXIT = re.compile(r"^\[exit (\d+)\]$")
TABLE_COMMAND = re.compile(r"`(tolmerand [^`]+)`")


class Block:
    def __init__(self, kind, line, lines, source):
        self.kind = kind  # the fence's language
        self.line = line  # the line number of the first line inside the fence
        self.lines = lines
        self.source = source  # the file the block quotes, or None


def read_guide(path):
    """The fenced blocks of the guide and the commands of its tables."""
    blocks, table_commands = [], []
    with open(path, encoding="utf-8") as f:
        text = f.read().split("\n")
    i = 0
    while i < len(text):
        m = FENCE.match(text[i])
        if m:
            start = i + 1
            i = start
            while i < len(text) and text[i] != "```":
                i += 1
            if i == len(text):
                raise SystemExit(f"{path}:{start}: a block without its closing fence")
            quote = QUOTE.match(text[start - 2]) if start >= 2 else None
            blocks.append(Block(m.group(1), start + 1, text[start:i],
                                quote.group(1) if quote else None))
        elif text[i].startswith("|"):
            for command in TABLE_COMMAND.findall(text[i]):
                table_commands.append((i + 1, command))
        i += 1
    return blocks, table_commands


def console_examples(block):
    """(line, command, expected lines, expected status) of a console block."""
    examples = []
    lines = block.lines
    i = 0
    while i < len(lines):
        if not lines[i].startswith("$ "):
            raise SystemExit(f"line {block.line + i}: output before any command: {lines[i]!r}")
        line = block.line + i
        command = lines[i][2:]
        while command.endswith("\\") and i + 1 < len(lines):
            i += 1
            command += "\n" + lines[i]  # the shell joins the lines
        i += 1
        expected = []
        while i < len(lines) and not lines[i].startswith("$ "):
            expected.append(lines[i])
            i += 1
        status = 0
        if expected and EXIT.match(expected[-1]):
            status = int(EXIT.match(expected.pop()).group(1))
        examples.append((line, command, expected, status))
    return examples


def lines_match(expected, actual):
    """True when the actual lines are the expected ones, each `...` any number of lines."""
    if not expected:
        return not actual
    if expected[0] == "...":
        return any(lines_match(expected[1:], actual[k:]) for k in range(len(actual) + 1))
    return bool(actual) and line_matches(expected[0], actual[0]) and \
        lines_match(expected[1:], actual[1:])


def line_matches(expected, actual):
    """A line of the guide that ends in `...` stands for the lines that begin with the rest."""
    if expected.endswith("...") and expected != "...":
        return actual.startswith(expected[:-3])
    return expected == actual


def run_command(command, cwd, env):
    run = subprocess.run(["sh", "-c", command], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
    text = run.stdout.decode("utf-8", errors="backslashreplace")
    actual = text.split("\n")
    if actual[-1] == "":
        actual.pop()
    return actual, run.returncode


def check_console(guide, block, cwd, env):
    failures = 0
    for line, command, expected, status in console_examples(block):
        actual, returncode = run_command(command, cwd, env)
        if lines_match(expected, actual) and returncode == status:
            continue
        failures += 1
        print(f"{guide}:{line}: $ {command}")
        if returncode != status:
            print(f"  exit status {returncode}, the guide says {status}")
        for diff in difflib.unified_diff(expected, actual, "guide", "program", lineterm=""):
            print("  " + diff)
    return failures


def check_quote(guide, block, root):
    """0 when the block is a part of the file it quotes, else 1, with a message."""
    with open(os.path.join(root, block.source), encoding="utf-8") as f:
        source = f.read()
    if "\n".join(block.lines) + "\n" in source:
        return 0
    print(f"{guide}:{block.line}: the block is no longer a part of {block.source}")
    return 1


def check_pycon(guide, blocks, cwd):
    """Runs the pycon blocks in order in one namespace; the number of failures."""
    parser = doctest.DocTestParser()
    examples = []
    for block in blocks:
        for example in parser.get_examples("\n".join(block.lines) + "\n"):
            example.lineno += block.line - 1
            examples.append(example)
    if not examples:
        return 0
    import tolmerand  # noqa: F401  (from --pythonpath)
    test = doctest.DocTest(examples, {"tolmerand": tolmerand}, guide, guide, 0, "")
    flags = doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE
    runner = doctest.DocTestRunner(optionflags=flags | doctest.REPORT_UDIFF)
    here = os.getcwd()
    os.chdir(cwd)
    try:
        result = runner.run(test, out=sys.stdout.write)
    finally:
        os.chdir(here)
    return result.failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("examples")
    parser.add_argument("guide")
    parser.add_argument("--pythonpath")
    args = parser.parse_args()

    blocks, table_commands = read_guide(args.guide)
    guide = os.path.basename(args.guide)
    scratch = tempfile.mkdtemp(prefix="tolmerand-docs-")
    try:
        cwd = os.path.join(scratch, "examples")
        shutil.copytree(args.examples, cwd)
        tzdir = os.path.join(scratch, "zoneinfo")
        os.mkdir(tzdir)
        env = dict(os.environ)
        env.pop("TOLMERAND_LEAP_SECONDS", None)
        env.pop("NO_COLOR", None)
        env.update(PATH=os.path.dirname(os.path.abspath(args.program)) + os.pathsep + env["PATH"],
                   TZDIR=tzdir, LC_ALL="C", COLUMNS="80")
        if args.pythonpath:
            env["PYTHONPATH"] = args.pythonpath
            sys.path.insert(0, args.pythonpath)

        failures = run = skipped = 0
        root = os.path.dirname(os.path.dirname(os.path.abspath(args.examples)))
        for block in blocks:
            if block.source:
                run += 1
                failures += check_quote(guide, block, root)
            elif block.kind == "console":
                run += len(console_examples(block))
                failures += check_console(guide, block, cwd, env)
        for line, command in table_commands:
            run += 1
            actual, returncode = run_command(command, cwd, env)
            if returncode != 0:
                failures += 1
                print(f"{guide}:{line}: $ {command}\n  exit status {returncode}")
                print("\n".join("  " + a for a in actual))
        pycon = [b for b in blocks if b.kind == "pycon"]
        if pycon and args.pythonpath:
            run += len(pycon)
            failures += check_pycon(guide, pycon, cwd)
        else:
            skipped += len(pycon)
    finally:
        shutil.rmtree(scratch)
    note = f", {skipped} pycon blocks skipped (no --pythonpath)" if skipped else ""
    print(f"{guide}: {run} examples, {failures} failed{note}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
