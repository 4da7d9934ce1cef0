"""Data labs of every version compiled by the module and run as the enclave runs them
(fixtures/enclave/runner.py): the publisher uploads the four datasets as CSV, the room's own
validation nodes check them, and its statistics node computes the statistics from the room's own
script, configuration and archives. The datasets are made so that the answers are known: which
users each dataset holds, which of them are considered (those with embeddings), the segments per
user and the age buckets and genders as uploaded."""
import json
import os
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures"))
from enclave.runner import Enclave, compiler, protos, worker_module  # noqa: E402

m = compiler()

ENCLAVE = {"attestationProtoBase64": "AA==", "workerProtocol": 1}
DIMENSIONS = 10
RECORD = dict(id="lab-1", name="Lab", publisherEmail="p@p", numEmbeddings=DIMENSIONS, matchingIdFormat="STRING",
              authenticationRootCertificatePem="-----BEGIN CERTIFICATE-----",
              driverEnclaveSpecification=dict(ENCLAVE, id="driver"),
              pythonEnclaveSpecification=dict(ENCLAVE, id="python", workerProtocol=2))
EVERY_KIND = {"hasSegments": True, "hasDemographics": True, "hasEmbeddings": True}
VERSIONS = [f"v{n}" for n in range(16)]

# Ten considered users c0..c9 (the embeddings' users) and one more, x, who is matchable only.
# User ci is in the segments s0..si: ten segments, s0 held by all ten, s9 by c9 alone. Ages are
# text buckets as the publisher uploads them; c8 and c9 have no age.
USERS = [f"c{i}" for i in range(10)]
MATCHING = "".join(f"{u},id-{u}\n" for u in USERS + ["x"])
SEGMENTS = "".join(f"{u},s{j}\n" for i, u in enumerate(USERS) for j in range(i + 1))
AGES = ["18-24", "25-34", "25-34", "35-44", "18-24", "25-34", "25-34", "35-44", "", ""]
GENDERS = ["F", "M"] * 5
DEMOGRAPHICS = "".join(f"{u},{a},{g}\n" for u, a, g in zip(USERS, AGES, GENDERS))


def embeddings(scope):
    """The embeddings in the data lab's layout: user, scope (SCOPE(i), which may be empty), then
    one value per dimension, of which c1's last is empty."""
    rows = []
    for i, u in enumerate(USERS):
        values = [f"{(i + 1) * 0.5 + d:.2f}" for d in range(DIMENSIONS)]
        if i == 1:
            values[-1] = ""
        rows.append(",".join([u, scope(i), *values]) + "\n")
    return "".join(rows)


def scope_required(version):
    """From v13 on the embeddings' scope may not be empty."""
    return int(version[1:]) >= 13


@pytest.fixture(scope="module")
def pb(tmp_path_factory):
    return protos(tmp_path_factory.mktemp("protos"))


def lab(pb, root, version, **switches):
    record = dict(RECORD, **dict({switch: False for switch in EVERY_KIND}, **switches))
    data = m.compile_data_lab_serialized(m.create_data_lab_serialized(json.dumps({version: record})))
    return Enclave(root, data, pb)


def leaves(room):
    """The leaf of each dataset kind: "dataset_users" and the like up to v6, "matching" after."""
    names = [n for n in room.nodes if room.kind(n) == "leaf"]
    return {kind: n for kind in ("matching", "segments", "demographics", "embeddings") for n in names
            if kind in n or (kind == "matching" and n == "dataset_users")}


def upload_all(room, version):
    leaf = leaves(room)
    room.upload(leaf["matching"], MATCHING)
    room.upload(leaf["segments"], SEGMENTS)
    room.upload(leaf["demographics"], DEMOGRAPHICS)
    room.upload(leaf["embeddings"], embeddings(lambda i: "web" if scope_required(version) or i % 2 else ""))


@pytest.fixture(scope="module")
def statistics(pb, tmp_path_factory):
    """statistics(version): the statistics of a lab of VERSION with every dataset, run once."""
    done = {}

    def get(version):
        if version not in done:
            room = lab(pb, tmp_path_factory.mktemp(version), version, **EVERY_KIND)
            upload_all(room, version)
            output = room.run("publisher_data_statistics").output
            done[version] = (json.loads((output / "statistics.json").read_text()), output)
        return done[version]
    return get


def before_v7(version):
    return 3 <= int(version[1:]) <= 6


