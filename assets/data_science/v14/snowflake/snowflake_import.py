"""Imports one Snowflake table into the room.

Every file of the named stage is downloaded and appended, as it is, to the dataset; the schema of
the named table is written beside it for the SQL worker. The room's compiler has checked that each
name in the settings is one Snowflake identifier, so the names are placed into statements as they
are; file names that come back from the stage travel as string literals.

Nothing here prints the credentials or the connection arguments: the job's log reaches the room's
users.
"""
import dataclasses
import json
import os
import re
import sys

import snowflake.connector
from google.protobuf import message

INPUT_DIR = "/input"
OUTPUT_DIR = "/output"
SCRATCH_DIR = "/scratch"

sys.path.append(f"{INPUT_DIR}/code")
import compute_sql_pb2 as proto  # noqa: E402

CHUNK_SIZE = 16 * 1024 * 1024

# One identifier: a plain one (case-insensitive) or a double-quoted one with its inner quotes
# doubled. Nothing else may reach a statement.
IDENTIFIER = re.compile(r'[A-Za-z_][A-Za-z0-9_$]*|"(?:[^"]|"")+"')

STRING_TYPES = {"VARCHAR", "CHAR", "CHARACTER", "STRING", "TEXT"}
INT64_TYPES = {"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT", "BYTEINT"}
FLOAT64_TYPES = {"DECIMAL", "NUMERIC", "FLOAT", "FLOAT4", "FLOAT8", "DOUBLE", "DOUBLE PRECISION", "REAL"}
NUMBER_TYPE = re.compile(r"NUMBER\(([0-9]+),([0-9]+)\)")
MAX_NUMBER_SCALE = 37


@dataclasses.dataclass(frozen=True)
class Settings:
    credentialsDependency: str  # the credentials' element id
    databaseName: str
    schemaName: str
    stageName: str
    tableName: str
    warehouseName: str


CREDENTIAL_KEYS = ("accountId", "password", "username")

# What the job mounts at the top of /input besides the credentials (its folders, code/ and the
# packed environment, are never looked into).
JOB_FILES = {"script.py", "__main_script.py", "env_activation.sh"}


def read_settings():
    with open(f"{INPUT_DIR}/code/snowflake-config") as f:
        values = json.load(f)
    keys = [field.name for field in dataclasses.fields(Settings)]
    shaped = isinstance(values, dict) and set(values) == set(keys)
    if not shaped or not all(isinstance(value, str) for value in values.values()):
        raise ValueError("The Snowflake import settings must hold exactly the texts " + ", ".join(keys))
    settings = Settings(**values)
    for key in ("warehouseName", "databaseName", "schemaName", "tableName", "stageName"):
        if not IDENTIFIER.fullmatch(getattr(settings, key)):
            raise ValueError(f"The {key} {getattr(settings, key)!r} is not a Snowflake identifier")
    return settings


def json_file(path):
    """The JSON value in the file PATH, or None when the file holds no JSON text."""
    with open(path, "rb") as f:
        try:
            return json.load(f)
        except (ValueError, RecursionError):
            return None


def are_credentials(value):
    return isinstance(value, dict) and set(value) == set(CREDENTIAL_KEYS)


def read_credentials(settings):
    """The credentials node's output. The job mounts it under that node's name, which the settings
    do not carry: where the name is the node's id, that is the file; otherwise it is the one file at
    the top of /input, besides the job's own, that holds a JSON object with exactly the credentials'
    keys. Whatever else lies there (the interpreter's bytecode caches, other files) is passed over,
    and nothing is guessed when no file or several fit."""
    named = f"{INPUT_DIR}/{settings.credentialsDependency}"
    if settings.credentialsDependency not in JOB_FILES and os.path.isfile(named):
        credentials = json_file(named)
        # Only the shape is reported, never a part of the file: it holds secrets.
        if not isinstance(credentials, dict):
            raise ValueError("The Snowflake credentials are not a JSON object")
        if not are_credentials(credentials):
            raise ValueError("The Snowflake credentials must hold exactly the keys " + ", ".join(CREDENTIAL_KEYS))
        return credentials
    found = {}
    with os.scandir(INPUT_DIR) as entries:
        for entry in entries:
            if entry.name not in JOB_FILES and entry.is_file():
                value = json_file(entry.path)
                if are_credentials(value):
                    found[entry.name] = value
    if len(found) != 1:
        raise FileNotFoundError(
            f"Expected the Snowflake credentials at {named} or as the one file under {INPUT_DIR} that holds a JSON "
            f"object with exactly the keys {', '.join(CREDENTIAL_KEYS)}; found {len(found)}"
            + (f": {', '.join(sorted(found))}" if found else ""))
    return found.popitem()[1]


