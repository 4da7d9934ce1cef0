#!/usr/bin/env python3
"""Fails when a Python file of the project imports a library that nothing provides.

    tools/check_imports.py [--root DIR]

Every import of every .py file under assets/ and packages/ (the scripts and packages that rooms
carry), tests/python/, tools/, bench/ and python/ (DIR, by default this checkout) must name one of:

- a module of Python's standard library;
- a library that only the enclave's worker has (ENCLAVE below): a test runs it through a stand-in
  of ours, or no test reaches it;
- a library of a Debian package (DEBIAN below) that tools/deps.sh installs;
- a module of the project itself: a script, a package module, a test fixture or stand-in, the
  module under test, or one that protoc generates from tests/proto/.

A library that a machine lacks then shows here, by name, before any test fails on it in a child
process, and a new import fails the run until the package that provides it is installed by
tools/deps.sh. Prints each import that nothing provides, with its file and line.
"""
import argparse
import ast
import json
import re
import sys
from pathlib import Path

TREES = ("assets", "packages", "tests/python", "tools", "bench", "python")

# Module (or dotted prefix) -> the Debian package that provides it.
DEBIAN = {
    "google.protobuf": "python3-protobuf",
    "numpy": "python3-numpy",
    "pandas": "python3-pandas",
    "psutil": "python3-psutil",
    "pydantic": "python3-pydantic",
    "pytest": "python3-pytest",
    "tomli": "python3-tomli",
    "sklearn": "python3-sklearn",
    "xgboost": "python3-xgboost",
}

# Module (or dotted prefix) -> what stands in for it in the tests. Debian has none of these.
ENCLAVE = {
    "pyspark": "tests/python/fixtures/enclave/worker/pyspark",
    "pyarrow": "tests/python/fixtures/enclave/worker/pyarrow",
    "snowflake.connector": "tests/python/fixtures/ds_snowflake_import/snowflake",
    "zantrel_util": "tests/python/fixtures/enclave/worker/zantrel_util",
    "zt_validation": "tests/python/fixtures/enclave/worker/zt_validation",
    "howso": None,  # the synthetic data engine of one analysis, which no test runs
}

# What a room's container mounts for its wrapper script to import.
MOUNTED = {"__main_script"}


def deps_packages(root):
    """The packages that tools/deps.sh installs: every word of its packages=(...) lists."""
    text = (root / "tools" / "deps.sh").read_text()
    return {word for words in re.findall(r"^\s*packages\+?=\(([^)]*)\)", text, flags=re.M)
            for word in words.split()}


def sources(root):
    return sorted(p for tree in TREES for p in (root / tree).rglob("*.py") if "__pycache__" not in p.parts)


def assembled(root):
    """{module text's label: its text} for each package module that a build manifest assembles from
    parts (`sources`), and the set of those parts: a part alone need not be a whole module."""
    modules, parts = {}, set()
    for manifest in sorted((root / "packages" / "builds").glob("*.json")):
        for member in json.loads(manifest.read_text())["members"]:
            if "sources" in member:
                paths = [root / "packages" / s for s in member["sources"]]
                parts.update(paths)
                label = f"{manifest.relative_to(root)}:{member['name']}"
                modules[label] = b"".join(p.read_bytes() for p in paths)
    return modules, parts


def own_modules(root, files):
    """The top-level names under which the project's own files can be imported: modules, packages
    and the analysis packages that tools/build_archives.py assembles from packages/."""
    names = {p.stem for p in files}
    names |= {p.parent.name for p in files if p.name == "__init__.py"}
    names |= {p.name for p in (root / "tests" / "python" / "fixtures").glob("*") if p.is_dir()}
    names |= {p.name for p in (root / "packages").iterdir() if p.is_dir()}
    names |= {p.stem + "_pb2" for p in (root / "tests" / "proto").glob("*.proto")}
    return names


def imports(text, label):
    """(line, dotted name) of each absolute import in TEXT, the module LABEL."""
    tree = ast.parse(text, label)
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            for alias in node.names:
                yield node.lineno, alias.name
        elif isinstance(node, ast.ImportFrom) and node.level == 0:
            yield node.lineno, node.module


def provider(table, name):
    """The entry of TABLE for the dotted NAME or its longest listed prefix; None when none is."""
    parts = name.split(".")
    for n in range(len(parts), 0, -1):
        if ".".join(parts[:n]) in table:
            return ".".join(parts[:n])
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parents[1])
    root = parser.parse_args().root
    installed = deps_packages(root)
    files = sources(root)
    own = own_modules(root, files)
    problems = []
    for key, package in DEBIAN.items():
        if package not in installed:
            problems.append(f"tools/deps.sh: {package} (for {key}) is not in its packages")
    for key, stand_in in ENCLAVE.items():
        if stand_in is not None and not list(root.glob(stand_in)):
            problems.append(f"{stand_in}: the stand-in for {key} is missing")
    modules, parts = assembled(root)
    texts = {str(p.relative_to(root)): p.read_bytes() for p in files if p not in parts}
    for label, text in {**texts, **modules}.items():
        for line, name in imports(text, label):
            top = name.split(".")[0]
            if top in sys.stdlib_module_names or top in MOUNTED:
                continue
            if provider(ENCLAVE, name) or provider(DEBIAN, name):
                continue
            if top in own and top not in {k.split(".")[0] for k in (*ENCLAVE, *DEBIAN)}:
                continue
            problems.append(f"{label}:{line}: nothing provides {name}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} import(s) that neither the standard library, the project, tools/deps.sh's "
              "packages nor the enclave's stand-ins provide")
        return 1
    print(f"imports of {len(texts)} files and {len(modules)} assembled modules: all provided")
    return 0


if __name__ == "__main__":
    sys.exit(main())
