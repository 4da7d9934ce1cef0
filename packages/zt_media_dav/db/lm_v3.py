"""SQLite databases, the form in which the nodes hand their tables to each other."""
import contextlib
import sqlite3

import numpy as np
import pandas as pd


@contextlib.contextmanager
def connect(path, attach=None):
    """A connection to the database at PATH (created when missing) with every database of ATTACH,
    a mapping of schema name to path, attached under its name; committed and closed on leaving.
    Schema names are the package's own constants, never data."""
    connection = sqlite3.connect(path)
    try:
        for schema, other in (attach or {}).items():
            connection.execute(f"ATTACH DATABASE ? AS {schema}", (other,))
        yield connection
        connection.commit()
    finally:
        connection.close()


def write_table(path, name, frame):
    """FRAME as the table NAME of the database at PATH, replacing an earlier one."""
    with connect(path) as connection:
        frame.to_sql(name, connection, index=False, if_exists="replace")


def query(connection, statement, params=()):
    return pd.read_sql_query(statement, connection, params=params)


# Scale of the Laplace noise that counts leaving the enclave carry.
NOISE_SCALE = 10


def add_noise(count):
    """COUNT with Laplace noise (location 0, scale NOISE_SCALE) from numpy's global generator,
    never below zero, rounded to a whole number."""
    noisy = count + np.random.laplace(0, NOISE_SCALE)
    return round(max(noisy, 0))


def no_noise(count):
    return count


def create_udf_add_noise(connection, enabled):
    """Registers the SQL function add_noise(count) on CONNECTION: `add_noise` when ENABLED,
    `no_noise` otherwise."""
    connection.create_function("add_noise", 1, add_noise if enabled else no_noise)
