"""Timer report of a node: how long each step of a package operation took.

In debug mode every operation writes "timer_report.csv" (columns step and seconds, the whole
operation last) into its output directory, where the room's timer report node picks it up.
Outside debug mode nothing is written: a node's output is what its readers are allowed to see.
"""
import contextlib
import csv
import functools
import os
import time

REPORT = "timer_report.csv"

_enabled = False
_steps = []  # (step, seconds) of the operation that runs


def enable(on):
    global _enabled
    _enabled = on


@contextlib.contextmanager
def timed(step):
    start = time.perf_counter()
    try:
        yield
    finally:
        _steps.append((step, time.perf_counter() - start))


def task(operation):
    """Times OPERATION, a package operation called with the keyword output_dir, and writes its
    report there (also when it fails: that is when the report is most wanted)."""
    @functools.wraps(operation)
    def run(*args, output_dir, **kwargs):
        _steps.clear()
        try:
            with timed(operation.__name__):
                return operation(*args, output_dir=output_dir, **kwargs)
        finally:
            if _enabled:
                _write_report(output_dir)
    return run


def _write_report(output_dir):
    with open(os.path.join(output_dir, REPORT), "w", newline="") as f:
        writer = csv.writer(f)
        writer.writerow(["step", "seconds"])
        writer.writerows((step, f"{seconds:.6f}") for step, seconds in _steps)
