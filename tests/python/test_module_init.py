"""Importing the module: what it registers, in which order, and who may import it."""
import importlib
import subprocess
import sys
import textwrap

import pytest

import zantrel_dav_compiler._zrc_py as m

MODULE = "zantrel_dav_compiler._zrc_py"

CLASSES = [
    "PyCommitCompileContext",
    "DataScienceCommitCompileOutput",
    "DataScienceDataRoomCompileOutput",
    "DataLabNode",
]

# Every function with its parameters, in registration order.
FUNCTIONS = [
    ("compile_data_science_commit", "input, context"),
    ("compile_data_science_data_room", "input"),
    ("upgrade_data_science_data_room_to_latest", "input"),
    ("verify_configuration_commit", "low_level, high_level, context"),
    ("verify_data_room", "low_level_data_room, low_level_commits, high_level"),
    ("compile_data_lab_serialized", "input"),
    ("get_data_lab_node_id", "input, flags"),
    ("create_data_lab_serialized", "input"),
    ("get_data_lab_features_serialized", "input"),
    ("is_data_lab_compatible_with_lookalike_media_dav_serialized", "serialized_data_lab, serialized_lm_dav"),
    ("compile_lookalike_media_data_room_serialized", "input"),
    ("create_lookalike_media_data_room_serialized", "input"),
    ("get_lookalike_media_data_room_features_serialized", "input"),
    ("update_data_lab_enclave_specifications_serialized", "data_lab, driver_spec, python_spec, root_certificate_pem"),
    ("get_lookalike_media_data_room_consumed_datasets_serialized", "lm_dav_serialized"),
    ("get_lookalike_media_node_names_from_data_lab_data_type", "input"),
    ("compile_lookalike_media_request_serialized", "input, user_auth_serialized"),
    ("decompile_lookalike_media_response_serialized", "input, rnx_response_serialized"),
    ("compile_media_insights_dav_serialized", "input"),
    ("create_media_insights_dav_serialized", "input"),
    ("is_data_lab_compatible_with_media_insights_dav_serialized", "serialized_data_lab, serialized_mi_dav"),
    ("get_media_insights_dav_features_serialized", "input"),
    ("compile_media_insights_request_serialized", "input, user_auth_serialized"),
    ("decompile_media_insights_response_serialized", "input, rnx_response_serialized"),
    ("upgrade_media_insights_dav_to_latest", "input"),
    ("get_media_insights_data_room_requirements_serialized", "input"),
    ("compile_ab_media_dav_serialized", "input"),
    ("create_ab_media_dav_serialized", "input"),
    ("is_data_lab_compatible_with_ab_media_dav_serialized", "serialized_data_lab, serialized_ab_media_dav"),
    ("get_ab_media_dav_features_serialized", "input"),
    ("compile_ab_media_request_serialized", "input, user_auth_serialized"),
    ("decompile_ab_media_response_serialized", "input, rnx_response_serialized"),
    ("upgrade_ab_media_dav_to_latest", "input"),
    ("get_ab_media_data_room_requirements_serialized", "input"),
    ("get_parameter_payloads", "target_ref, audiences"),
    ("does_audience_depend_on_lookalike_audience", "target_ref, audiences"),
    ("get_audience_dependencies", "target_ref, audiences"),
]


def test_all_lists_classes_then_functions_in_registration_order():
    assert m.__all__ == CLASSES + [name for name, _ in FUNCTIONS]
    assert m.__doc__ == ""
    for name in m.__all__:
        assert getattr(m, name) is not None


@pytest.mark.parametrize("name, parameters", FUNCTIONS, ids=[f for f, _ in FUNCTIONS])
def test_function_is_a_builtin_of_the_module_with_its_text_signature(name, parameters):
    function = getattr(m, name)
    assert function.__name__ == name
    assert function.__text_signature__ == f"({parameters})"
    assert function.__doc__ is None
    assert function.__self__ is m
    assert function.__module__ == MODULE


def test_reimport_returns_the_same_module_without_registering_again():
    del sys.modules[MODULE]
    again = importlib.import_module(MODULE)
    assert again is m
    assert len(again.__all__) == 41
    assert again.DataLabNode is m.DataLabNode
    assert again.DataLabNode.Users is m.DataLabNode.Users


def test_second_interpreter_is_refused_and_the_first_keeps_working():
    script = textwrap.dedent(
        """
        import _xxsubinterpreters as interpreters
        import zantrel_dav_compiler._zrc_py as m
        interp = interpreters.create()
        try:
            interpreters.run_string(interp, "import zantrel_dav_compiler._zrc_py")
        except interpreters.RunFailedError as e:
            print("refused:", e)
        else:
            print("imported")
        print(m.get_data_lab_node_id(m.DataLabNode.Users, []))
        """
    )
    result = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    refusal, still_working = result.stdout.splitlines()
    assert refusal.startswith("refused:") and "ImportError" in refusal and "sub-interpreters" in refusal
    assert still_working == "dataset_users"
