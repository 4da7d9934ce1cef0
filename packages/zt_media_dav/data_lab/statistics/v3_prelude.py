

# The statistics of a data lab's datasets, which the labs that carry this build run through
# `Config.load` and `compute_statistics`. The rules below are those of the data lab builds; what
# they need of the package is set up here from this build's modules: its timing module, and
# pyspark, imported on first use only, since the media analyses read their tables through this
# module without Spark.
import dataclasses
import functools
import json
from typing import Optional, TypedDict

from .. import timing


class _SparkFunctions:
    """pyspark.sql.functions, imported when a statistic first needs it."""

    def __getattr__(self, name):
        from pyspark.sql import functions
        return getattr(functions, name)


F = _SparkFunctions()


class _Steps:
    """The timer of a statistics run: each nested step is timed as "<scope>/<step>"."""

    def __init__(self, scope):
        self.scope = scope

    def nested(self, step):
        return timing.timed(f"{self.scope}/{step}")


def timed(scope):
    """Times a function under SCOPE and hands it its step timer as the keyword timer_ref."""
    def decorate(function):
        @functools.wraps(function)
        def run(*args, **kwargs):
            with timing.timed(scope):
                return function(*args, timer_ref=_Steps(scope), **kwargs)
        return run
    return decorate


def with_timer_report(function):
    """Writes the steps of one run into the function's output_dir (the keyword argument, else the
    first positional one) once the function has returned. The report is part of what the
    statistics node returns to the publisher, so it does not wait for debug mode."""
    @functools.wraps(function)
    def run(*args, **kwargs):
        timing._steps.clear()
        result = function(*args, **kwargs)
        timing._write_report(kwargs["output_dir"] if "output_dir" in kwargs else args[0])
        return result
    return run


