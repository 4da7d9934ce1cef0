"""The module's classes: DataLabNode's members and the behaviour all four classes share."""
import weakref

import pytest

import zantrel_dav_compiler._zrc_py as m

N = m.DataLabNode
MEMBERS = [("Users", 1), ("Segments", 2), ("Demographics", 3), ("Embeddings", 4), ("Statistics", 5)]
CLASSES = [m.PyCommitCompileContext, m.DataScienceCommitCompileOutput, m.DataScienceDataRoomCompileOutput, N]


class Index:
    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value


@pytest.mark.parametrize("name, value", MEMBERS)
def test_member_representation_value_and_identity(name, value):
    member = getattr(N, name)
    assert repr(member) == f"DataLabNode.{name}"
    assert int(member) == value
    assert getattr(N, name) is member
    assert type(member) is N


@pytest.mark.parametrize(
    "left, right, equal",
    [
        (N.Users, N.Users, True),
        (N.Users, N.Segments, False),
        (N.Users, 1, True),
        (1, N.Users, True),
        (N.Users, True, True),
        (True, N.Users, True),
        (N.Users, 2, False),
        (N.Statistics, Index(5), True),
        (N.Users, 2**100, False),
        (N.Users, "Users", False),
        (N.Users, 1.0, False),
        (N.Users, None, False),
    ],
)
def test_member_equality(left, right, equal):
    assert (left == right) is equal
    assert (left != right) is not equal


@pytest.mark.parametrize("other", [N.Segments, 2, "Users"])
def test_members_have_no_order(other):
    with pytest.raises(TypeError):
        N.Users < other
    with pytest.raises(TypeError):
        other >= N.Users


def test_members_are_unhashable():
    assert N.__hash__ is None
    with pytest.raises(TypeError):
        hash(N.Users)
    with pytest.raises(TypeError):
        {N.Users}


@pytest.mark.parametrize("cls", CLASSES, ids=lambda c: c.__name__)
def test_class_cannot_be_constructed_or_derived_from(cls):
    name = cls.__name__
    assert cls.__qualname__ == name
    assert cls.__module__ == "builtins"
    assert cls.__doc__ is None
    with pytest.raises(TypeError) as refused:
        cls()
    assert refused.value.args == (f"No constructor defined for {name}",)
    with pytest.raises(TypeError) as refused:
        cls.__new__(cls)
    assert refused.value.args == (f"No constructor defined for {name}",)
    with pytest.raises(TypeError):
        type("Derived", (cls,), {})


def test_instances_carry_no_dict_and_no_weak_references():
    assert not hasattr(N.Users, "__dict__")
    with pytest.raises(AttributeError):
        N.Users.extra = 1
    with pytest.raises(TypeError):
        weakref.ref(N.Users)


@pytest.mark.parametrize(
    "cls, fields",
    [
        (m.DataScienceDataRoomCompileOutput, ["data_room", "commits", "high_level", "commit_context"]),
        (m.DataScienceCommitCompileOutput, ["commit", "high_level", "commit_context"]),
        (m.PyCommitCompileContext, []),
    ],
    ids=lambda v: getattr(v, "__name__", ""),
)
def test_output_classes_offer_read_only_fields_in_order(cls, fields):
    attributes = [k for k in vars(cls) if not k.startswith("__")]
    assert attributes == fields
    for field in fields:
        assert vars(cls)[field].__doc__ is None
