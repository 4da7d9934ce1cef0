"""The type stubs of zantrel_dav_compiler._zrc_py: mypy's stubtest compares them with the module as
built (every name, argument, class and member), and mypy checks what they accept, the README's
examples included, and what they refuse. Debian's mypy runs compiled under the system's python3 and
from its Python sources under any other interpreter, so each run checks its own build."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures"))
from readme import SOURCE, USAGE, script  # noqa: E402

VERSION = "%d.%d" % sys.version_info[:2]


def mypy(tool, *arguments, cwd):
    env = dict(os.environ, MYPYPATH=str(SOURCE / "python"))
    return subprocess.run([sys.executable, "-m", tool, *arguments], capture_output=True, text=True, env=env,
                          cwd=cwd)


def test_stubs_match_the_module(tmp_path):
    result = mypy("mypy.stubtest", "--mypy-config-file", os.devnull, "zantrel_dav_compiler._zrc_py", cwd=tmp_path)
    assert result.returncode == 0, result.stdout + result.stderr


ACCEPTED = """
import zantrel_dav_compiler as z
from zantrel_dav_compiler import *

room = z.compile_data_science_data_room("{}")
commits: list[bytes] = room.commits
context: z.PyCommitCompileContext = room.commit_context
verified: str = z.verify_data_room(bytearray(b""), [b"", [1, 2], (True,)], room.high_level)
commit: z.DataScienceCommitCompileOutput = compile_data_science_commit(input="{}", context=context)
value: int = int(DataLabNode.Users)
same: bool = DataLabNode.Users == 1 and DataLabNode.Users != DataLabNode.Segments
node: str = get_data_lab_node_id(flags=("MDCR_DATA_NODE_NAMES",), input=DataLabNode.Users)
features: list[str] = get_data_lab_features_serialized("{}")
request: bytes = compile_ab_media_request_serialized("{}", b"")
dependencies: list[str] = get_audience_dependencies("a", ["{}"])
lookalike: bool = does_audience_depend_on_lookalike_audience("a", ("{}",))
"""

# Each misuse with the error mypy gives it.
REFUSED = [
    ("z.get_data_lab_node_id(1, [])", "arg-type"),
    ('z.compile_data_science_data_room(b"{}")', "arg-type"),
    ('z.verify_data_room("not bytes", [], b"")', "arg-type"),
    ('z.verify_data_room(b"", "not a list", b"")', "arg-type"),
    ('z.compile_data_science_data_room(text="{}")', "call-arg"),
    ('z.update_data_lab_enclave_specifications_serialized("", "", "")', "call-arg"),
    ('z.compile_data_science_data_room("").data_room = b""', "misc"),
    ("class Node(z.DataLabNode): ...", "misc"),
    ("z.DataLabNode.Users < z.DataLabNode.Segments", "operator"),
    ('text: str = z.compile_data_lab_serialized("")', "assignment"),
    ('texts: list[str] = z.compile_data_science_data_room("").commits', "assignment"),
    ('ids: set[str] = z.get_audience_dependencies("a", [])', "assignment"),
    ('z.get_audience_dependencies("a", "{}")', "arg-type"),
    ('z.get_data_lab_node_id(z.DataLabNode.Users, "MDCR_DATA_NODE_NAMES")', "arg-type"),
    ('z.compile_media_insights_request_serialized("{}", bytearray(b""))', "arg-type"),
    ('z.decompile_ab_media_response_serialized("{}", memoryview(b""))', "arg-type"),
]


def test_mypy_accepts_the_documented_uses_and_refuses_misuses(tmp_path):
    files = {"accepted.py": ACCEPTED, "readme.py": script(USAGE)}
    for n, (line, _) in enumerate(REFUSED):
        files[f"refused_{n}.py"] = f"import zantrel_dav_compiler as z\n{line}\n"
    for name, text in files.items():
        (tmp_path / name).write_text(text)
    # mypy 1 lets a bytearray or memoryview stand for bytes unless told not to (--strict-bytes from
    # 1.15 on; these two flags before), where the module refuses them.
    result = mypy("mypy", "--strict", "--disable-bytearray-promotion", "--disable-memoryview-promotion",
                  "--python-version", VERSION, "--config-file", os.devnull,
                  "--cache-dir", str(tmp_path / "cache"), *files, cwd=tmp_path)
    errors = {}
    for file, code in re.findall(r"^(\S+\.py):\d+: error: .*\[([a-z-]+)\]$", result.stdout, re.M):
        errors.setdefault(file, set()).add(code)
    assert "accepted.py" not in errors and "readme.py" not in errors, result.stdout
    assert {f"refused_{n}.py": {code} for n, (_, code) in enumerate(REFUSED)} == errors, result.stdout

