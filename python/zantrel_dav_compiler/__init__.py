"""Compiler of data clean room definitions; the work is done by the native module _zrc_py."""
