"""Binding the caller's arguments to parameters and extracting each argument kind."""
import pytest

import zantrel_dav_compiler._zrc_py as m

N = m.DataLabNode


def refusal(call):
    with pytest.raises(BaseException) as raised:
        call()
    return type(raised.value), str(raised.value)


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: m.compile_data_science_data_room(),
         "compile_data_science_data_room() missing 1 required positional argument: 'input'"),
        (lambda: m.get_data_lab_node_id(N.Users),
         "get_data_lab_node_id() missing 1 required positional argument: 'flags'"),
        (lambda: m.get_parameter_payloads(),
         "get_parameter_payloads() missing 2 required positional arguments: 'target_ref' and 'audiences'"),
        (lambda: m.verify_data_room(),
         "verify_data_room() missing 3 required positional arguments: "
         "'low_level_data_room', 'low_level_commits', and 'high_level'"),
        (lambda: m.update_data_lab_enclave_specifications_serialized("a", python_spec="c"),
         "update_data_lab_enclave_specifications_serialized() missing 2 required positional arguments: "
         "'driver_spec' and 'root_certificate_pem'"),
        (lambda: m.compile_data_science_data_room("a", "b"),
         "compile_data_science_data_room() takes 1 positional arguments but 2 were given"),
        (lambda: m.get_data_lab_node_id(N.Users, [], 3),
         "get_data_lab_node_id() takes 2 positional arguments but 3 were given"),
        (lambda: m.compile_data_science_data_room("a", other=1),
         "compile_data_science_data_room() got an unexpected keyword argument 'other'"),
        (lambda: m.compile_data_science_data_room(Input="a"),
         "compile_data_science_data_room() got an unexpected keyword argument 'Input'"),
        (lambda: m.compile_data_science_data_room("a", input="a"),
         "compile_data_science_data_room() got multiple values for argument 'input'"),
        # Surplus positionals are refused before keywords are looked at, keywords before missing ones.
        (lambda: m.compile_data_science_data_room("a", "b", other=1),
         "compile_data_science_data_room() takes 1 positional arguments but 2 were given"),
        (lambda: m.verify_data_room(other=1),
         "verify_data_room() got an unexpected keyword argument 'other'"),
    ],
)
def test_binding_refusals(call, message):
    assert refusal(call) == (TypeError, message)


class Index:
    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value


class ChainedIndex:
    def __index__(self):
        try:
            raise ValueError("inner")
        except ValueError as inner:
            raise TypeError("no index here") from inner


