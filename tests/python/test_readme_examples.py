"""The README's "Using the module" examples, run as a reader runs them: the Python blocks of that
section in order, in one namespace, from the repository's root, through the package
zantrel_dav_compiler. A failure points at the README's own line."""
import contextlib
import io
import os
import re
import sys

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


def test_the_error_texts_shown_are_those_raised():
    shown = [line.strip() for _, line in section(USAGE) if line.startswith("    Failed to ")]
    calls = [(zrc.compile_data_science_data_room, '{"v99": {}}'), (zrc.compile_media_insights_dav_serialized, '{"v0": ')]
    assert len(shown) == len(calls)
    for (call, argument), message in zip(calls, shown):
        try:
            call(argument)
        except OSError as error:
            pattern = re.escape(message).replace(re.escape("..."), ".*")
            assert re.fullmatch(pattern, str(error)), (message, str(error))
        else:
            raise AssertionError(f"{call.__name__} accepted {argument!r}")
