"""The Snowflake import job's texts: the import script, run on small scenarios against a stand-in
connector, and the SQL worker schema module it writes the table schema with."""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

SOURCE_DIR = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
ASSETS = SOURCE_DIR / "assets" / "data_science" / "v14" / "snowflake"
FIXTURES = Path(__file__).resolve().parent / "fixtures" / "ds_snowflake_import"


def _python_with_protobuf():
    for exe in (sys.executable, "/usr/bin/python3"):
        if os.path.exists(exe) and subprocess.run([exe, "-c", "import google.protobuf"],
                                                  capture_output=True).returncode == 0:
            return exe
    return None


PYTHON = _python_with_protobuf()
pytestmark = pytest.mark.skipif(PYTHON is None, reason="protobuf is not installed")

PASSWORD = "pa55-w0rd'\"secret"
CREDENTIALS = {"username": "loader", "password": PASSWORD, "accountId": "xy12345.eu-west-1"}
NAMES = {"warehouseName": "WH", "databaseName": "Db_1", "schemaName": "PUBLIC", "tableName": "orders",
         "stageName": "orders_stage"}


def settings(**names):
    return {"credentialsDependency": "creds", **NAMES, **names}


class Run:
    """One run of the import script in a folder laid out like the job's container: input/ with the
    settings and the schema module under code/ and the credentials at their node's name, output/,
    scratch/, and the stand-in connector's scenario and call log."""

    def __init__(self, tmp_path, scenario, config=None, credentials=CREDENTIALS,
                 credentials_file="Snowflake credentials"):
        self.input, self.output, self.scratch = tmp_path / "input", tmp_path / "output", tmp_path / "scratch"
        self.standin = tmp_path / "standin"
        for folder in (self.input / "code", self.output, self.scratch, self.standin):
            folder.mkdir(parents=True)
        config = settings() if config is None else config
        (self.input / "code" / "snowflake-config").write_text(json.dumps(config, sort_keys=True, separators=(",", ":")))
        shutil.copy(ASSETS / "compute_sql_pb2.py", self.input / "code" / "compute_sql_pb2.py")
        if credentials_file is not None:
            text = credentials if isinstance(credentials, str) else json.dumps(credentials)
            (self.input / credentials_file).write_text(text)
        (self.standin / "scenario.json").write_text(json.dumps(scenario))

        text = (ASSETS / "snowflake_import.py").read_text()
        for constant, value in (("INPUT_DIR", self.input), ("OUTPUT_DIR", self.output),
                                ("SCRATCH_DIR", self.scratch)):
            text, count = re.subn(rf"^{constant} = .*$", f"{constant} = {str(value)!r}", text, flags=re.M)
            assert count == 1
        self.script = tmp_path / "snowflake_import.py"
        self.script.write_text(text)
        self.rerun()

    def rerun(self):
        """Runs the script again on the folder as it is now."""
        log = self.standin / "calls.jsonl"
        log.unlink(missing_ok=True)
        env = dict(os.environ, SNOWFLAKE_STANDIN=str(self.standin), PYTHONPATH=os.pathsep.join(
            [str(FIXTURES)] + os.environ.get("PYTHONPATH", "").split(os.pathsep)))
        result = subprocess.run([PYTHON, str(self.script)], capture_output=True, text=True, env=env)
        self.status, self.stdout, self.stderr = result.returncode, result.stdout, result.stderr
        self.calls = [json.loads(line) for line in log.read_text().splitlines()] if log.exists() else []
        return self

    def statements(self):
        return [call["execute"] for call in self.calls if "execute" in call]

    def closes(self):
        return [call["close"] for call in self.calls if "close" in call]

    def schema(self):
        """The columns of the length-delimited schema in output/types, as (name, type, nullable)."""
        return [tuple(column) for column in in_python(DECODE_SCHEMA, self.output / "types")]


def in_python(code, *args):
    """What CODE, run under the interpreter that has protobuf with ARGS as sys.argv[1:], prints as
    JSON. A process of its own keeps this one's default descriptor pool clean."""
    path = [str(ASSETS)] + os.environ.get("PYTHONPATH", "").split(os.pathsep)
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(path))
    result = subprocess.run([PYTHON, "-c", code, *map(str, args)], capture_output=True, text=True, env=env)
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout)


