"""Shared fixtures of the Python module's tests (run by CTest: python.*).

DATA holds the leap-second files of the library's tests (tests/data).

The environment CTest sets: PYTHONPATH (the build tree's package),
TOLMERAND_EXE (the program, for the command line's JSON), TOLMERAND_BUILD_DIR
and TOLMERAND_CMAKE (for the installation test).
"""
import json
import os
import subprocess

import numpy as np
import pytest

import tolmerand

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


def pytest_configure(config):
    # astropy's calendar warns of years beyond its leap-second data ("dubious
    # year") and of the stale table it must not download here.
    config.addinivalue_line("filterwarnings", "ignore::erfa.ErfaWarning")
    config.addinivalue_line("filterwarnings", "ignore::astropy.utils.exceptions.AstropyWarning")


@pytest.fixture(scope="session")
def astropy_time():
    """astropy.time.Time, offline: no download of IERS or leap-second tables."""
    from astropy.utils import iers

    iers.conf.auto_download = False
    from astropy.time import Time

    return Time


def _environment(name):
    value = os.environ.get(name)
    if not value:
        pytest.skip(f"{name} is not set: run through ctest (python.*)")
    return value


@pytest.fixture(scope="session")
def program():
    """The path of the tolmerand program."""
    return _environment("TOLMERAND_EXE")


@pytest.fixture(scope="session")
def cli(program):
    """Runs `tolmerand --batch FORM --json [options]` over lines: a list of dicts."""
    exe = program

    def run(form, lines, *options):
        p = subprocess.run([exe, "--batch", form, "--json", *options],
                           input="".join(line + "\n" for line in lines),
                           capture_output=True, text=True, check=False)
        assert p.returncode == 0, p.stderr
        return [json.loads(line) for line in p.stdout.splitlines()]

    return run


@pytest.fixture(scope="session")
def build_dir():
    return _environment("TOLMERAND_BUILD_DIR")


@pytest.fixture(scope="session")
def cmake():
    return _environment("TOLMERAND_CMAKE")


@pytest.fixture
def builtin():
    return tolmerand.LeapSeconds.builtin()


def random_instants(n, first, end, seed):
    """n instants in [first, end) (calendar texts on GPS time), whole microseconds."""
    lo = tolmerand.from_iso([first])[0] // 1000
    hi = tolmerand.from_iso([end])[0] // 1000
    return np.random.default_rng(seed).integers(lo, hi, n) * 1000