def expected_demographics(version):
    """c8 and c9 have no age: labs v3 to v6 count such a row in the bucket ("n/a", "n/a"), the
    others keep the gender."""
    buckets = {"18-24||F": [0.2, 0.2], "25-34||M": [0.2, 0.2], "25-34||F": [0.2, 0.2], "35-44||M": [0.2, 0.2]}
    if before_v7(version):
        return dict(buckets, **{"n/a||n/a": [0.2, 0.2]})
    return dict(buckets, **{"n/a||F": [0.1, 0.1], "n/a||M": [0.1, 0.1], "n/a||n/a": [0.0, 0.0]})


@pytest.mark.parametrize("version", VERSIONS)
def test_statistics_of_every_version(statistics, version):
    result, output = statistics(version)
    assert result["errors"] == []
    # x is matchable but has no embeddings: counted before the filtering, not after.
    assert dict(result["original_number_of_unique_users"]) == {
        "matching": 11, "segments": 10, "demographics": 10, "embeddings": 10, "all": 11}
    assert dict(result["filtered_number_of_unique_users"]) == {
        "matching": 10, "segments": 10, "demographics": 10, "embeddings": 10, "all": 10}
    # Every considered user is matchable: both shares are the same.
    assert dict(result["segments_per_user_distributions"]) == {
        "0": [0.0, 0.0], **{str(n): [0.1, 0.1] for n in range(1, 11)}}
    assert dict(result["share_of_users_per_segment_distribution"]) == {f"s{j}": (10 - j) / 10 for j in range(10)}
    # The age buckets as uploaded.
    assert dict(result["demographics_distributions"]) == expected_demographics(version)
    if int(version[1:]) >= 3:
        assert (output / "timer_report.csv").read_text().startswith(("scope,", "step,"))


def validated(folder, columns, rows):
    """A validation node's output that passed, holding the table COLUMNS, ROWS as Parquet (the
    worker's format: fixtures/enclave/worker/pyarrow)."""
    parquet = _worker_parquet()
    folder.mkdir(parents=True)
    parquet.write(str(folder / "dataset.parquet"), columns, rows)
    (folder / "validation-report.json").write_text(json.dumps({"version": "v0", "report": {"outcome": "PASSED"}}))
    return folder


def _worker_parquet():
    return worker_module("data_lab_pipeline_parquet", "pyarrow/parquet.py")


# Tables that the statistics cannot take, mounted where a dataset's validated table would be: the
# users read the refusal (a safe error) when it is one, and nothing of an internal error.
@pytest.mark.parametrize("version", ["v3", "v4", "v5", "v6", "v7", "v11", "v15"])
@pytest.mark.parametrize("kind, table, shown", [
    ("segments", (["user_id", "segments"], [["c0", "s0"]]), "Segments file did not have the expected column names"),
    ("matching", (["user_id"], [["c0"]]), "Matching file did not have the expected column names"),
    ("segments", None, "internal error"),
])
def test_tables_the_statistics_refuse(pb, tmp_path, version, kind, table, shown):
    room = lab(pb, tmp_path / "room", version, hasSegments=True)
    leaf = leaves(room)
    room.upload(leaf["matching"], MATCHING)
    room.upload(leaf["segments"], SEGMENTS)
    node = leaf[kind] + "_validation"
    if table is None:  # not Parquet at all
        folder = tmp_path / "broken"
        folder.mkdir()
        (folder / "dataset.parquet").write_text("not a table")
        (folder / "validation-report.json").write_text(json.dumps({"version": "v0", "report": {"outcome": "PASSED"}}))
    else:
        folder = validated(tmp_path / "wrong", *table)
    room.substitute(node, folder)
    failed = room.run("publisher_data_statistics", expect=3 if table else 1)
    assert failed.error == shown
    assert not (failed.output / "statistics.json").exists()


@pytest.mark.parametrize("version", ["v0", "v3", "v5", "v7", "v13"])
def test_a_dataset_that_fails_validation_stops_the_statistics(pb, tmp_path, version):
    """Segments of three columns fail their validation, whose check node fails the run."""
    room = lab(pb, tmp_path, version, hasSegments=True)
    leaf = leaves(room)
    room.upload(leaf["matching"], MATCHING)
    room.upload(leaf["segments"], "c0,s0,extra\n")
    report = json.loads((room.output(leaf["segments"] + "_validation") / "validation-report.json").read_text())
    assert report["report"]["outcome"] == "FAILED"
    check = room.run(leaf["segments"] + "_validation_check", expect=1)
    assert check.error == "internal error"