DECODE_SCHEMA = """
import json, sys
import compute_sql_pb2 as proto
data = open(sys.argv[1], "rb").read()
length, shift, i = 0, 0, 0
while True:
    length |= (data[i] & 0x7F) << shift
    shift, i = shift + 7, i + 1
    if data[i - 1] < 0x80:
        break
assert len(data) == i + length, "the length prefix does not match the message"
schema = proto.TableSchema.FromString(data[i:])
print(json.dumps([(c.name, proto.PrimitiveType.Name(c.columnType.primitiveType), c.columnType.nullable)
                  for c in schema.namedColumns]))
"""


def test_imports_the_staged_files_and_the_schema(tmp_path):
    run = Run(tmp_path, {
        "stage": [["orders_stage/part_1.csv", "1,a\n2,b\n"], ["orders_stage/sub/part_0.csv", "3,c\n"]],
        "columns": [["ID", "NUMBER(38,0)", "COLUMN", "N"], ["NOTE", "VARCHAR(16777216)", "COLUMN", "Y"]],
    })
    assert run.status == 0, run.stderr
    # The credentials are read where the job mounts them: at the credentials node's name.
    assert run.calls[0] == {"connect": {"user": "loader", "password": PASSWORD, "account": "xy12345.eu-west-1",
                                        "warehouse": "WH", "database": "Db_1", "schema": "PUBLIC"}}
    scratch = f"file://{run.scratch}"
    assert run.statements() == [
        "LIST @orders_stage",
        f"GET '@orders_stage/part_1.csv' '{scratch}'",
        f"GET '@orders_stage/sub/part_0.csv' '{scratch}'",
        "DESCRIBE TABLE orders",
    ]
    assert run.closes() == ["cursor", "connection"]
    # The files are concatenated as they are, in listing order, and removed from the scratch folder.
    assert (run.output / "dataset.csv").read_bytes() == b"1,a\n2,b\n3,c\n"
    assert os.listdir(run.scratch) == []
    assert sorted(os.listdir(run.output)) == ["dataset.csv", "types"]
    # The schema bytes as the SQL worker reads them: length 22, then two named columns.
    assert (run.output / "types").read_bytes() == (
        b"\x16" b"\x0a\x06\x0a\x02ID\x12\x00" b"\x0a\x0c\x0a\x04NOTE\x12\x04\x08\x01\x10\x01")
    assert PASSWORD not in run.stdout + run.stderr


def test_column_types_are_matched_by_their_exact_name(tmp_path):
    types = {
        "NUMBER(38,0)": "INT64", "NUMBER(38,10)": "FLOAT64", "NUMBER(10,20)": "FLOAT64", "NUMBER(38,1)": "FLOAT64",
        "NUMBER(38,37)": "FLOAT64", "NUMBER(9,00)": "INT64", "number(38,2)": "FLOAT64",
        "VARCHAR(16777216)": "STRING", "CHAR(1)": "STRING", "CHARACTER": "STRING", "STRING": "STRING",
        "TEXT": "STRING", "INT": "INT64", "INTEGER": "INT64", "BIGINT": "INT64", "SMALLINT": "INT64",
        "TINYINT": "INT64", "BYTEINT": "INT64", "DECIMAL(10,0)": "FLOAT64", "NUMERIC": "FLOAT64",
        "FLOAT": "FLOAT64", "FLOAT4": "FLOAT64", "FLOAT8": "FLOAT64", "DOUBLE": "FLOAT64",
        "DOUBLE PRECISION": "FLOAT64", "REAL": "FLOAT64",
    }
    columns = [[f"c{i}", t, "COLUMN", "Y" if i % 2 else "N"] for i, t in enumerate(types)]
    run = Run(tmp_path, {"columns": columns})
    assert run.status == 0, run.stderr
    assert run.schema() == [(f"c{i}", expected, bool(i % 2)) for i, expected in enumerate(types.values())]


