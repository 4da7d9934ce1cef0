"""Compiler of data clean room definitions; the work is done by the native module _zrc_py, whose
classes and functions are re-exported here."""
from ._zrc_py import *  # noqa: F401,F403
# The module's own list: type checkers then know what `from zantrel_dav_compiler import *` brings.
from ._zrc_py import __all__ as __all__
