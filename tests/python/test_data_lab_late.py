"""Data labs of computations v7 to v15 through the module: labs created in every version and
compiled with every dataset kind, read with the reference protobuf runtime; and the statistics of
a compiled room (of these versions and of v3 to v6) run end to end, from the room's own archives, script and configuration, on small
datasets (Spark, Parquet and the enclave's utility package are the stand-ins of
fixtures/data_lab_statistics)."""
import importlib.util
import json
import os
import subprocess
import sys
import tarfile
from pathlib import Path

import pytest

import zantrel_dav_compiler._zrc_py as m

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "media_insights"))
from compiled import CompiledRoom, load_protos  # noqa: E402

SOURCE = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
STATISTICS_FIXTURES = Path(__file__).resolve().parent / "fixtures" / "data_lab_statistics"
ENCLAVE = {"attestationProtoBase64": "AA==", "workerProtocol": 1}
RECORD = dict(id="lab-1", name="Lab", publisherEmail="p@p", numEmbeddings=3, matchingIdFormat="STRING",
              authenticationRootCertificatePem="-----BEGIN CERTIFICATE-----",
              driverEnclaveSpecification=dict(ENCLAVE, id="driver"),
              pythonEnclaveSpecification=dict(ENCLAVE, id="python", workerProtocol=2))
VERSIONS = [f"v{n}" for n in range(7, 16)]
DATASETS = ["matching", "segments", "demographics", "embeddings"]
SWITCHES = {"segments": "hasSegments", "demographics": "hasDemographics", "embeddings": "hasEmbeddings"}
PUBLISHER = "permission_publisher_p@p"


@pytest.fixture(scope="module")
def pb(tmp_path_factory):
    return load_protos(SOURCE, tmp_path_factory.mktemp("protos"))


def number(version):
    return int(version[1:])


def create(version, datasets=(), **more):
    record = dict(RECORD, **{switch: name in datasets for name, switch in SWITCHES.items()}, **more)
    return m.create_data_lab_serialized(json.dumps({version: record}))


def compiled(pb, version, datasets=(), **more):
    return CompiledRoom(m.compile_data_lab_serialized(create(version, datasets, **more)), pb)


def kind_of(version):
    """The shape of a version's room: its validation environments and its statistics node."""
    if version == "v7":
        return "environment per dataset"
    return "data lab environment" if number(version) >= 13 else "shared environment"


@pytest.mark.parametrize("version", VERSIONS)
@pytest.mark.parametrize("datasets", [[], ["segments"], ["demographics"], ["embeddings"], DATASETS[1:]],
                         ids=["matching", "segments", "demographics", "embeddings", "all"])
def test_created_labs_compile_with_their_datasets(pb, version, datasets):
    lab = json.loads(create(version, datasets))["v0"]
    assert lab["compute"] == {version: dict(RECORD, matchingIdHashingAlgorithm=None)}
    room = compiled(pb, version, datasets)
    kind = kind_of(version)
    present = ["matching"] + datasets
    per_dataset = 12 if kind == "environment per dataset" else 7
    base = 28 if kind == "data lab environment" else 22
    assert len(room.ids()) == base + per_dataset * len(datasets)
    assert [d for d in DATASETS if d in room.ids()] == present
    assert room.ids()[0] == ("__data_lab_python_env_env_creation_script" if kind == "data lab environment"
                             else "zt_media_dav")
    assert room.ids()[-5:] == ["publisher_data_statistics_script", "data_lab_config", "publisher_data_statistics",
                               "authentication_method", PUBLISHER]
    permissions = room.permissions(PUBLISHER)
    assert len(permissions) == 10 * len(present) + (7 if kind == "data lab environment" else 5)
    reports = [p.execute_compute_permission.compute_node_id for p in permissions[2::10][:len(present)]]
    assert reports == ([f"{d}_validation_env_report" for d in present] if kind == "environment per dataset"
                       else ["__validation_python_env_env_report"] * len(present))

    config = json.loads(room.static("data_lab_config"))
    members = {"matching": "dataset_users", "segments": "dataset_segments", "demographics": "dataset_demographics",
               "embeddings": "dataset_embeddings"}
    assert config == {members[d]: {"path": f"/input/{d}/dataset.parquet"} if d in present else None for d in DATASETS}
    image = room.image("publisher_data_statistics")
    mounts = [(mp.path, mp.dependency) for mp in image.mount_points]
    assert [m_ for m_ in mounts if m_[0] in DATASETS] == [(d, f"{d}_validation") for d in present]
    if kind == "data lab environment":
        assert list(image.command) == ["bash", "/input/env_activation.sh", "/input/publisher_data_statistics.py"]
        assert ("zt_media_dav_api.tar.gz", "zt_media_dav_api") in mounts
    else:
        assert list(image.command) == ["python3", "/input/publisher_data_statistics.py"]
        assert list(room.element("publisher_data_statistics").compute_node.branch.dependencies)[-len(present):] == [
            f"{d}_validation_check" for d in present]