@pytest.mark.parametrize("snowflake_type", [
    "NUMBER(38,38)",  # beyond Snowflake's largest scale
    "NUMBER(38)", "NUMBER", "NUMBER(38, 2)",
    "VECTOR(INT, 3)", "POINT", "INTERVAL", "VARCHARX",  # hold a known name without being it
    "TIMESTAMP_NTZ(9)", "BOOLEAN",
])
def test_column_types_without_a_mapping_are_refused(tmp_path, snowflake_type):
    run = Run(tmp_path, {"stage": [["s/a.csv", "x\n"]], "columns": [["ok", "TEXT", "COLUMN", "Y"],
                                                                     ["bad", snowflake_type, "COLUMN", "Y"]]})
    assert run.status != 0
    assert run.stderr.rstrip().endswith(
        f"ValueError: Failed to determine Zantrel data type for Snowflake type {snowflake_type}")
    assert not (run.output / "types").exists()
    assert run.closes() == ["cursor", "connection"]


def test_a_table_without_columns_gives_a_valid_empty_schema(tmp_path):
    run = Run(tmp_path, {"stage": [], "columns": []})
    assert run.status == 0, run.stderr
    assert (run.output / "types").read_bytes() == b"\x00"
    assert run.schema() == []
    assert (run.output / "dataset.csv").read_bytes() == b""
    assert run.statements() == ["LIST @orders_stage", "DESCRIBE TABLE orders"]


def test_quoted_names_and_stage_file_names_reach_sql_intact(tmp_path):
    # Quoted identifiers are placed as they are; a staged file's name is a string literal, its
    # quote and backslash doubled.
    odd_file = "My Stage/it's a\\b.csv"
    run = Run(tmp_path, {"stage": [[odd_file, "1\n"], ["My Stage/x'; DROP TABLE t; --.csv", "2\n"]],
                         "columns": [["id", "INT", "COLUMN", "N"]]},
              config=settings(tableName='"my ""odd"" table"', stageName='"My Stage"', schemaName='"s;x"'))
    assert run.status == 0, run.stderr
    scratch = f"file://{run.scratch}"
    assert run.statements() == [
        'LIST @"My Stage"',
        f"GET '@My Stage/it''s a\\\\b.csv' '{scratch}'",
        f"GET '@My Stage/x''; DROP TABLE t; --.csv' '{scratch}'",
        'DESCRIBE TABLE "my ""odd"" table"',
    ]
    assert run.calls[0]["connect"]["schema"] == '"s;x"'
    assert (run.output / "dataset.csv").read_bytes() == b"1\n2\n"


@pytest.mark.parametrize("field, value", [
    ("tableName", "orders; DROP TABLE orders"),
    ("stageName", "s x"),
    ("databaseName", '"unbalanced'),
    ("schemaName", ""),
])
def test_settings_that_are_not_identifiers_are_refused_before_connecting(tmp_path, field, value):
    run = Run(tmp_path, {}, config=settings(**{field: value}))
    assert run.status != 0
    assert f"ValueError: The {field} {value!r} is not a Snowflake identifier" in run.stderr
    assert run.calls == []


def test_a_staged_file_that_is_not_delivered_fails_and_closes_the_connection(tmp_path):
    run = Run(tmp_path, {"stage": [["s/a.csv", "1\n"], ["s/b.csv", None]], "columns": []})
    assert run.status != 0
    assert run.stderr.rstrip().endswith(f"FileNotFoundError: File {run.scratch}/b.csv does not exist")
    assert run.closes() == ["cursor", "connection"]


@pytest.mark.parametrize("scenario, credentials, credentials_file, message", [
    # The connector's message repeats what it was given: the credentials are masked.
    ({"connect_error": f"250001: user loader with password {PASSWORD} rejected for account xy12345.eu-west-1"},
     CREDENTIALS, "Snowflake credentials",
     "ConnectionError: Failed to connect to Snowflake: 250001: user *** with password *** rejected for account ***"),
    ({}, '{"username": "loader", "password": "' + PASSWORD.replace('"', ''), "Snowflake credentials",
     "ValueError: The Snowflake credentials are not a JSON object"),
    ({}, {"username": "loader", "password": PASSWORD}, "Snowflake credentials",
     "ValueError: The Snowflake credentials must hold exactly the keys accountId, password, username"),
    ({}, dict(CREDENTIALS, role="r"), "Snowflake credentials",
     "ValueError: The Snowflake credentials must hold exactly the keys accountId, password, username"),
])
def test_credential_failures_never_show_the_secrets(tmp_path, scenario, credentials, credentials_file, message):
    run = Run(tmp_path, scenario, credentials=credentials, credentials_file=credentials_file)
    assert run.status != 0
    assert run.stderr.rstrip().endswith(message)
    output = run.stdout + run.stderr
    assert PASSWORD not in output and PASSWORD.replace('"', '') not in output
    assert "loader" not in output and "xy12345" not in output