def connect(settings, credentials):
    try:
        return snowflake.connector.connect(
            user=credentials["username"],
            password=credentials["password"],
            account=credentials["accountId"],
            warehouse=settings.warehouseName,
            database=settings.databaseName,
            schema=settings.schemaName,
        )
    except Exception as error:
        # The connector's message may repeat what it was given; the original error is not
        # chained, so that its arguments are not printed either.
        reason = str(error)
        for key in CREDENTIAL_KEYS:
            secret = str(credentials[key])
            if secret:
                reason = reason.replace(secret, "***")
        raise ConnectionError(f"Failed to connect to Snowflake: {reason}") from None


def sql_literal(text):
    """TEXT as a Snowflake string literal: between single quotes, with the quote doubled and the
    backslash (an escape character in literals) doubled."""
    return "'" + text.replace("\\", "\\\\").replace("'", "''") + "'"


def download_stage(cursor, settings):
    cursor.execute(f"LIST @{settings.stageName}")
    staged_files = [row[0] for row in cursor.fetchall()]
    with open(f"{OUTPUT_DIR}/dataset.csv", "wb") as dataset:
        for staged_file in staged_files:
            cursor.execute(f"GET {sql_literal('@' + staged_file)} {sql_literal('file://' + SCRATCH_DIR)}")
            downloaded_file = f"{SCRATCH_DIR}/{os.path.basename(staged_file)}"
            if not os.path.isfile(downloaded_file):
                raise FileNotFoundError(f"File {downloaded_file} does not exist")
            with open(downloaded_file, "rb") as part:
                while chunk := part.read(CHUNK_SIZE):
                    dataset.write(chunk)
            os.remove(downloaded_file)


def primitive_type(snowflake_data_type):
    """The SQL worker's type for a column type as DESCRIBE TABLE shows it, matched by its name
    (the text before any parameters), never by a part of it."""
    upper = snowflake_data_type.upper()
    name = upper.split("(", 1)[0].strip()
    if name in STRING_TYPES:
        return proto.STRING
    if name in INT64_TYPES:
        return proto.INT64
    if name in FLOAT64_TYPES:
        return proto.FLOAT64
    number = NUMBER_TYPE.fullmatch(upper)
    if number and int(number.group(2)) <= MAX_NUMBER_SCALE:
        return proto.INT64 if int(number.group(2)) == 0 else proto.FLOAT64
    raise ValueError(f"Failed to determine Zantrel data type for Snowflake type {snowflake_data_type}")


def table_schema(cursor, settings):
    cursor.execute(f"DESCRIBE TABLE {settings.tableName}")
    schema = proto.TableSchema()
    for row in cursor.fetchall():
        column = schema.namedColumns.add(name=row[0])
        column.columnType.primitiveType = primitive_type(row[1])
        column.columnType.nullable = row[3] == "Y"
    return schema


def write_length_delimited(path, schema: message.Message):
    """The message after its length as a base-128 varint; an empty message is the one byte 0."""
    data = schema.SerializeToString()
    length, prefix = len(data), bytearray()
    while True:
        byte, length = length & 0x7F, length >> 7
        prefix.append(byte | 0x80 if length else byte)
        if not length:
            break
    with open(path, "wb") as f:
        f.write(bytes(prefix) + data)


settings = read_settings()
credentials = read_credentials(settings)
connection = connect(settings, credentials)
try:
    cursor = connection.cursor()
    try:
        download_stage(cursor, settings)
        write_length_delimited(f"{OUTPUT_DIR}/types", table_schema(cursor, settings))
    finally:
        cursor.close()
finally:
    connection.close()
