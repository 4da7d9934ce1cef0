"""What the functions return and how their failures reach the caller."""
import pytest

import zantrel_dav_compiler._zrc_py as m

N = m.DataLabNode

# Each function whose operation can fail, with arguments of the right kinds and the prefix of its
# OSError. The documents are not valid, so these calls fail whether or not the operation is built.
FAILING_CALLS = [
    ("compile_data_science_data_room", ("{",), "Failed to decode input: "),
    ("upgrade_data_science_data_room_to_latest", ("{",), "Failed to decode input: "),
    ("verify_data_room", (b"", [], b"{"), "Failed to verify: "),
    ("compile_data_lab_serialized", ("{",), "Failed to compile DataLab: "),
    ("create_data_lab_serialized", ("{",), "Failed to create DataLab: "),
    ("get_data_lab_features_serialized", ("{",), "Failed to get features for DataLab: "),
    ("is_data_lab_compatible_with_lookalike_media_dav_serialized", ("{", "{"),
     "Failed to perform compatibility check: "),
    ("compile_lookalike_media_data_room_serialized", ("{",), "Failed to compile LAL DAV: "),
    ("create_lookalike_media_data_room_serialized", ("{",), "Failed to create LAL DAV: "),
    ("get_lookalike_media_data_room_features_serialized", ("{",), "Failed to get features for LMDCR: "),
    ("update_data_lab_enclave_specifications_serialized", ("{", "{", "{", ""), "Failed to update DataLab: "),
    ("get_lookalike_media_data_room_consumed_datasets_serialized", ("{",),
     "Failed to get consumed datasets for LMDCR: "),
    ("compile_lookalike_media_request_serialized", ("{", b""), "Failed to compile LMDCR request: "),
    ("decompile_lookalike_media_response_serialized", ("{", b""), "Failed to decompile LMDCR response: "),
    ("compile_media_insights_dav_serialized", ("{",), "Failed to compile Media Insights DAV: "),
    ("create_media_insights_dav_serialized", ("{",), "Failed to create Media Insights DAV: "),
    ("is_data_lab_compatible_with_media_insights_dav_serialized", ("{", "{"),
     "Failed to perform compatibility check: "),
    ("get_media_insights_dav_features_serialized", ("{",), "Failed to get features for MIDCR: "),
    ("compile_media_insights_request_serialized", ("{", b""), "Failed to compile MIDCR request: "),
    ("decompile_media_insights_response_serialized", ("{", b""), "Failed to decompile MIDCR response: "),
    ("get_media_insights_data_room_requirements_serialized", ("{",), "Failed to get requirements for MIDCR: "),
    ("upgrade_media_insights_dav_to_latest", ("{",), "Failed to decode input: "),
    ("upgrade_ab_media_dav_to_latest", ("{",), "Failed to decode input: "),
    ("compile_ab_media_dav_serialized", ("{",), "Failed to compile Audience Builder DAV: "),
    ("create_ab_media_dav_serialized", ("{",), "Failed to create Audience Builder DAV: "),
    ("is_data_lab_compatible_with_ab_media_dav_serialized", ("{", "{"), "Failed to perform compatibility check: "),
    ("get_ab_media_dav_features_serialized", ("{",), "Failed to get features for Audience Builder DAV: "),
    ("compile_ab_media_request_serialized", ("{", b""), "Failed to compile Audience Builder request: "),
    ("decompile_ab_media_response_serialized", ("{", b""), "Failed to decompile Audience Builder response: "),
    ("get_ab_media_data_room_requirements_serialized", ("{",),
     "Failed to get requirements for Audience Builder DAV: "),
    ("get_parameter_payloads", ("a", []), "Failed to get parameter payloads: "),
    ("does_audience_depend_on_lookalike_audience", ("a", []),
     "Failed to determine if audience depends on lookalike audience for Audience Builder DAV: "),
    ("get_audience_dependencies", ("a", []), "Failed to get audience dependencies: "),
]

@pytest.mark.parametrize("name, args, prefix", FAILING_CALLS, ids=[c[0] for c in FAILING_CALLS])
def test_failure_is_an_oserror_with_one_argument_behind_the_prefix(name, args, prefix):
    with pytest.raises(Exception) as raised:
        getattr(m, name)(*args)
    error = raised.value
    assert type(error) is OSError
    assert len(error.args) == 1 and error.args[0] == str(error)
    assert str(error).startswith(prefix) and len(str(error)) > len(prefix)
    assert error.errno is None and error.strerror is None and error.filename is None


LEGACY = ["dataset_users", "dataset_segments", "dataset_demographics", "dataset_embeddings",
          "publisher_data_statistics"]
NODE_NAMES = ["matching", "segments", "demographics", "embeddings", "publisher_data_statistics"]
MEMBERS = [N.Users, N.Segments, N.Demographics, N.Embeddings, N.Statistics]


@pytest.mark.parametrize("member, legacy, named", zip(MEMBERS, LEGACY, NODE_NAMES), ids=repr)
def test_data_lab_node_id_of_every_member(member, legacy, named):
    assert m.get_data_lab_node_id(member, []) == legacy
    assert m.get_data_lab_node_id(member, ["MDCR_DATA_NODE_NAMES"]) == named


@pytest.mark.parametrize(
    "flags, names_table",
    [
        (["OTHER", "MDCR_DATA_NODE_NAMES", "MORE"], True),
        (("MDCR_DATA_NODE_NAMES", "MDCR_DATA_NODE_NAMES"), True),
        (["mdcr_data_node_names"], False),
        (["MDCR_DATA_NODE_NAMES "], False),
        (["MDCR_DATA_NODE_NAME"], False),
        (["XMDCR_DATA_NODE_NAMES"], False),
        (["MDCR_DATA_NODE_NAMES\x00"], False),
        (["OTHER"], False),
    ],
)
def test_only_the_exact_flag_selects_the_node_names_table(flags, names_table):
    assert m.get_data_lab_node_id(N.Users, flags) == ("matching" if names_table else "dataset_users")


@pytest.mark.parametrize(
    "data_type, node",
    [
        ("MATCHING_DATA", "matching"),
        ("SEGMENTS_DATA", "segments"),
        ("DEMOGRAPHICS_DATA", "demographics"),
        ("EMBEDDINGS_DATA", "embeddings"),
        ("segments_data", "Unknown"),
        ("SEGMENTS", "Unknown"),
        ("SEGMENTS_DATA ", "Unknown"),
        ("", "Unknown"),
        ("\"SEGMENTS_DATA\"", "Unknown"),
    ],
)
def test_lookalike_node_name_of_a_data_type(data_type, node):
    result = m.get_lookalike_media_node_names_from_data_lab_data_type(data_type)
    assert type(result) is str and result == node
