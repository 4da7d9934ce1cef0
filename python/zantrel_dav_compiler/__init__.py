"""Compiler of data clean room definitions; the work is done by the native module _zrc_py, whose
classes and functions are re-exported here."""
from . import _zrc_py
from ._zrc_py import *  # noqa: F401,F403

__all__ = list(_zrc_py.__all__)