@pytest.mark.parametrize(
    "call, kind, message",
    [
        # str
        (lambda: m.compile_data_science_data_room(5), TypeError,
         "argument 'input': 'int' object cannot be converted to 'PyString'"),
        (lambda: m.compile_data_science_data_room(b"{}"), TypeError,
         "argument 'input': 'bytes' object cannot be converted to 'PyString'"),
        (lambda: m.get_parameter_payloads(None, []), TypeError,
         "argument 'target_ref': 'NoneType' object cannot be converted to 'PyString'"),
        # bytes
        (lambda: m.compile_media_insights_request_serialized("{}", bytearray(b"\x00")), TypeError,
         "argument 'user_auth_serialized': 'bytearray' object cannot be converted to 'PyBytes'"),
        (lambda: m.decompile_ab_media_response_serialized("{}", memoryview(b"")), TypeError,
         "argument 'rnx_response_serialized': 'memoryview' object cannot be converted to 'PyBytes'"),
        (lambda: m.compile_lookalike_media_request_serialized("{}", "\x00"), TypeError,
         "argument 'user_auth_serialized': 'str' object cannot be converted to 'PyBytes'"),
        (lambda: m.compile_ab_media_request_serialized("{}", [0]), TypeError,
         "argument 'user_auth_serialized': 'list' object cannot be converted to 'PyBytes'"),
        # byte sequence
        (lambda: m.verify_data_room("00", [], b""), TypeError,
         "argument 'low_level_data_room': Can't extract `str` to `Vec`"),
        (lambda: m.verify_data_room(b"", [], 5), TypeError,
         "argument 'high_level': 'int' object cannot be converted to 'Sequence'"),
        (lambda: m.verify_data_room(b"", [], {1: 2}), TypeError,
         "argument 'high_level': 'dict' object cannot be converted to 'Sequence'"),
        (lambda: m.verify_data_room([256], [], b""), OverflowError,
         "out of range integral type conversion attempted"),
        (lambda: m.verify_data_room((0, -1), [], b""), OverflowError,
         "out of range integral type conversion attempted"),
        (lambda: m.verify_data_room([2**100], [], b""), OverflowError,
         "out of range integral type conversion attempted"),
        (lambda: m.verify_data_room([Index(-2**70)], [], b""), OverflowError,
         "out of range integral type conversion attempted"),
        (lambda: m.verify_data_room([1.0], [], b""), TypeError,
         "argument 'low_level_data_room': 'float' object cannot be interpreted as an integer"),
        (lambda: m.verify_data_room(["1"], [], b""), TypeError,
         "argument 'low_level_data_room': 'str' object cannot be interpreted as an integer"),
        # list of byte sequences: the outer object and each item
        (lambda: m.verify_data_room(b"", "00", b""), TypeError,
         "argument 'low_level_commits': Can't extract `str` to `Vec`"),
        (lambda: m.verify_data_room(b"", [b"", "00"], b""), TypeError,
         "argument 'low_level_commits': Can't extract `str` to `Vec`"),
        (lambda: m.verify_data_room(b"", {b""}, b""), TypeError,
         "argument 'low_level_commits': 'set' object cannot be converted to 'Sequence'"),
        (lambda: m.verify_data_room(b"", [[300]], b""), OverflowError,
         "out of range integral type conversion attempted"),
        # list of str
        (lambda: m.get_audience_dependencies("a", '["{}"]'), TypeError,
         "argument 'audiences': Can't extract `str` to `Vec`"),
        (lambda: m.get_audience_dependencies("a", ["{}", {}]), TypeError,
         "argument 'audiences': 'dict' object cannot be converted to 'PyString'"),
        (lambda: m.get_data_lab_node_id(N.Users, {"MDCR_DATA_NODE_NAMES"}), TypeError,
         "argument 'flags': 'set' object cannot be converted to 'Sequence'"),
        (lambda: m.get_data_lab_node_id(N.Users, iter([])), TypeError,
         "argument 'flags': 'list_iterator' object cannot be converted to 'Sequence'"),
        (lambda: m.get_data_lab_node_id(N.Users, [b"MDCR_DATA_NODE_NAMES"]), TypeError,
         "argument 'flags': 'bytes' object cannot be converted to 'PyString'"),
        # class instances
        (lambda: m.get_data_lab_node_id(1, []), TypeError,
         "argument 'input': 'int' object cannot be converted to 'DataLabNode'"),
        (lambda: m.compile_data_science_commit("{}", object()), TypeError,
         "argument 'context': 'object' object cannot be converted to 'PyCommitCompileContext'"),
        (lambda: m.verify_configuration_commit(b"", b"", N.Users), TypeError,
         "argument 'context': 'DataLabNode' object cannot be converted to 'PyCommitCompileContext'"),
        # Parameters are extracted in order and the first failure ends the call.
        (lambda: m.compile_media_insights_request_serialized(5, "not bytes"), TypeError,
         "argument 'input': 'int' object cannot be converted to 'PyString'"),
        (lambda: m.update_data_lab_enclave_specifications_serialized("a", "b", 3, 4), TypeError,
         "argument 'python_spec': 'int' object cannot be converted to 'PyString'"),
    ],
)
def test_extraction_refusals(call, kind, message):
    assert refusal(call) == (kind, message)


def test_text_that_cannot_be_utf8_raises_the_interpreters_error_unchanged():
    with pytest.raises(UnicodeEncodeError):
        m.get_lookalike_media_node_names_from_data_lab_data_type("\ud800")


def test_renamed_type_error_keeps_the_cause():
    with pytest.raises(TypeError) as raised:
        m.verify_data_room([ChainedIndex()], [], b"")
    assert str(raised.value) == "argument 'low_level_data_room': no index here"
    assert isinstance(raised.value.__cause__, ValueError)


@pytest.mark.parametrize(
    "data_room, commits",
    [
        (b"\x01\x02", [b"\x00"]),
        (bytearray(b"\x01"), [bytearray()]),
        ([0, 255, True], ((1, 2), [Index(3)])),
        (memoryview(b"\x07"), []),
        (range(3), []),
    ],
)
def test_byte_sequences_of_every_form_are_accepted(data_room, commits):
    # Accepted arguments reach the operation, which is the only thing that raises OSError.
    with pytest.raises(OSError):
        m.verify_data_room(data_room, commits, b"{}")


def test_sequences_of_str_may_be_tuples_and_str_subclasses():
    class Flag(str):
        pass

    assert m.get_data_lab_node_id(N.Users, (Flag("MDCR_DATA_NODE_NAMES"),)) == "matching"


@pytest.mark.parametrize(
    "call",
    [
        lambda: m.verify_data_room(high_level=b"{}", low_level_commits=[], low_level_data_room=b""),
        lambda: m.verify_data_room(b"", high_level=b"{}", low_level_commits=[]),
        lambda: m.update_data_lab_enclave_specifications_serialized(
            root_certificate_pem="d", python_spec="c", driver_spec="b", data_lab="a"),
        lambda: m.decompile_media_insights_response_serialized(rnx_response_serialized=b"", input="{}"),
        lambda: m.get_audience_dependencies(audiences=[], target_ref="a"),
    ],
)
def test_keywords_bind_in_any_order(call):
    with pytest.raises(OSError):
        call()
