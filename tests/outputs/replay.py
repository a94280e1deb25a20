#!/usr/bin/python3
"""Runs every command line of commands.txt through the program and compares
what it writes (standard output, standard error, exit status) with
expected.txt, byte for byte; --record writes expected.txt instead.

    replay.py PROGRAM SOURCE_DIR [--record]

Each command runs from SOURCE_DIR with TOLMERAND_LEAP_SECONDS naming the
fixed leap-second file tests/data/tzdata-2026f/leap-seconds.list, so that no
output depends on the machine's tzdata. A line ending in "< FILE" feeds FILE
as standard input, one ending in "<<< TEXT" feeds TEXT and a line end; every
other command gets an empty standard input.
"""
import os
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def commands():
    with open(os.path.join(HERE, "commands.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line


def run(program, source, line):
    stdin = b""
    if " <<< " in line:
        line, text = line.split(" <<< ", 1)
        stdin = text.encode() + b"\n"
    elif " < " in line:
        line, name = line.rsplit(" < ", 1)
        with open(os.path.join(source, name), "rb") as f:
            stdin = f.read()
    env = dict(os.environ)
    env["TOLMERAND_LEAP_SECONDS"] = "tests/data/tzdata-2026f/leap-seconds.list"
    env["LC_ALL"] = "C"
    p = subprocess.run([program] + shlex.split(line), input=stdin, cwd=source,
                       env=env, capture_output=True, timeout=60)
    return p.stdout, p.stderr, p.returncode


def block(line, out, err, status):
    return (b"@@@ " + line.encode() + b"\n" + out + b"@@@ stderr\n" + err +
            b"@@@ status " + str(status).encode() + b"\n")


def main():
    program, source = sys.argv[1], sys.argv[2]
    record = "--record" in sys.argv[3:]
    got = b"".join(block(c, *run(program, source, c)) for c in commands())
    expected_path = os.path.join(HERE, "expected.txt")
    if record:
        with open(expected_path, "wb") as f:
            f.write(got)
        return 0
    with open(expected_path, "rb") as f:
        want = f.read()
    if got == want:
        return 0
    # The first command whose output differs, with both texts.
    want_blocks = want.split(b"@@@ ")
    got_blocks = got.split(b"@@@ ")
    for w, g in zip(want_blocks, got_blocks):
        if w != g:
            sys.stdout.write("expected:\n@@@ " + w.decode(errors="replace"))
            sys.stdout.write("got:\n@@@ " + g.decode(errors="replace"))
            break
    else:
        print("the outputs differ in their number of blocks")
    return 1


if __name__ == "__main__":
    sys.exit(main())