def validation_options(room, dataset):
    return json.loads(room.static(f"{dataset}_validation_args"))


@pytest.mark.parametrize("version", ["v7", "v12", "v15"])
def test_creation_switches_reach_the_validation(pb, version):
    # dropInvalidRows is on by default: every dataset but the embeddings drops invalid rows.
    room = compiled(pb, version, DATASETS[1:])
    assert [validation_options(room, d)["should_drop_invalid_rows"] for d in DATASETS] == [True, True, True, False]
    room = compiled(pb, version, ["embeddings"], dropInvalidRows=False, forceSparkValidation=True)
    for d in ("matching", "embeddings"):
        assert validation_options(room, d) == {"should_write_parquet": True, "force_spark_validation": True,
                                               "should_drop_invalid_rows": False}


@pytest.mark.parametrize("version", ["v7", "v15"])
def test_updated_lab_compiles_with_its_new_enclaves(pb, version):
    driver = {"id": "d2", "attestationProtoBase64": "AA==", "workerProtocol": 7}
    updated = m.update_data_lab_enclave_specifications_serialized(
        create(version, ["segments"]), json.dumps(driver), json.dumps(dict(driver, id="p2", workerProtocol=8)), "PEM2")
    room = CompiledRoom(m.compile_data_lab_serialized(updated), pb)
    assert room.ids()[room.ids().index("zt_media_dav") + (2 if number(version) >= 13 else 1)] == (
        "attestation_specification-d2")
    statistics = room.element("publisher_data_statistics").compute_node.branch
    assert (statistics.attestation_specification_id, statistics.protocol.version) == ("attestation_specification-p2", 8)
    assert room.element("authentication_method").authentication_method.zt_pki.root_certificate_pem == b"PEM2"


def test_compilation_refusals():
    message = "Failed to compile DataLab: "
    with pytest.raises(OSError) as raised:
        m.compile_data_lab_serialized(create("v15", ["embeddings"], numEmbeddings=65537))
    assert str(raised.value) == message + "numEmbeddings 65537 exceeds the limit of 65536"
    bad = dict(RECORD["pythonEnclaveSpecification"], attestationProtoBase64="A_==")
    with pytest.raises(OSError) as raised:
        m.compile_data_lab_serialized(create("v9", pythonEnclaveSpecification=bad))
    assert str(raised.value) == message + "Failed to decode attestation specification: Invalid byte 95, offset 1."


# ---------------------------------------------------------------------------------------------
# The statistics of compiled rooms, run as the worker runs them

