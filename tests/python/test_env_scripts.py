"""The Python environment scripts: syntax, the creation script's report and failure, and a real
environment built, packed, unpacked and run in, with the scripts' fixed paths moved into the
test's own directory."""
import json
import os
import py_compile
import re
import shutil
import subprocess
import sys
from pathlib import Path

SOURCE_DIR = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
ASSETS = SOURCE_DIR / "assets" / "python_env" / "v0"
CREATION = ASSETS / "env_creation.py"
ACTIVATION = ASSETS / "env_activation.sh"

EMBEDDED_SHELL = re.compile(r'^CREATE_ENV_SCRIPT = r"""(.*?)"""$', re.M | re.S)


def embedded_shell(text):
    match = EMBEDDED_SHELL.search(text)
    assert match, "the creation script embeds its shell script"
    return match.group(1)


def relocated(text, root):
    """TEXT with the fixed directories /input, /output, /scratch and /tmp moved below ROOT."""
    return re.sub(r"(?<![\w.*-])/(input|output|scratch|tmp)\b", lambda m: f"{root}{m.group(0)}", text)


def test_syntax(tmp_path):
    py_compile.compile(str(CREATION), cfile=str(tmp_path / "out.pyc"), doraise=True)
    (tmp_path / "create_env.sh").write_text(embedded_shell(CREATION.read_text()))
    for script in (ACTIVATION, tmp_path / "create_env.sh"):
        subprocess.run(["bash", "-n", str(script)], check=True)


def test_time_execution_labels_and_evaluates_the_command(tmp_path):
    preamble = ACTIVATION.read_text().split("export PATH=")[0]
    script = tmp_path / "t.sh"
    script.write_text(preamble + 'time_execution "say hi" "echo hi | tr h H"\n')
    result = subprocess.run(["bash", str(script)], capture_output=True, text=True, check=True)
    # The duration is the clock's: only its form is fixed.
    assert re.fullmatch(r"Starting 'say hi'\nRunning echo hi \| tr h H\nHi\nCompleted in \d+ seconds\n", result.stdout)


def creation_with_shell(tmp_path, shell):
    """The creation script with its paths below TMP_PATH and SHELL in place of its shell script."""
    for d in ("tmp", "output"):
        (tmp_path / d).mkdir()
    text = relocated(CREATION.read_text(), tmp_path)
    text = EMBEDDED_SHELL.sub(lambda _: f'CREATE_ENV_SCRIPT = r"""{shell}"""', text)
    script = tmp_path / "env_creation.py"
    script.write_text(text)
    return subprocess.run([sys.executable, str(script)], capture_output=True, text=True)


def test_creation_reports_logs_and_packages(tmp_path):
    shell = f"""echo out; echo err >&2; echo '[{{"name": "p", "version": "1"}}]' > {tmp_path}/tmp/pip_list.json\n"""
    result = creation_with_shell(tmp_path, shell)
    assert result.returncode == 0, result.stderr
    report = json.loads((tmp_path / "output" / "report.json").read_text())
    assert report == {"create_env_stdout_log": "out\n", "create_env_stderr_log": "err\n",
                      "pip_list": [{"name": "p", "version": "1"}]}
    assert list(report) == ["create_env_stdout_log", "create_env_stderr_log", "pip_list"]


def test_creation_failure_carries_both_logs(tmp_path):
    result = creation_with_shell(tmp_path, "echo partial; echo broken >&2; exit 3\n")
    assert result.returncode != 0
    assert "Exception: Environment creation failed, out=partial\n err=broken\n" in result.stderr
    assert not (tmp_path / "output" / "report.json").exists()


def test_environment_is_built_packed_and_run_in(tmp_path):
    real_zstd = shutil.which("zstd")
    assert real_zstd, "zstd is not installed"
    for d in ("bin", "input", "output", "scratch", "tmp"):
        (tmp_path / d).mkdir()
    (tmp_path / "bin" / "python").symlink_to(sys.executable)
    # The strongest compression level takes most of the test's time and changes nothing it checks.
    zstd = tmp_path / "bin" / "zstd"
    zstd.write_text(f'#!/bin/sh\nfor a; do shift; [ "$a" = -19 ] && a=-1; set -- "$@" "$a"; done\n'
                    f'exec {real_zstd} "$@"\n')
    zstd.chmod(0o755)
    env = dict(os.environ, PATH=f"{tmp_path}/bin:{os.environ['PATH']}", PIP_NO_INDEX="1",
               PIP_DISABLE_PIP_VERSION_CHECK="1")
    env.pop("PYTHONPATH", None)

    (tmp_path / "input" / "requirements.txt").write_text("")
    creation = tmp_path / "env_creation.py"
    creation.write_text(relocated(CREATION.read_text(), tmp_path))
    result = subprocess.run(["python", str(creation)], capture_output=True, text=True, env=env)
    assert result.returncode == 0, result.stderr
    assert sorted(os.listdir(tmp_path / "output")) == ["custom_environment.tar.zst", "report.json"]
    report = json.loads((tmp_path / "output" / "report.json").read_text())
    assert "Starting 'pip install requirements'" in report["create_env_stdout_log"]
    assert re.search(r"^Completed in \d+ seconds$", report["create_env_stdout_log"], re.M)
    assert "pip" in [p["name"] for p in report["pip_list"]]

    # What the creation node leaves in its output is what the activation script finds mounted.
    shutil.rmtree(tmp_path / "scratch" / "custom_environment")
    shutil.move(str(tmp_path / "output"), str(tmp_path / "input" / "custom_environment"))
    (tmp_path / "input" / "main.py").write_text("import sys\nprint(sys.prefix, sys.argv[1:])\nsys.exit(5)\n")
    activation = tmp_path / "env_activation.sh"
    activation.write_text(relocated(ACTIVATION.read_text(), tmp_path))
    result = subprocess.run(["bash", str(activation), f"{tmp_path}/input/main.py"], capture_output=True,
                            text=True, env=env)
    assert result.returncode == 5, result.stderr
    assert result.stdout.endswith(f"{tmp_path}/scratch/custom_environment []\n")
    assert "Starting 'decompress environment'" in result.stdout
    assert os.listdir(tmp_path / "scratch") == ["custom_environment"]
