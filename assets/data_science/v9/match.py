"""Matching of two tables in a waterfall.

The conditions of the query are tried one after another, each on the rows that no earlier
condition matched. The joined rows, exact statistics of both inputs and noisy statistics of the
result are written to the output directory.
"""
import csv
import json
import os

import numpy as np
import pandas as pd
from zantrel_util.error import SafeError, catch_safe_error
from zantrel_util.sql import _get_numpy_dtypes_for_table_schema, write_sql_data_to_dir

INPUT_DIR = "/input"
OUTPUT_DIR = "/output"
CONFIG_FILE = "matching_node_config.json"
SUFFIXES = ("_ds1", "_ds2")


class MatchNodeError(SafeError):
    """A failure whose message may be shown to the room's users."""

    def __init__(self, message):
        super().__init__(message)
        self.message = message


def read_config():
    try:
        with open(os.path.join(INPUT_DIR, CONFIG_FILE)) as f:
            return json.load(f)
    except Exception:
        raise MatchNodeError("Failed to parse JSON config for Match node")


def is_integer(dtype):
    return pd.api.types.is_integer_dtype(dtype)


def read_input(path):
    """The table at PATH (a CSV file with a header row, or a table directory), with missing values
    as NA and integer columns as nullable integers, and whether the input is empty."""
    if os.path.isdir(path):
        data = os.path.join(path, "dataset.csv")
        schema = list(_get_numpy_dtypes_for_table_schema(os.path.join(path, "types")))
        names = [name for name, _ in schema]
        empty = os.path.getsize(data) == 0
        if empty:
            table = pd.DataFrame({name: pd.Series(dtype=object) for name in names})
        else:
            table = pd.read_csv(data, header=None, names=names, dtype=str, keep_default_na=False)
        integers = [name for name, dtype in schema if is_integer(dtype)]
    else:
        empty = os.path.getsize(path) == 0
        table = pd.DataFrame() if empty else pd.read_csv(path, dtype=str, keep_default_na=False)
        integers = []
    for name in table.columns:
        column = table[name].where(table[name] != "", pd.NA)
        if name in integers:
            column = column.map(lambda v: v if v is pd.NA else int(v)).astype("Int64")
        table[name] = column
    return table, empty


def with_shared_columns_renamed(tables, table_names):
    """Each table with the columns that occur in both tables renamed to column + "_" + table name."""
    shared = set(tables[0].columns) & set(tables[1].columns)
    return [
        table.rename(columns={c: f"{c}_{table_name}" for c in table.columns if c in shared})
        for table, table_name in zip(tables, table_names)
    ]


def integers_without_nulls(table):
    for name in table.columns:
        if is_integer(table[name].dtype):
            table[name] = table[name].fillna(0).astype("int64")
    return table


def write_table(table):
    write_sql_data_to_dir(table, OUTPUT_DIR)


def column_of(operand):
    """The column of a variable "table.column"."""
    return operand["var"].split(".", 1)[1]


def only_member(expression):
    if not isinstance(expression, dict) or len(expression) != 1:
        raise MatchNodeError(f"Unsupported operation {expression}")
    return next(iter(expression.items()))


def pairs_of(expression):
    """The (left, right) column pairs of an "==" or "and" condition, in document order."""
    operation, operands = only_member(expression)
    if operation == "==":
        left, right = operands
        return [(column_of(left), column_of(right))]
    if operation == "and":
        return [pair for operand in operands for pair in pairs_of(operand)]
    raise MatchNodeError(f"Unsupported operation {operation}")


def conditions_of(query):
    """The conditions of the waterfall, each a list of column pairs."""
    operation, operands = only_member(query)
    if operation == "or":
        return [pairs_of(operand) for operand in operands]
    if operation in ("==", "and"):
        return [pairs_of(query)]
    raise MatchNodeError(f"Unsupported operation {operation}")


def distinct(items):
    return list(dict.fromkeys(items))


def check_keys(table, input_name, groups):
    for group in groups:
        keys = table[group].dropna()
        columns = ",".join(group)
        if len(keys) == 0:
            raise MatchNodeError(f"Table {input_name}, Group ({columns}) has no unique values")
        if keys.duplicated().any():
            raise MatchNodeError(f"Table {input_name}, Group ({columns}) included non-unique values.")


def write_statistics(file_name, rows):
    with open(os.path.join(OUTPUT_DIR, file_name), "w", newline="") as f:
        csv.writer(f).writerows(rows)


