"""Timers for named blocks of code and the timer report "timer_report.csv".

Every timer is registered in one registry of the process under its full scope (the parent's full
scope, "/", its own scope), so that the report of a run lists each step with all its executions.
The registry only grows: a report holds every timer of the process so far.
"""
import functools
import json
import os
import sys
import time

import pandas as pd

REPORT_FILE = "timer_report.csv"
COLUMNS = ["scope", "start_ts", "end_ts", "total_seconds", "nr", "error", "tags"]

# full scope -> its timers, in the order in which each scope was first timed
_registry = {}
_enabled = False


class Timer:
    def __init__(self, scope, parent=None, tags=None):
        self.scope = scope
        self.full_scope = scope if parent is None else f"{parent.full_scope}/{scope}"
        self.tags = tags
        self.start_ts = None
        self.end_ts = None
        self.total_seconds = None
        self.error = False

    def __enter__(self):
        self.start_ts = time.time()
        return self

    def __exit__(self, exc_type, exc, tb):
        self.end_ts = time.time()
        self.total_seconds = self.end_ts - self.start_ts
        self.error = exc_type is not None
        return False

    def nested(self, scope, tags=None):
        return timer(scope, parent=self, tags=tags)


def timer(scope=None, parent=None, tags=None):
    """A registered timer; SCOPE defaults to the name of the calling function."""
    if scope is None:
        scope = sys._getframe(1).f_code.co_name
    t = Timer(scope, parent, tags)
    _registry.setdefault(t.full_scope, []).append(t)
    return t


class _Timed:
    """A timer of SCOPE that is entered as a block (`with timed("read"):`) or wraps a function
    (`@timed()`), which then receives its timer as the keyword argument timer_ref."""

    def __init__(self, scope):
        self.scope = scope
        self._open = []

    def __enter__(self):
        t = timer(self.scope or "block")
        self._open.append(t)
        return t.__enter__()

    def __exit__(self, exc_type, exc, tb):
        return self._open.pop().__exit__(exc_type, exc, tb)

    def __call__(self, function):
        scope = self.scope or function.__name__

        @functools.wraps(function)
        def run(*args, **kwargs):
            with timer(scope) as t:
                return function(*args, timer_ref=t, **kwargs)
        return run


def timed(scope=None):
    """A timer of SCOPE for a block or a function (see _Timed); SCOPE defaults to the function's
    name."""
    return _Timed(scope)


def with_timer_report(function):
    """Writes the timer report into the function's output_dir (the keyword argument, else the
    first positional one) once the function has returned."""
    @functools.wraps(function)
    def run(*args, **kwargs):
        result = function(*args, **kwargs)
        write_report_to_dir(kwargs["output_dir"] if "output_dir" in kwargs else args[0])
        return result
    return run


def enable(on):
    """Whether `task` writes its report: the media analyses write one in debug mode only, since a
    node's output is what its readers may see."""
    global _enabled
    _enabled = on


def task(operation):
    """Times OPERATION, a package operation called with the keyword output_dir, and writes the
    timer report there when reports are enabled (also when it fails)."""
    @functools.wraps(operation)
    def run(*args, output_dir, **kwargs):
        try:
            with timer(operation.__name__):
                return operation(*args, output_dir=output_dir, **kwargs)
        finally:
            if _enabled:
                write_report_to_dir(output_dir)
    return run


def report():
    """One row per timed execution, grouped by full scope; nr numbers a scope's executions."""
    rows = []
    for full_scope, timers in _registry.items():
        started = [t for t in timers if t.start_ts is not None]
        for nr, t in enumerate(started):
            tags = json.dumps(t.tags) if t.tags else ""
            rows.append([full_scope, t.start_ts, t.end_ts, t.total_seconds, nr, t.error, tags])
    return pd.DataFrame(rows, columns=COLUMNS)


def write_report_to_dir(output_dir):
    report().to_csv(os.path.join(output_dir, REPORT_FILE), index=False)


def read_report(path):
    return pd.read_csv(path, converters={"tags": str})


def aggregate(report_frame):
    """Total seconds per scope."""
    return report_frame.groupby("scope", sort=False)["total_seconds"].sum()


def calculate_rel_error(aggregated, reference):
    """Relative difference of AGGREGATED from REFERENCE per scope, in percent, to 2 decimals."""
    return ((aggregated - reference) / reference * 100).round(2)
