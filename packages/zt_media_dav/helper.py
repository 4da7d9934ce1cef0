"""Small helpers shared by the analyses."""
import json
import os

import numpy as np

from .error import MediaDavError

# Counts that leave the enclave carry uniform integer noise of at most this much either way.
NOISE_BOUND = 5
# The task's result hash, in hexadecimal, that the enclave gives every task: noise drawn from a
# generator seeded with it is the same whenever the same task runs again, so that averaging the
# results of repeated runs reveals nothing.
SEED_VARIABLE = "RESULT_HASH_HASH"

_rng = None


def task_seed():
    """The first 4 bytes of the task's result hash, read as a little-endian unsigned integer."""
    try:
        digest = bytes.fromhex(os.environ[SEED_VARIABLE])
    except (KeyError, ValueError):
        digest = b""
    if len(digest) < 4:
        # Unseeded noise would differ from run to run, and runs averaged would reveal the counts.
        raise MediaDavError.from_safe("The noise of the insights cannot be seeded: the task's result hash is missing")
    return int.from_bytes(digest[:4], "little")


def is_non_empty_file(path):
    return path is not None and os.path.isfile(path) and os.path.getsize(path) > 0


def read_json(path):
    with open(path) as f:
        return json.load(f)


def write_json(path, value):
    with open(path, "w") as f:
        json.dump(value, f, indent=2)
        f.write("\n")


def task_generator():
    """The task's random generator, seeded by its result hash: the draws of one task follow one
    another from it."""
    global _rng
    if _rng is None:
        _rng = np.random.default_rng(task_seed())
    return _rng


def noisy(counts):
    """COUNTS (an array) with noise added, never below zero."""
    counts = np.asarray(counts, dtype=np.int64)
    return np.maximum(counts + task_generator().integers(-NOISE_BOUND, NOISE_BOUND + 1, size=counts.shape), 0)


def write_user_list(path, users):
    """One user id a line, no header: the form in which audiences leave the room."""
    with open(path, "w") as f:
        f.writelines(f"{user}\n" for user in users)