def _parquet():
    spec = importlib.util.spec_from_file_location("data_lab_late_parquet", STATISTICS_FIXTURES / "dl_parquet.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


# Matching: u1 with two matching ids, u2 and u3 with one; demographics: u1 (25-34, F), u2 (empty
# age, no gender) and u4, who has no matching id.
MATCHING = (["user_id", "matching_id"], [["u1", "m1"], ["u1", "m1b"], ["u2", "m2"], ["u3", "m3"]])
DEMOGRAPHICS = (["user_id", "age", "gender"], [["u1", "25-34", "F"], ["u2", "", None], ["u4", "18-24", "M"]])


# The worker's Python, with pandas, psutil, scikit-learn and pydantic: the one the build gives the
# scripts, whichever interpreter runs this file.
WORKER_PYTHON = os.environ.get("ZRC_SCRIPTS_PYTHON", sys.executable)


def run_statistics(pb, tmp_path, version, datasets):
    """The result of the statistics node of a VERSION lab compiled with the members of DATASETS
    (configuration member -> (columns, rows)), run from the room's own script, configuration and
    archives with the stand-ins; the output folder is tmp_path/output."""
    kinds = [kind for kind, member in (("segments", "dataset_segments"), ("demographics", "dataset_demographics"),
                                       ("embeddings", "dataset_embeddings")) if member in datasets]
    room = compiled(pb, version, kinds)
    image = room.image("publisher_data_statistics")
    inputs = tmp_path / "input"
    inputs.mkdir()
    (tmp_path / "output").mkdir()
    script = None
    for path, node in ((mp.path, mp.dependency) for mp in image.mount_points):
        if node in ("publisher_data_statistics_script", "data_lab_config", "zt_media_dav", "zt_media_dav_api"):
            (inputs / path).write_bytes(room.static(node))
            script = inputs / path if node == "publisher_data_statistics_script" else script
    parquet = _parquet()
    # The worker mounts each validated dataset at its path under /input; the runner's /input is
    # below tmp_path, and so are the paths of the configuration.
    config = json.loads((inputs / "datalab_config.json").read_text())
    for member, dataset in datasets.items():
        config[member]["path"] = str(tmp_path) + config[member]["path"]
        Path(config[member]["path"]).parent.mkdir(parents=True)
        parquet.write(config[member]["path"], *dataset)
    (inputs / "datalab_config.json").write_text(json.dumps(config))
    if number(version) >= 13:
        # The environment's activation would put pydantic beside the package; here the worker's
        # Python has it.
        with tarfile.open(inputs / "zt_media_dav_api.tar.gz") as tar:
            assert tar.getnames() == ["zt_media_dav_api/__init__.py"]
    done = subprocess.run([WORKER_PYTHON, str(STATISTICS_FIXTURES / "run_script.py"), str(script), str(tmp_path)],
                          capture_output=True, text=True, env={**os.environ, "SPARK_MEMORY": str(4 << 30)},
                          timeout=600)
    assert done.returncode == 0, done.stderr
    return json.loads((tmp_path / "output" / "statistics.json").read_text())


@pytest.mark.parametrize("version", ["v7", "v11", "v13", "v15"])
def test_statistics_of_a_compiled_room(pb, tmp_path, version):
    result = run_statistics(pb, tmp_path, version, {"dataset_users": MATCHING, "dataset_demographics": DEMOGRAPHICS})
    order = ["demographics", "matching"] if version == "v7" else ["matching", "demographics"]
    assert list(result["original_number_of_unique_users"].items()) == [(order[0], 3), (order[1], 3), ("all", 4)]
    assert result["filtered_number_of_unique_users"] == {"matching": 3, "demographics": 2, "all": 3}
    assert result["errors"] == []
    assert list(result["demographics_distributions"].values()) == [[0.3333, 0.3333], [0.6667, 0.6667]]
    assert result["segments_per_user_distributions"] is None
    assert (tmp_path / "output" / "timer_report.csv").read_text().startswith("scope,start_ts,end_ts")


# Labs v3 to v6 carry the media insights builds of their time, whose data_lab module holds the
# statistics beside the media rooms' table reader. The segments hold the considered users: u1, u2
# and u5, of whom u1 and u2 are matchable. u5 has a gender but no age: these labs leave out a
# demographics row with a missing value, so u5 counts in the bucket ("n/a", "n/a").
DEMOGRAPHICS_WITH_A_GAP = (DEMOGRAPHICS[0], DEMOGRAPHICS[1] + [["u5", None, "M"]])
SEGMENTS = (["user_id", "segment"], [["u1", f"s{i}"] for i in range(10)] + [["u2", "s0"], ["u5", "s1"]])


@pytest.mark.parametrize("version", ["v3", "v5", "v6"])
def test_statistics_of_a_compiled_room_before_v7(pb, tmp_path, version):
    result = run_statistics(pb, tmp_path, version, {"dataset_users": MATCHING,
                                                   "dataset_demographics": DEMOGRAPHICS_WITH_A_GAP,
                                                   "dataset_segments": SEGMENTS})
    assert list(result["original_number_of_unique_users"].items()) == [
        ("demographics", 4), ("matching", 3), ("segments", 3), ("all", 5)]
    assert result["filtered_number_of_unique_users"] == {"demographics": 3, "matching": 2, "segments": 3, "all": 3}
    assert result["errors"] == []
    assert result["demographics_distributions"] == {"25-34||F": [0.3333, 0.5], "n/a||n/a": [0.6667, 0.5]}
    assert result["segments_per_user_distributions"] == {
        "10": [0.3333, 0.5], "1": [0.6667, 0.5], "0": [0.0, 0.0], **{str(k): [0.0, 0.0] for k in range(2, 10)}}
    assert result["share_of_users_per_segment_distribution"] == {
        "s0": 0.6667, "s1": 0.6667, **{f"s{i}": 0.3333 for i in range(2, 10)}}
    report = (tmp_path / "output" / "timer_report.csv").read_text().splitlines()
    assert report[0] == "step,seconds" and report[-1].startswith("compute_statistics,")
    assert "compute_statistics/compute_distributions" in {line.split(",")[0] for line in report}

