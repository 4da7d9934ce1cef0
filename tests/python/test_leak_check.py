"""The leak checker (tools/leak_check.py) on stand-ins that leak on purpose: it must name each leak
at the size the test suite runs it, and pass what keeps memory flat, even a cache filled once."""
import ctypes
import importlib.util
import json
import os
from pathlib import Path

import pytest

SOURCE = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
spec = importlib.util.spec_from_file_location("leak_check", SOURCE / "tools" / "leak_check.py")
leak_check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(leak_check)

# The smallest window the test suite measures.
N = 500
WATCHED = [("None", None), ("KeyError", KeyError), ("OSError", OSError)]

kept = []
libc = ctypes.CDLL(None)
libc.malloc.restype = ctypes.c_void_p
libc.malloc.argtypes = [ctypes.c_size_t]
incref = ctypes.pythonapi.Py_IncRef
incref.argtypes = [ctypes.py_object]


def keeps_a_new_object(text):
    kept.append([text])


def keeps_its_argument(text):
    kept.append(text)


def mallocs_16_bytes(text):
    libc.malloc(16)


def takes_a_reference_to_none(text):
    incref(None)


def takes_a_reference_to_a_watched_type(text):
    incref(KeyError)


def clean(text):
    return json.loads(text)


cache = {}


def fills_a_cache_once(text):
    """Allocates a large block and many objects once, on a call of the first measured window
    (the warm-up makes at most WARMUP calls)."""
    cache["calls"] = cache.get("calls", 0) + 1
    if cache["calls"] == leak_check.WARMUP + N // 2:
        cache["blob"] = [str(i) * 3 for i in range(5000)]
        cache["native"] = libc.malloc(1 << 20)


def fails_cleanly(text):
    raise OSError("Failed to compile: " + text)


@pytest.mark.parametrize("function, figure", [
    (keeps_a_new_object, "blocks"),
    (keeps_its_argument, "refcount of argument 0"),
    (mallocs_16_bytes, "malloc"),
    (takes_a_reference_to_none, "refcount of None"),
    (takes_a_reference_to_a_watched_type, "refcount of KeyError"),
], ids=lambda x: getattr(x, "__name__", x))
def test_a_leak_of_one_per_call_is_named(function, figure):
    _, over = leak_check.check(function, ('["input"]',), n=N, watched=WATCHED)
    assert any(o.startswith(figure) for o in over), over


@pytest.mark.parametrize("function", [clean, fills_a_cache_once, fails_cleanly], ids=lambda f: f.__name__)
def test_flat_calls_pass(function):
    growth, over = leak_check.check(function, ('["input"]',), n=N, watched=WATCHED)
    assert over == [], growth
