"""The tables of a media insights room as their owners publish them, and the rules by which the
room takes them in.

The publisher's tables come from a data lab, which has checked them already; the advertiser's
audiences are checked by the room's validation node. Every table is a CSV file without a header
row, its cells read as text:
- audiences: matching_id, audience_type;
- matching: user_id, matching_id (a user may have several matching ids);
- segments: user_id, segment (one row per segment; an empty segment is kept as missing);
- demographics: user_id, age, gender (the age a text, such as the bucket "25-34");
- embeddings: user_id, scope (which may be empty), then one number per dimension, as many as the
  data lab produced, each of which may be empty; the data lab keys them by user and scope.
Blanks around a cell are no part of its value: a data lab's export may pad its cells, and an id
must match the same id written without them.
"""
import pandas as pd

from ..error import MediaDavError

COLUMNS = {
    "audiences": ["matching_id", "audience_type"],
    "matching": ["user_id", "matching_id"],
    "segments": ["user_id", "segment"],
    "demographics": ["user_id", "age", "gender"],
    "embeddings": None,  # user_id, scope, embedding_0, embedding_1, ...
}


def read_csv(path, table):
    """The table TABLE at PATH, named by its columns. An empty file is an empty table."""
    columns = COLUMNS[table]
    try:
        frame = pd.read_csv(path, header=None, dtype=str, keep_default_na=False, na_values=[""])
    except pd.errors.EmptyDataError:
        frame = pd.DataFrame(columns=range(len(columns or ())), dtype=str)
    except pd.errors.ParserError:
        raise MediaDavError.from_safe(f"The {table} table is not a CSV table with one number of columns")
    return name_columns(frame, table)


def name_columns(frame, table):
    """FRAME, whose columns are in their published order, with the names of TABLE's columns."""
    columns = COLUMNS[table]
    if columns is None:
        if frame.shape[1] < 3:
            raise MediaDavError.from_safe("The embeddings table has no embedding columns")
        columns = ["user_id", "scope"] + [f"embedding_{i}" for i in range(frame.shape[1] - 2)]
    elif frame.shape[1] != len(columns):
        raise MediaDavError.from_safe(f"The {table} table does not have {len(columns)} columns")
    return frame.set_axis(columns, axis=1)


def clean(frame, table):
    """The rows of TABLE that the analyses use: rows without a key dropped, each row once; one
    row per user of the demographics and embeddings (the first one given, whatever its scope);
    the age as given; every embedding value a number or missing. A cell of blanks only is missing."""
    frame = _strip(frame)
    if table in ("audiences", "matching"):
        return frame.dropna().drop_duplicates()
    frame = frame[frame["user_id"].notna()]
    if table == "segments":
        return frame.drop_duplicates()
    frame = frame.drop_duplicates("user_id")
    if table == "demographics":
        return frame
    given = frame.iloc[:, 2:]
    values = given.apply(pd.to_numeric, errors="coerce")
    if (values.isna() & given.notna()).to_numpy().any():
        raise MediaDavError.from_safe("The embeddings table holds a value that is not a number")
    return pd.concat([frame["user_id"], values], axis=1)


def audiences_report(rows, frame):
    """What the owner of the audiences table reads about its ingestion: ROWS rows published,
    FRAME the rows taken in."""
    sizes = frame.groupby("audience_type")["matching_id"].nunique().sort_index()
    return {
        "num_rows": rows,
        "num_rows_ingested": len(frame),
        "audience_types": [{"audience_type": t, "num_matching_ids": int(n)} for t, n in sizes.items()],
    }


def _strip(frame):
    """FRAME with the blanks around each text cell removed."""
    stripped = {}
    for name, column in frame.items():
        if column.dtype == object:
            column = column.str.strip()
            column = column.where(column.notna() & (column != ""), None)
        stripped[name] = column
    return pd.DataFrame(stripped, index=frame.index)
