"""Matching of two tables, condition after condition.

Each condition of the query joins the rows that no earlier condition matched. The joined rows,
exact statistics of both inputs and noisy statistics of the result go to the output directory.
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
FIRST, SECOND = "_ds1", "_ds2"


class MatchNodeError(SafeError):
    """A failure whose message the room's users may see."""

    def __init__(self, message):
        super().__init__(message)
        self.message = message


def load_config():
    try:
        with open(os.path.join(INPUT_DIR, CONFIG_FILE)) as f:
            return json.load(f)
    except Exception:
        raise MatchNodeError("Failed to parse JSON config for Match node")


def load_table(path):
    """(table, empty): the raw CSV file (with a header row) or table directory at PATH, every value
    as text, empty values as NA, the integer columns of a directory's schema as nullable integers."""
    if not os.path.isdir(path):
        if os.path.getsize(path) == 0:
            return pd.DataFrame(), True
        return pd.read_csv(path, dtype=str, keep_default_na=False).replace("", pd.NA), False
    data = os.path.join(path, "dataset.csv")
    schema = list(_get_numpy_dtypes_for_table_schema(os.path.join(path, "types")))
    columns = [column for column, _ in schema]
    if os.path.getsize(data) == 0:
        table, empty = pd.DataFrame({column: pd.Series(dtype=object) for column in columns}), True
    else:
        table, empty = pd.read_csv(data, header=None, names=columns, dtype=str, keep_default_na=False), False
        table = table.replace("", pd.NA)
    for column, dtype in schema:
        if pd.api.types.is_integer_dtype(dtype):
            table[column] = table[column].map(lambda v: pd.NA if v is pd.NA else int(v)).astype("Int64")
    return table, empty


def plain_integers(table):
    """TABLE with its nullable integer columns as 64-bit integers, NA as 0."""
    for column in table.columns:
        if pd.api.types.is_integer_dtype(table[column].dtype):
            table[column] = table[column].fillna(0).astype("int64")
    return table


def unique_names(columns, other, table_name):
    """Names for COLUMNS: those that OTHER has too followed by "_" and TABLE_NAME."""
    return {column: f"{column}_{table_name}" if column in other else column for column in columns}


# ---- the query -----------------------------------------------------------------------------------

def operation(expression):
    (name, operands), = expression.items()
    return name, operands


def column(variable):
    """The column of a variable "table.column": the text between its first and second period."""
    return variable["var"].split(".")[1]


def pairs(expression):
    """The (left, right) column pairs of an "==" or "and" condition, depth first."""
    name, operands = operation(expression)
    if name == "==":
        left, right = operands
        return [(column(left), column(right))]
    if name == "and":
        return [pair for operand in operands for pair in pairs(operand)]
    raise MatchNodeError(f"Unsupported operation {name}")


def conditions(query):
    """The conditions the join runs in turn: the members of an "or", or the query itself."""
    name, operands = operation(query)
    if name == "or":
        return [pairs(operand) for operand in operands]
    if name in ("==", "and"):
        return [pairs(query)]
    raise MatchNodeError(f"Unsupported operation {name}")


# ---- checks and statistics -----------------------------------------------------------------------

def check_key_groups(table, input_name, groups):
    for group in groups:
        keys = table[group].dropna()
        combinations = len(keys.drop_duplicates())
        described = f"Table {input_name}, Group ({','.join(group)})"
        if combinations == 0:
            raise MatchNodeError(f"{described} has no unique values")
        if combinations < len(keys):
            raise MatchNodeError(f"{described} included non-unique values.")


def write_rows(file_name, rows):
    with open(os.path.join(OUTPUT_DIR, file_name), "w", newline="") as f:
        csv.writer(f).writerows(rows)


def exact_statistics(table, match_columns, groups):
    rows = [["", "Number of rows", len(table)]]
    for name in match_columns:
        rows.append([name, "Number of unique keys", table[name].nunique(dropna=True)])
        rows.append([name, "Number of keys without NULLs", int(table[name].notna().sum())])
    distinct_groups = list(dict.fromkeys(tuple(group) for group in groups))
    for number, group in enumerate(distinct_groups, start=1):
        complete = int(table[list(group)].notna().all(axis=1).sum())
        rows.append([f"Compound Key {number} ({','.join(group)})", "Number of compound keys without NULLs", complete])
    return rows


