"""The package as a user meets it: help(tolmerand) as its manual, the type
stubs, the guide's (doc/python.md) example with its printed output, and the package
installed by `cmake --install` into a scratch prefix."""
import ast
import contextlib
import io
import os
import pathlib
import pydoc
import re
import subprocess
import sys

import pytest

import tolmerand

SOURCE = pathlib.Path(__file__).resolve().parents[2]
DONE_CHECK = ("import tolmerand; print(tolmerand.fields(tolmerand.from_gps([2005], [481530.5]), "
              "['utc']))")
DONE_OUTPUT = "{'utc': array(['2018-06-15T13:45:12.500'], dtype='<U23')}\n"


def test_help_reads_as_a_manual():
    text = pydoc.render_doc(tolmerand, renderer=pydoc.plaintext)
    for section in ("INSTANTS", "QUANTITIES", "DATETIME64", "LEAP SECONDS", "ERRORS",
                    "DISTRIBUTED"):
        assert section in text
    for name in tolmerand.__all__:
        obj = getattr(tolmerand, name)
        if callable(obj):
            assert obj.__doc__ and len(obj.__doc__) > 40, name
            assert name in text
    for name in tolmerand.FIELDS:  # every field is explained in the manual
        assert name in tolmerand.__doc__, name
    assert re.fullmatch(r"\d+\.\d+\.\d+", tolmerand.__version__)


def test_stubs_name_what_the_module_has():
    package = pathlib.Path(tolmerand.__file__).parent
    assert (package / "py.typed").exists()
    stub = ast.parse((package / "_core.pyi").read_text())
    names = set()
    for node in stub.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names.add(node.name)
            if isinstance(node, ast.ClassDef):
                for member in node.body:
                    if isinstance(member, ast.FunctionDef) and not member.name.startswith("__"):
                        assert hasattr(tolmerand._core.LeapSeconds, member.name), member.name
        elif isinstance(node, ast.AnnAssign):
            names.add(node.target.id)
    public = {n for n in dir(tolmerand._core) if not n.startswith("_")}
    assert names == public


def guide_block(after):
    """The indented code block of doc/python.md after the line that ends with `after`."""
    lines = (SOURCE / "doc" / "python.md").read_text().splitlines()
    start = next(i for i, line in enumerate(lines) if line.endswith(after)) + 1
    while not lines[start].startswith("    "):
        start += 1
    block = []
    for line in lines[start:]:
        if line and not line.startswith("    "):
            break
        block.append(line[4:])
    return "\n".join(block).strip("\n") + "\n"


def test_the_guide_example_prints_what_the_guide_shows():
    code = guide_block("Paste this into `python3`:")
    assert len(code.splitlines()) <= 12
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        exec(compile(code, "doc/python.md", "exec"), {})
    assert out.getvalue() == guide_block("It prints:")


def test_done_check_from_the_build_tree():
    p = subprocess.run([sys.executable, "-c", DONE_CHECK], capture_output=True, text=True)
    assert p.returncode == 0, p.stderr
    assert p.stdout == DONE_OUTPUT


def test_install_into_a_scratch_prefix(tmp_path, build_dir, cmake):
    prefix = tmp_path / "prefix"
    p = subprocess.run([cmake, "--install", build_dir, "--prefix", str(prefix),
                        "--component", "python"], capture_output=True, text=True)
    assert p.returncode == 0, p.stdout + p.stderr
    version = f"{sys.version_info.major}.{sys.version_info.minor}"
    import sysconfig

    site = "dist-packages" if "deb_system" in sysconfig.get_scheme_names() else "site-packages"
    package = prefix / "lib" / f"python{version}" / site / "tolmerand"
    installed = sorted(f.name for f in package.iterdir())
    assert installed[0] == "__init__.py" and installed[1].startswith("_core.")
    assert installed[1:] == sorted(installed[1:]) and len(installed) == 4
    assert (package / "py.typed").exists() and (package / "_core.pyi").exists()
    assert "@PROJECT_VERSION@" not in (package / "__init__.py").read_text()
    # Only the python component: nothing of the program or the library, and the
    # copyright and changelog of the Debian package python3-tolmerand.
    assert sorted(f.name for f in prefix.iterdir()) == ["lib", "share"]
    assert sorted(str(f.relative_to(prefix)) for f in (prefix / "share").rglob("*")
                  if f.is_file())[0] == "share/doc/python3-tolmerand/changelog.gz"
    assert sorted(f.name for f in (prefix / "lib").iterdir()) == [f"python{version}"]
    env = dict(os.environ, PYTHONPATH=str(package.parent))
    p = subprocess.run([sys.executable, "-c", DONE_CHECK + "; print(tolmerand.__file__)"],
                       capture_output=True, text=True, env=env, cwd=tmp_path)
    assert p.returncode == 0, p.stderr
    out, where = p.stdout.rsplit("\n", 2)[0:2]
    assert out + "\n" == DONE_OUTPUT
    assert where == str(package / "__init__.py")


def test_dir_shows_the_public_names_only():
    # dir() and completion list the package's own API: every name of __all__
    # and the version, none of the modules and typing names it imports.
    shown = dir(tolmerand)
    assert shown == sorted(tolmerand.__all__ + ["__version__"])
    for imported in ("np", "npt", "os", "Dict", "Optional", "Union", "Iterable", "Tuple"):
        assert imported not in shown
    for name in shown:
        assert getattr(tolmerand, name) is not None
