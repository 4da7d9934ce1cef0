"""Which tests a pytest run takes.

A test file that never names the package `zantrel_dav_compiler` cannot reach the module: it runs
the frozen scripts of assets/ in subprocesses or checks files, and its outcome does not depend on
the interpreter the module was built for. The build runs such files under one interpreter only
(--zrc-part=scripts) and the rest under every interpreter (--zrc-part=module). Some files of both
parts keep a core busy for minutes, so --zrc-shard=I/N splits a part over the cores: a run keeps
every N-th test, starting from the I-th (counted from 1) in collection order.
"""
from pathlib import Path

import pytest

PACKAGE = "zantrel_dav_compiler"


def pytest_addoption(parser):
    group = parser.getgroup("zrc")
    group.addoption("--zrc-part", choices=("all", "module", "scripts"), default="all",
                    help="the files that use the module, those that don't, or both (default)")
    group.addoption("--zrc-shard", default="1/1", metavar="I/N",
                    help="keep every N-th collected test, starting from the I-th")


def _uses_module(path):
    return PACKAGE in Path(path).read_text(encoding="utf-8")


def pytest_ignore_collect(collection_path, config):
    part = config.getoption("--zrc-part")
    if part == "all" or collection_path.suffix != ".py" or not collection_path.name.startswith("test_"):
        return None
    if _uses_module(collection_path) != (part == "module"):
        return True
    return None


def pytest_configure(config):
    text = config.getoption("--zrc-shard")
    try:
        index, count = (int(n) for n in text.split("/"))
    except ValueError:
        index = count = 0
    if not 1 <= index <= count:
        raise pytest.UsageError(f"--zrc-shard wants I/N with 1 <= I <= N, not {text!r}")
    config.zrc_shard = index - 1, count


def pytest_collection_modifyitems(config, items):
    index, count = config.zrc_shard
    kept, dropped = [], []
    for i, item in enumerate(items):
        (kept if i % count == index else dropped).append(item)
    if dropped:
        config.hook.pytest_deselected(items=dropped)
        items[:] = kept