def test_credentials_are_the_one_file_besides_the_jobs_own(tmp_path):
    # Mounted under the credentials node's name, even in a folder; the packed environment is not
    # looked into.
    run = Run(tmp_path, {"stage": [], "columns": []}, credentials_file=None)
    nested = tmp_path / "input" / "creds folder"
    nested.mkdir()
    (nested / "Snowflake credentials").write_text(json.dumps(CREDENTIALS))
    env = tmp_path / "input" / "custom_environment"
    env.mkdir()
    (env / "packed.tar").write_text("x")
    again = run.rerun()
    assert again.status == 0, again.stderr
    # A second stray file leaves the credentials unknown: nothing is guessed.
    (tmp_path / "input" / "other").write_text("{}")
    again = run.rerun()
    assert again.status != 0 and "found 2" in again.stderr
    assert again.calls == []


COMPARE_MODULES = """
import json, sys
sys.path.insert(0, sys.argv[1])
import sql_worker_pb2 as reference  # registered in the default pool, package compute_sql too
import compute_sql_pb2 as ours
from google.protobuf import descriptor_pool

def shape(descriptor):
    return {name: sorted([f.number, f.name, f.type, f.label, f.message_type and f.message_type.name,
                          f.containing_oneof and f.containing_oneof.name] for f in message.fields)
            for name, message in descriptor.message_types_by_name.items()}

columns = [ours.NamedColumn(name="a", columnType=ours.ColumnType(primitiveType=ours.FLOAT64, nullable=True)),
           ours.NamedColumn(name="", columnType=ours.ColumnType())]
data = ours.ValidationConfiguration(tableSchema=ours.TableSchema(namedColumns=columns)).SerializeToString()
decoded = reference.ValidationConfiguration.FromString(data)
print(json.dumps({
    "same_shape": shape(ours.DESCRIPTOR) == shape(reference.DESCRIPTOR),
    "own_pool": ours.DESCRIPTOR.pool is not reference.DESCRIPTOR.pool,
    "default_pool_kept": descriptor_pool.Default().FindMessageTypeByName("compute_sql.TableSchema").file.name,
    "enum": [[v.name, v.number] for v in ours.PrimitiveType.DESCRIPTOR.values],
    "decoded": [[c.name, c.HasField("name"), c.columnType.primitiveType, c.columnType.nullable]
                for c in decoded.tableSchema.namedColumns],
}))
"""


def test_schema_module_matches_the_sql_worker_messages(tmp_path):
    # The module is our frozen text: its messages must be the SQL worker's, field by field, and it
    # must load beside another file of the same package in the default pool.
    if shutil.which("protoc") is None:
        pytest.skip("protoc is not installed")
    subprocess.run(["protoc", f"--python_out={tmp_path}", "-I", str(SOURCE_DIR / "tests" / "proto"),
                    "sql_worker.proto"], check=True)
    assert in_python(COMPARE_MODULES, tmp_path) == {
        "same_shape": True,
        "own_pool": True,
        "default_pool_kept": "sql_worker.proto",
        "enum": [["INT64", 0], ["STRING", 1], ["FLOAT64", 2]],
        "decoded": [["a", True, 2, True], ["", True, 0, False]],
    }


# Rooms carry these texts byte for byte: an edit changes every room that holds them and breaks
# the verification of rooms compiled before it.
@pytest.mark.parametrize("name, digest", [
    ("snowflake_import.py",
     "c5bbe1bf1871895b32260c5d72e0a06e882bd2e99111f26b92da62f83ef54df2"),
    ("compute_sql_pb2.py",
     "921b476296bcf37ab9190030ed31ee31718d99bfe4639ea98411516444341c65"),
])
def test_frozen_texts(name, digest):
    assert hashlib.sha256((ASSETS / name).read_bytes()).hexdigest() == digest