def noisy(count, config):
    """COUNT plus the difference of two geometric draws, to the nearest multiple of the rounding."""
    p = 1 - np.exp(-config["epsilon"] / config["sensitivity"])
    noise = int(np.random.geometric(p)) - int(np.random.geometric(p))
    step = config["round"]
    return int(np.round((count + noise) / step)) * step


# ---- the join ------------------------------------------------------------------------------------

def join(left, right, condition):
    """The matches of CONDITION (a full outer join on its column pairs, rows present on both sides
    whose left key has no NA) and the rows of LEFT and RIGHT it leaves for the next condition."""
    left_on = [l + FIRST for l, _ in condition]
    right_on = [r + SECOND for _, r in condition]
    joined = left.rename_axis("__left").reset_index().merge(
        right.rename_axis("__right").reset_index(), how="outer", left_on=left_on, right_on=right_on, indicator=True)
    both = joined[joined["_merge"] == "both"]
    matches = both[both[left_on].notna().all(axis=1)].sort_values("__left")
    rest_left = left.drop(index=matches["__left"].astype("int64"))
    rest_right = right.drop(index=matches["__right"].astype("int64"))
    return matches.drop(columns=["__left", "__right", "_merge"]), rest_left, rest_right


def main():
    config = load_config()
    paths = [os.path.join(INPUT_DIR, path) for path in config["dependency_paths"]]
    if len(paths) != 2:
        raise ValueError(f"A match node reads exactly two inputs, not {len(paths)}")
    input_names = [os.path.basename(os.path.normpath(path)) for path in paths]
    table_names = [name.lower() for name in input_names]
    (first, first_empty), (second, second_empty) = (load_table(path) for path in paths)

    if first_empty and second_empty:
        stacked = pd.concat([
            first.rename(columns=unique_names(first.columns, second.columns, table_names[0])),
            second.rename(columns=unique_names(second.columns, first.columns, table_names[1])),
        ])
        write_sql_data_to_dir(plain_integers(stacked), OUTPUT_DIR)
        open(os.path.join(OUTPUT_DIR, "dataset.csv"), "a").close()
        return

    conditions_ = conditions(config["query"])
    left_columns = [l for condition in conditions_ for l, _ in condition]
    right_columns = [r for condition in conditions_ for _, r in condition]
    # The left columns name the first input's, the right ones the second's.
    for table, columns, input_name in ((first, left_columns, input_names[0]), (second, right_columns, input_names[1])):
        missing = [c for c in columns if c not in table.columns]
        if missing:
            raise KeyError(f"Input {input_name} has no column {missing[0]}")
    left_groups = [[l for l, _ in condition] for condition in conditions_]
    right_groups = [[r for _, r in condition] for condition in conditions_]
    check_key_groups(first, input_names[0], left_groups)
    check_key_groups(second, input_names[1], right_groups)
    write_rows(f"{table_names[0]}_statistics.csv", exact_statistics(first, left_columns, left_groups))
    write_rows(f"{table_names[1]}_statistics.csv", exact_statistics(second, right_columns, right_groups))

    left, right = first.add_suffix(FIRST), second.add_suffix(SECOND)
    columns = list(left.columns) + list(right.columns)
    integers = [c for c in columns if pd.api.types.is_integer_dtype((left if c in left else right)[c].dtype)]
    stages = []
    for condition in conditions_:
        matches, left, right = join(left, right, condition)
        stages.append(matches[columns])
    typed = pd.concat([first.add_suffix(FIRST).iloc[:0], second.add_suffix(SECOND).iloc[:0]], axis=1)
    result = pd.concat([typed] + stages, ignore_index=True)[columns]
    for c in integers:
        result[c] = result[c].astype("Int64").fillna(0).astype("int64")
    names = {**{c + FIRST: n for c, n in unique_names(first.columns, second.columns, table_names[0]).items()},
             **{c + SECOND: n for c, n in unique_names(second.columns, first.columns, table_names[1]).items()}}
    write_sql_data_to_dir(result.rename(columns=names), OUTPUT_DIR)

    rows = [["", "Approx. number of rows", noisy(len(result), config)]]
    for number, (condition, matches) in enumerate(zip(conditions_, stages), start=1):
        text = " AND ".join(f"{l}={r}" for l, r in condition)
        rows.append([f"Group {number} ({text})", "Approx. number of result rows matched by this condition",
                     noisy(len(matches), config)])
    write_rows("results_statistics.csv", rows)


if __name__ == "__main__":
    with catch_safe_error():
        main()
