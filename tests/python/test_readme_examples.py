"""The README's "Using the module" examples, run as a reader runs them: the Python blocks of that
section in order, in one namespace, from the repository's root, through the package
zantrel_dav_compiler. A failure points at the README's own line."""
import contextlib
import io
import os
import re
import sys

import pytest

import zantrel_dav_compiler as zrc

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures"))
from readme import README, SOURCE, USAGE, script, section  # noqa: E402


def test_the_usage_examples_run_in_order(monkeypatch):
    monkeypatch.chdir(SOURCE)
    code = script(USAGE)
    assert code.strip(), "the section shows no example"
    namespace = {"__name__": "__readme__"}
    shown = io.StringIO()
    with contextlib.redirect_stdout(shown):
        exec(compile(code, str(README), "exec"), namespace)
    assert namespace["zrc"] is zrc
    # The JSON that the examples print is what their comments say they print.
    text = README.read_text(encoding="utf-8")
    for line in shown.getvalue().splitlines():
        if line.startswith("{"):
            assert f"# {line}" in text, line


# The failures the section shows, each with the call that raises it ("..." stands for any text).
ERRORS = [
    (zrc.compile_data_science_data_room, '{"v99": {}}', OSError,
     'Failed to decode input: Error("unknown variant `v99`, expected one of `v4`, `v5`, ...", line: 1, column: 6)'),
    (zrc.compile_media_insights_dav_serialized, '{"v0": ', OSError,
     "Failed to compile Media Insights DAV: EOF while parsing a value at line 1 column 7"),
    (zrc.compile_data_science_data_room, 5, TypeError, "argument 'input': 'int' object cannot be converted to 'PyString'"),
]


@pytest.mark.parametrize("call, argument, kind, message", ERRORS)
def test_the_failures_shown_are_those_raised(call, argument, kind, message):
    assert message in "\n".join(line for _, line in section(USAGE))
    with pytest.raises(kind) as raised:
        call(argument)
    assert re.fullmatch(re.escape(message).replace(re.escape("..."), ".*"), str(raised.value))
