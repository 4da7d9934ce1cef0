"""The README's "Using the module" examples, run as a reader runs them: the Python blocks of that
section in order, in one namespace, from the repository's root, through the package
zantrel_dav_compiler. A failure points at the README's own line."""
import contextlib
import io
import os
import re
from pathlib import Path

import zantrel_dav_compiler as zrc

SOURCE = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
README = SOURCE / "README.md"


def section(text, title):
    """The lines of the section TITLE (a "## " heading) with their line numbers, from 1."""
    lines = text.splitlines()
    start = lines.index(f"## {title}") + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("## ")), len(lines))
    return list(enumerate(lines[start:end], start + 1))


def python_blocks(text, title):
    """Each ```python block of the section TITLE as (its first line's number, its code)."""
    blocks, current = [], None
    for number, line in section(text, title):
        if current is None and line == "```python":
            current = (number + 1, [])
        elif current is not None and line == "```":
            blocks.append((current[0], "\n".join(current[1]) + "\n"))
            current = None
        elif current is not None:
            current[1].append(line)
    assert current is None, "a ```python block of the section is not closed"
    return blocks


def test_the_usage_examples_run_in_order(monkeypatch):
    monkeypatch.chdir(SOURCE)
    blocks = python_blocks(README.read_text(encoding="utf-8"), "Using the module")
    assert blocks, "the section shows no example"
    namespace = {"__name__": "__readme__"}
    shown = io.StringIO()
    with contextlib.redirect_stdout(shown):
        for first_line, code in blocks:
            # Padded so that a traceback names the README's line.
            exec(compile("\n" * (first_line - 1) + code, str(README), "exec"), namespace)
    # What the examples print is what their comments say they print.
    for line in shown.getvalue().splitlines():
        if line.startswith("{"):
            assert f"# {line}" in README.read_text(encoding="utf-8"), line
    assert namespace["zrc"] is zrc


def test_the_error_texts_shown_are_those_raised():
    text = README.read_text(encoding="utf-8")
    shown = [line.strip() for _, line in section(text, "Using the module") if line.startswith("    Failed to ")]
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
