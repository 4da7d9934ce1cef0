"""Small helpers shared by the analyses."""
import json
import os

import numpy as np

# Counts that leave the enclave carry uniform integer noise of at most this much either way.
NOISE_BOUND = 5

_rng = np.random.default_rng()


def is_non_empty_file(path):
    return path is not None and os.path.isfile(path) and os.path.getsize(path) > 0


def read_json(path):
    with open(path) as f:
        return json.load(f)


def write_json(path, value):
    with open(path, "w") as f:
        json.dump(value, f, indent=2)
        f.write("\n")


def noisy(counts):
    """COUNTS (an array) with noise added, never below zero."""
    counts = np.asarray(counts, dtype=np.int64)
    return np.maximum(counts + _rng.integers(-NOISE_BOUND, NOISE_BOUND + 1, size=counts.shape), 0)


def write_user_list(path, users):
    """One user id a line, no header: the form in which audiences leave the room."""
    with open(path, "w") as f:
        f.writelines(f"{user}\n" for user in users)