def input_statistics(table, groups):
    rows = [["", "Number of rows", len(table)]]
    for column in distinct(c for group in groups for c in group):
        values = table[column]
        rows.append([column, "Number of unique keys", values.nunique(dropna=True)])
        rows.append([column, "Number of keys without NULLs", int(values.notna().sum())])
    for number, group in enumerate(distinct(tuple(g) for g in groups), start=1):
        complete = int(table[list(group)].notna().all(axis=1).sum())
        rows.append([f"Compound Key {number} ({','.join(group)})", "Number of compound keys without NULLs", complete])
    return rows


def join_keys(table, columns):
    """The key columns of TABLE as text, so that a number and its text match."""
    return pd.DataFrame({f"__key{i}": table[c].astype("string") for i, c in enumerate(columns)}, index=table.index)


def waterfall(first, second, key_groups):
    """The matches of each condition in turn, each on the rows left unmatched by the earlier ones.
    Rows with a missing value in a key column are never matched and stay for later conditions."""
    remaining = [first, second]
    row_ids = ("__row1", "__row2")
    stages = []
    for group in key_groups:
        sides = []
        for table, columns, row_id in zip(remaining, group, row_ids):
            complete = table[table[columns].notna().all(axis=1)]
            keyed = pd.concat([complete, join_keys(complete, columns)], axis=1)
            sides.append(keyed.rename_axis(row_id).reset_index())
        keys = [f"__key{i}" for i in range(len(group[0]))]
        matched = sides[0].merge(sides[1], on=keys, how="inner")
        remaining = [table.drop(index=matched[row_id]) for table, row_id in zip(remaining, row_ids)]
        stages.append(matched.drop(columns=keys + list(row_ids)))
    return stages


def noisy(count, config):
    p = 1 - np.exp(-config["epsilon"] / config["sensitivity"])
    noise = int(np.random.geometric(p)) - int(np.random.geometric(p))
    rounding = config["round"]
    return int(np.round((count + noise) / rounding) * rounding)


def main():
    config = read_config()
    paths = [os.path.join(INPUT_DIR, path) for path in config["dependency_paths"]]
    if len(paths) != 2:
        raise ValueError(f"A match node needs exactly two inputs, not {len(paths)}")
    input_names = [os.path.basename(os.path.normpath(path)) for path in paths]
    table_names = [name.lower() for name in input_names]
    (first, first_empty), (second, second_empty) = (read_input(path) for path in paths)

    if first_empty and second_empty:
        renamed = with_shared_columns_renamed([first, second], table_names)
        write_table(integers_without_nulls(pd.concat(renamed)))
        open(os.path.join(OUTPUT_DIR, "dataset.csv"), "a").close()
        return

    conditions = conditions_of(config["query"])
    lefts = [[left for left, _ in pairs] for pairs in conditions]
    rights = [[right for _, right in pairs] for pairs in conditions]
    # The left columns belong to the first input, unless only the second input has them.
    if not all(c in first.columns for group in lefts for c in group):
        lefts, rights = rights, lefts
    check_keys(first, input_names[0], lefts)
    check_keys(second, input_names[1], rights)
    for table, table_name, groups in ((first, table_names[0], lefts), (second, table_names[1], rights)):
        write_statistics(f"{table_name}_statistics.csv", input_statistics(table, groups))

    suffixed = [table.add_suffix(suffix) for table, suffix in zip((first, second), SUFFIXES)]
    key_groups = [
        ([c + SUFFIXES[0] for c in left], [c + SUFFIXES[1] for c in right]) for left, right in zip(lefts, rights)
    ]
    stages = waterfall(suffixed[0], suffixed[1], key_groups)
    columns = list(suffixed[0].columns) + list(suffixed[1].columns)
    empty = pd.concat([table.iloc[:0] for table in suffixed], axis=1)
    result = pd.concat([empty] + stages, ignore_index=True)[columns]
    result = integers_without_nulls(result)
    shared = set(first.columns) & set(second.columns)
    names = {}
    for column in first.columns:
        names[column + SUFFIXES[0]] = f"{column}_{table_names[0]}" if column in shared else column
    for column in second.columns:
        names[column + SUFFIXES[1]] = f"{column}_{table_names[1]}" if column in shared else column
    write_table(result.rename(columns=names))

    rows = [["", "Approx. number of rows", noisy(len(result), config)]]
    for number, (pairs, stage) in enumerate(zip(conditions, stages), start=1):
        text = " AND ".join(f"{left}={right}" for left, right in pairs)
        rows.append([f"Group {number} ({text})", "Approx. number of result rows matched by this condition",
                     noisy(len(stage), config)])
    write_statistics("results_statistics.csv", rows)


if __name__ == "__main__":
    with catch_safe_error():
        main()
