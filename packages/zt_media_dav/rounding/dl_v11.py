"""Rounding of the sizes that leave the room, and the noise added to counts before they do.

An audience size is rounded down to a multiple of the audience rounding factor, a segment count to
a multiple of the segment rounding factor; a size below its factor shows as the factor's floor, 0,
so that small groups cannot be told apart. The noise is uniform integer noise around the count,
never below zero; a seed (by default the task's result hash) makes a node's noise repeat, so that
the same request shows the same figures again.
"""
import hashlib

import numpy as np

from .helper import task_generator

DEFAULT_AUDIENCE_ROUNDING = 100
DEFAULT_SEGMENT_ROUNDING = 10
NOISE_BOUND = 5


def round_down(value, factor):
    """VALUE rounded down to a multiple of FACTOR (a factor below 2 leaves it as it is)."""
    value = int(value)
    if factor is None or factor < 2:
        return value
    return value - value % int(factor)


def round_audience_size(size, factor=DEFAULT_AUDIENCE_ROUNDING):
    return round_down(size, factor)


def round_segment_size(size, factor=DEFAULT_SEGMENT_ROUNDING):
    return round_down(size, factor)


def seed_of(*parts):
    """A seed made from the texts PARTS: the same parts give the same noise."""
    digest = hashlib.sha256("\x1f".join(str(p) for p in parts).encode()).digest()
    return int.from_bytes(digest[:8], "little")


def add_noise(counts, seed=None, bound=NOISE_BOUND):
    """COUNTS (array-like of integers) with uniform integer noise in [-BOUND, BOUND], never below
    zero, drawn from a generator seeded by SEED or else by the task's result hash."""
    counts = np.asarray(counts, dtype=np.int64)
    rng = task_generator() if seed is None else np.random.default_rng(seed)
    return np.maximum(counts + rng.integers(-bound, bound + 1, size=counts.shape), 0)
