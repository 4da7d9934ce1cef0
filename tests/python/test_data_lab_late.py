"""Data labs of computations v7 to v15 through the module: labs created in every version and
compiled with every dataset kind, read with the reference protobuf runtime. Their statistics run
end to end in test_data_lab_pipeline.py."""
import json
import os
import sys
from pathlib import Path

import pytest

import zantrel_dav_compiler._zrc_py as m

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures", "media_insights"))
from compiled import CompiledRoom, load_protos  # noqa: E402

SOURCE = Path(os.environ.get("ZRC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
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
