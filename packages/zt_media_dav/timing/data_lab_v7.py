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


def timed(scope=None):
    """Runs the function inside a new timer, handed to it as the keyword argument timer_ref."""
    def decorate(function):
        @functools.wraps(function)
        def run(*args, **kwargs):
            with timer(scope or function.__name__) as t:
                return function(*args, timer_ref=t, **kwargs)
        return run
    return decorate


def with_timer_report(function):
    """Writes the timer report into the function's output_dir (the keyword argument, else the
    first positional one) once the function has returned."""
    @functools.wraps(function)
    def run(*args, **kwargs):
        result = function(*args, **kwargs)
        write_report_to_dir(kwargs["output_dir"] if "output_dir" in kwargs else args[0])
        return result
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
