"""Leak check of the module's functions: many calls of each, on inputs that succeed and on inputs
that fail in every way a caller can make them fail, must leave memory and reference counts flat.

Run it after a build, under the interpreter the module was built for:

    PYTHONPATH=build/py310 $(pyenv prefix 3.10.13)/bin/python3.10 tools/leak_check.py
        # 100,000 calls of every function on every input, three worker processes
    PYTHONPATH=build/py310 $(pyenv prefix 3.10.13)/bin/python3.10 tools/leak_check.py -n 2000 --heavy-n 500 --slow-n 200 -j 2
        # the size the test suite runs (ctest -R leak_check)
    ... tools/leak_check.py -n 1000 --only compile_data_lab_serialized --only verify_data_room -v

For every function and input it calls the function a few times to warm up (caches, free lists,
lazily made types), then measures across N calls:

- the interpreter's allocated blocks (sys.getallocatedblocks): Python objects kept alive;
- malloc's bytes in use (mallinfo2: uordblks + hblkhd): native memory, including large Python
  objects, which the interpreter takes from malloc;
- the reference counts of the argument objects (and of the items of list arguments), of None,
  True, False, of the module's classes, their members and functions, and of the exception types
  and result types the calls meet: a reference taken and never given back shows here even when
  no memory grows;
- the resident set size (/proc/self/statm), a coarse backstop for memory outside malloc.

A case fails when any figure grows beyond a fixed allowance (see ALLOWANCE), which does not scale
with N: one leaked object or reference per call is N blocks or references, and 16 bytes per call
are 16 * N bytes. A growth beyond the allowance is measured once more over another N calls, and
the case fails only if it grows again: a cache filled once grows in one window, a leak in each.

Exit status: 0 when every case stays flat, 1 when any fails (each named on its own line), 2 when a
case's input no longer gives the outcome it was written for (a fixture out of date).
"""
import argparse
import array
import concurrent.futures
import ctypes
import gc
import json
import multiprocessing
import operator
import os
import sys
import time

# Growth over one window of calls that still counts as flat. Each must stay below the growth that
# one leak per call causes at the smallest window the test suite runs (--slow-n 200): 200 blocks,
# 200 references, 200 leaks of 16 bytes (malloc chunks of 32 bytes: 6,400 bytes). A reference
# count that falls counts as well: a reference given back twice frees an object still in use.
# None, True, False and the built-in types are referenced by the whole interpreter, whose own
# caches move their counts by a few dozen now and then (seen once: None -22 over 2,000 calls).
ALLOWANCE = {"blocks": 64, "malloc": 4096, "refs": 32, "rss": 8 << 20}

WARMUP = 100


# ---- measuring -----------------------------------------------------------------------------------

class _Mallinfo2(ctypes.Structure):
    _fields_ = [(name, ctypes.c_size_t) for name in (
        "arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks", "fsmblks", "uordblks", "fordblks", "keepcost")]


_libc = ctypes.CDLL(None)
_mallinfo2 = getattr(_libc, "mallinfo2", None)
if _mallinfo2 is not None:
    _mallinfo2.restype = _Mallinfo2
_PAGE = os.sysconf("SC_PAGE_SIZE")


def malloc_in_use():
    """Bytes malloc has handed out and not had back (0 where glibc has no mallinfo2)."""
    if _mallinfo2 is None:
        return 0
    info = _mallinfo2()
    return info.uordblks + info.hblkhd


def rss():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * _PAGE


def _loop(function, args, kwargs, n):
    for _ in range(n):
        try:
            function(*args, **kwargs)
        except Exception:
            pass


def _snapshot(watched, refs):
    """Blocks, malloc bytes and RSS now; the reference counts of WATCHED go into the array REFS.
    Nothing the snapshot keeps may hold a reference or a block: a list of counts would hold the
    small ints among them and count as blocks itself."""
    gc.collect()
    for i, obj in enumerate(watched):
        refs[i] = sys.getrefcount(obj)
    return sys.getallocatedblocks(), malloc_in_use(), rss()


def _window(function, args, kwargs, n, watched, labels):
    """Growth of each figure over N calls: {figure: growth}, refs as {label: growth}."""
    refs_before = array.array("q", bytes(8 * len(watched)))
    refs_after = array.array("q", bytes(8 * len(watched)))
    before = _snapshot(watched, refs_before)
    start = time.perf_counter()
    _loop(function, args, kwargs, n)
    seconds = time.perf_counter() - start
    after = _snapshot(watched, refs_after)
    refs = {label: b - a for label, a, b in zip(labels, refs_before, refs_after) if b != a}
    return {"blocks": after[0] - before[0], "malloc": after[1] - before[1], "rss": after[2] - before[2],
            "refs": refs, "seconds": seconds}


def _over(growth, allowance):
    """The figures of GROWTH beyond ALLOWANCE, as text; empty when flat."""
    over = [f"{figure} +{growth[figure]}" for figure in ("blocks", "malloc", "rss")
            if growth[figure] > allowance[figure]]
    over += [f"refcount of {label} {d:+d}" for label, d in growth["refs"].items() if abs(d) > allowance["refs"]]
    return over


def check(function, args=(), kwargs=None, n=1000, watched=(), allowance=None, warmup=WARMUP):
    """Calls FUNCTION(*ARGS, **KWARGS) up to WARMUP times (a fifth of N, at least 20), then N
    times while measuring; WATCHED are further (label, object) pairs whose reference counts must
    stay flat besides those of the arguments and their items.
    Returns (growth over the window that decides, [what grew beyond ALLOWANCE in two windows
    running]): the first window, or the second when the first grew beyond an allowance."""
    allowance = dict(ALLOWANCE, **(allowance or {}))
    kwargs = kwargs or {}
    pairs = [(f"argument {i}", a) for i, a in enumerate(args)] + [(f"argument {k}", v) for k, v in kwargs.items()]
    pairs += [(f"{label}[{j}]", item) for label, value in list(pairs) if isinstance(value, (list, tuple))
              for j, item in enumerate(value)]
    pairs += list(watched)
    unique = {}
    for label, obj in pairs:  # each object once, under its first label
        unique.setdefault(id(obj), (label, obj))
    labels = [label for label, _ in unique.values()]
    objects = [obj for _, obj in unique.values()]
    _loop(function, args, kwargs, min(warmup, max(20, n // 5)))
    growth = _window(function, args, kwargs, n, objects, labels)
    over = _over(growth, allowance)
    if over:
        growth = _window(function, args, kwargs, n, objects, labels)
        over = _over(growth, allowance) and over
    return growth, over


# ---- the protobuf bytes the response functions read ----------------------------------------------

def _varint(value):
    out = bytearray()
    while True:
        byte, value = value & 0x7F, value >> 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def _field(number, payload):
    """A length-delimited field."""
    return _varint(number << 3 | 2) + _varint(len(payload)) + payload


def _delimited(message):
    return _varint(len(message)) + message


def _undelimited(data):
    """The message of a length-delimited buffer."""
    at = 0
    while data[at] & 0x80:
        at += 1
    return data[at + 1:]


def _response(arm, payload):
    """A length-delimited RnxResponse with its one arm ARM set."""
    return _delimited(_field(arm, payload))


# The arms of RnxResponse.
FAILURE, RETRIEVE_DATA_ROOM, PUBLISH_DATASET, RETRIEVE_PUBLISHED, UNPUBLISH, EXECUTE = 1, 3, 8, 9, 10, 11
USER_AUTH = _varint(4) + bytes([0x0A, 0x02, 0x0A, 0x00])  # a Pki with an empty certificate chain


# ---- the cases -----------------------------------------------------------------------------------

class FailingSequence:
    """A sequence that claims more items than it has and fails on reading its second: extraction
    stops half way through a list with its own error pending."""

    def __init__(self, first):
        self.first = first

    def __len__(self):
        return 1000

    def __getitem__(self, index):
        if index > 0:
            raise ValueError("no second item")
        return self.first


class Case:
    """One input of one function and the outcome it is written for: "ok" or an exception type.
    HEAVY cases are whole compiles; the test suite's run makes fewer calls of them. SLOW cases
    take tens of milliseconds a call (a mismatch of whole rooms, whose message holds both in
    full): every run makes fewer calls of them."""

    def __init__(self, function, label, args, kwargs=None, outcome="ok", heavy=False, target=None, slow=False):
        self.function, self.label, self.args, self.kwargs = function, label, args, kwargs or {}
        self.outcome, self.heavy, self.target, self.slow = outcome, heavy, target, slow

    def callable(self, m):
        """What is called: the module function, or for the classes' members, TARGET."""
        return self.target or getattr(m, self.function)


def cases(m, source):
    """Every case, in the order of the module's functions."""
    out = []

    def add(function, label, *args, outcome="ok", heavy=False, target=None, slow=False, **kwargs):
        out.append(Case(function, label, args, kwargs, outcome, heavy, target, slow))

    dumps = json.dumps
    enclave = {"attestationProtoBase64": "AA==", "workerProtocol": 1}
    participants = dict(id="room-1", name="Room", mainPublisherEmail="p@p", mainAdvertiserEmail="a@a",
                        publisherEmails=["p@p"], advertiserEmails=["a@a"], observerEmails=["o@o"], agencyEmails=[],
                        authenticationRootCertificatePem="-----BEGIN CERTIFICATE-----",
                        driverEnclaveSpecification=dict(enclave, id="driver"),
                        pythonEnclaveSpecification=dict(enclave, id="python", workerProtocol=2),
                        matchingIdFormat="EMAIL")
    deep = "[" * 200 + "]" * 200
    surrogate = "{\ud800}"

    # Arguments of the wrong kinds, the same for every function of one parameter list.
    def wrong_kinds(function, *good):
        add(function, "bytes for a str", *[g.encode() if isinstance(g, str) else g for g in good],
            outcome=TypeError)
        add(function, "lone surrogate", *[surrogate if isinstance(g, str) else g for g in good],
            outcome=UnicodeEncodeError)
        add(function, "missing argument", *good[:-1], outcome=TypeError)
        add(function, "unknown keyword", *good, unknown=1, outcome=TypeError)

    job = _response(EXECUTE, _field(1, b"\xff\x01"))

    def publish(room):
        return dumps({"publishDataRoom": {"dataRoom": json.loads(room), "showOrganizationLogo": False,
                                          "requirePassword": True}})

    def requests_and_responses(kind, room, compiled, unknown, job_request):
        """What the request and response functions of KIND share: publishing ROOM, and the
        room of an UNKNOWN computation, which fails; a request that fails on its hex and one on its
        user authentication; the job of JOB_REQUEST, and ROOM retrieved as COMPILED, which the
        response function compiles again to compare."""
        request, response = f"compile_{kind}_request_serialized", f"decompile_{kind}_response_serialized"
        add(request, "publish a room", publish(room), USER_AUTH, heavy=True)
        add(request, "publish an unknown room", publish(unknown), USER_AUTH, outcome=OSError)
        add(request, "odd hex digits", dumps({"retrieveDataRoom": ["abc"]}), USER_AUTH, outcome=OSError)
        add(request, "bad user auth", dumps({"retrieveDataRoom": ["ab"]}), b"", outcome=OSError)
        wrong_kinds(request, publish(room), USER_AUTH)
        retrieved = _field(1, _undelimited(compiled)) + _field(3, room.encode())
        add(response, "job", dumps({job_request: ["", ""]}), job)
        add(response, "retrieved room, recompiled", dumps({"retrieveDataRoom": [""]}),
            _response(RETRIEVE_DATA_ROOM, retrieved), heavy=True)
        wrong_kinds(response, dumps({job_request: ["", ""]}), job)

    def one_document(function, passing, failing, heavy=False):
        """A function of one text: each of PASSING ({label: text}) succeeds, each of FAILING raises
        OSError, and the first passing text goes into arguments of the wrong kinds."""
        for label, text in passing.items():
            add(function, label, text, heavy=heavy)
        for label, text in failing.items():
            add(function, label, text, outcome=OSError, heavy=heavy)
        wrong_kinds(function, next(iter(passing.values())))

    # ---- data science
    v10 = json.loads((source / "examples" / "ds_v10_room.json").read_text())
    v16 = (source / "examples" / "ds_v16_room.json").read_text()
    body = v10["v10"]["interactive"]

    def ds_room(version, interactive=True, commits=None, **config):
        b = json.loads(dumps(body))
        b["initialConfiguration"].update(config)
        if commits is not None:
            b["commits"] = commits
        return dumps({version: {"interactive": b} if interactive else {"static": b["initialConfiguration"]}})

    one_document("compile_data_science_data_room", {
        "v10 interactive": ds_room("v10"), "v12 static": ds_room("v12", interactive=False), "v16 interactive": v16,
    }, {
        "invalid JSON": "{", "unknown version": '{"v17": {}}',
        "nesting beyond the limit": '{"v16": {"interactive": ' + deep + "}}",
        "bad secret id deep in compile": ds_room("v10", davSecretIdBase64="ab*d"),
    }, heavy=True)

    room = m.compile_data_science_data_room(ds_room("v10", commits=[]))
    context = room.commit_context
    commit = dumps({"v10": body["commits"][0]})
    f = "compile_data_science_commit"
    add(f, "v10 commit", commit, context, heavy=True)
    add(f, "v10 commit by keyword", context=context, input=commit, heavy=True)
    add(f, "v9 commit on a v10 context", dumps({"v9": body["commits"][0]}), context, outcome=OSError)
    add(f, "history pin of no history", dumps({"v10": dict(body["commits"][0], historyPin="00" * 31)}), context,
        outcome=OSError, heavy=True)
    add(f, "invalid JSON", "{", context, outcome=OSError)
    add(f, "str for the context", commit, "context", outcome=TypeError)
    wrong_kinds(f, commit, context)

    one_document("upgrade_data_science_data_room_to_latest", {"v10": ds_room("v10"), "v16": v16},
                 {"invalid JSON": "{", "unknown version": '{"v17": {}}'})

    compiled_commit = m.compile_data_science_commit(commit, context)
    tampered = bytearray(compiled_commit.commit)
    tampered[-1] ^= 1
    f = "verify_configuration_commit"
    add(f, "compiled commit", compiled_commit.commit, compiled_commit.high_level, context, heavy=True)
    add(f, "byte lists", list(compiled_commit.commit), bytearray(compiled_commit.high_level), context, heavy=True)
    add(f, "changed commit", bytes(tampered), compiled_commit.high_level, context, outcome=OSError, heavy=True)
    add(f, "no bytes", b"", compiled_commit.high_level, context, outcome=OSError)
    add(f, "invalid JSON", compiled_commit.commit, b"{", context, outcome=OSError)
    add(f, "byte out of range", [1, 256], compiled_commit.high_level, context, outcome=OverflowError)
    add(f, "bytes failing half way", FailingSequence(1), compiled_commit.high_level, context, outcome=ValueError)
    add(f, "str for bytes", "x", compiled_commit.high_level, context, outcome=TypeError)
    add(f, "str for the context", compiled_commit.commit, compiled_commit.high_level, "c", outcome=TypeError)

    full = m.compile_data_science_data_room(ds_room("v10"))
    changed_room = bytearray(full.data_room)
    changed_room[-1] ^= 1
    f = "verify_data_room"
    add(f, "v10 with commits", full.data_room, full.commits, full.high_level, heavy=True)
    add(f, "v10 as byte lists", bytearray(full.data_room), [list(c) for c in full.commits],
        bytearray(full.high_level), heavy=True)
    add(f, "changed room", bytes(changed_room), full.commits, full.high_level, outcome=OSError, slow=True)
    add(f, "no bytes", b"", [], b"{", outcome=OSError)
    add(f, "str for the commits", full.data_room, "commits", full.high_level, outcome=TypeError)
    add(f, "int among the commits", full.data_room, [full.commits[0], 5], full.high_level, outcome=TypeError)
    add(f, "None for bytes", None, [], full.high_level, outcome=TypeError)

    # ---- data labs
    record = dict(id="lab-1", name="Lab", publisherEmail="p@p", numEmbeddings=12, matchingIdFormat="EMAIL",
                  authenticationRootCertificatePem="-----BEGIN CERTIFICATE-----",
                  driverEnclaveSpecification=dict(enclave, id="driver"),
                  pythonEnclaveSpecification=dict(enclave, id="python", workerProtocol=2))

    def lab_input(version, **more):
        r = dict(record, hasDemographics=True, hasEmbeddings=True, **more)
        if int(version[1:]) >= 2:
            r["hasSegments"] = True
        return dumps({version: r})

    labs = {v: m.create_data_lab_serialized(lab_input(v)) for v in ("v0", "v6", "v15")}
    unknown_lab = dumps({"v0": {"features": ["A"], "provides": {"optional": [], "required": []},
                                "compute": {"v99": {}}}})
    one_document("compile_data_lab_serialized", {f"{v} with every dataset": lab for v, lab in labs.items()}, {
        "unknown compute version": unknown_lab, "invalid JSON": "{",
        "too many embeddings": m.create_data_lab_serialized(lab_input("v15", numEmbeddings=65537)),
    }, heavy=True)

    f = "get_data_lab_node_id"
    for member in (m.DataLabNode.Users, m.DataLabNode.Statistics):
        add(f, f"{member!r}, no flags", member, [])
        add(f, f"{member!r}, node names flag", member, ("OTHER", "MDCR_DATA_NODE_NAMES"))
    add(f, "int for the node", 1, [], outcome=TypeError)
    add(f, "str for the flags", m.DataLabNode.Users, "MDCR_DATA_NODE_NAMES", outcome=TypeError)
    add(f, "int among the flags", m.DataLabNode.Users, ["A", 1], outcome=TypeError)
    add(f, "flags failing half way", m.DataLabNode.Users, FailingSequence("A"), outcome=ValueError)
    add(f, "missing argument", m.DataLabNode.Users, outcome=TypeError)

    one_document("create_data_lab_serialized", {v: lab_input(v) for v in ("v4", "v0", "v15")},
                 {"unknown version": '{"v99": {}}', "invalid JSON": "{"})
    one_document("get_data_lab_features_serialized", {"v15": labs["v15"], "unknown compute version": unknown_lab},
                 {"not an object": "["})

    def flag(name, kind="DATASET"):
        return {"name": name, "details": {"type": kind}}

    lm_consumes = dumps({"v3": {"features": [], "consumes": {"optional": [flag("EMBEDDINGS_DATA")],
                                                             "required": [flag("MATCHING_DATA")]},
                                "compute": None}})
    f = "is_data_lab_compatible_with_lookalike_media_dav_serialized"
    add(f, "compatible", labs["v6"], lm_consumes)
    add(f, "wanting more", labs["v0"], dumps({"v3": {"features": [], "consumes": {
        "optional": [], "required": [flag("MULTIPLE_MATCHING_ID", "SUPPORTED")]}, "compute": None}}))
    add(f, "invalid lab", "[", lm_consumes, outcome=OSError)
    wrong_kinds(f, labs["v6"], lm_consumes)

    f = "update_data_lab_enclave_specifications_serialized"
    spec = dumps(dict(enclave, id="x"))
    add(f, "v6", labs["v6"], dumps(["d2", "AQ==", 7]), spec, "")
    add(f, "unknown compute version", unknown_lab, spec, spec, "", outcome=OSError)
    add(f, "negative protocol", labs["v6"], dumps(dict(enclave, id="x", workerProtocol=-1)), spec, "",
        outcome=OSError)
    add(f, "invalid JSON", "{", "[", spec, "", outcome=OSError)
    wrong_kinds(f, labs["v6"], spec, spec, "")

    one_document("get_lookalike_media_node_names_from_data_lab_data_type",
                 {"known": "SEGMENTS_DATA", "unknown": "segments_data"}, {})

    mi_consumes = dumps({"v0": {"features": [], "consumes": {"optional": [], "required": {
        "and": [{"has": flag("MATCHING_DATA")}, {"has": flag("SEGMENTS_DATA")}]}}, "compute": None}})
    f = "is_data_lab_compatible_with_media_insights_dav_serialized"
    add(f, "compatible", labs["v6"], mi_consumes)
    add(f, "invalid lab", "[", "{", outcome=OSError)
    wrong_kinds(f, labs["v6"], mi_consumes)

    # ---- lookalike media rooms
    legacy = dict(participants, enableDownloadByPublisher=False, enableDownloadByAdvertiser=False,
                  enableDownloadByAgency=False, enableOverlapInsights=False, enableAuditLogRetrieval=False,
                  enableDevComputations=False)

    def lm_input(version, **members):
        p = dict(participants, enableAuditLogRetrieval=False, enableDevComputations=False)
        if version != "v0":
            p["enableDebugMode"] = False
        p.update(members)
        return dumps({"v3": {version: p}})

    evaluation = {"modelEvaluation": {"preScopeMerge": ["JACCARD"], "postScopeMerge": []}}
    lm_rooms = {"legacy v0": dumps({"v0": legacy}), "legacy v2": dumps({"v2": legacy}),
                "v1": m.create_lookalike_media_data_room_serialized(lm_input("v1", enableDebugMode=True)),
                "v3": m.create_lookalike_media_data_room_serialized(lm_input("v3", **evaluation))}
    lm_unknown = dumps({"v3": {"features": [], "consumes": {"optional": [], "required": []}, "compute": {"v9": {}}}})
    one_document("compile_lookalike_media_data_room_serialized", lm_rooms, {
        "unknown compute version": lm_unknown, "invalid JSON": "{",
        "main advertiser not listed": m.create_lookalike_media_data_room_serialized(
            lm_input("v1", advertiserEmails=[], publisherEmails=[])),
    }, heavy=True)

    one_document("create_lookalike_media_data_room_serialized",
                 {"v3": lm_input("v3", **evaluation), "legacy v1": dumps({"v1": legacy})},
                 {"unknown version": '{"v4":{}}'})
    one_document("get_lookalike_media_data_room_features_serialized",
                 {"v3": lm_rooms["v3"], "legacy v1": dumps({"v1": legacy})}, {"missing features": '{"v3":{}}'})
    one_document("get_lookalike_media_data_room_consumed_datasets_serialized",
                 {"legacy v2": lm_rooms["legacy v2"], "unknown compute version": lm_unknown}, {"not a room": '"v3"'})

    requests_and_responses("lookalike_media", lm_rooms["v3"], m.compile_lookalike_media_data_room_serialized(
        lm_rooms["v3"]), lm_unknown, "viewActivatedAudiences")
    f = "compile_lookalike_media_request_serialized"
    add(f, "publish a dataset", dumps({"publishPublisherUsersDataset": {
        "dataRoomIdHex": "0A0b", "datasetHashHex": "ff", "encryptionKeyHex": "", "scopeIdHex": "01"}}), USER_AUTH)
    add(f, "lookalike audience", dumps({"getLookalikeAudience": {
        "dataRoomIdHex": "aa", "scopeIdHex": "bb", "requestedAudience": {"reach": 0.25, "audienceType": "s"}}}),
        USER_AUTH)
    add(f, "unknown request", dumps({"computeInsights": ["", ""]}), USER_AUTH, outcome=OSError)
    add(f, "str for the user auth", "{}", "", outcome=TypeError)
    add(f, "bytearray for the user auth", "{}", bytearray(USER_AUTH), outcome=TypeError)

    legacy_compiled = m.compile_lookalike_media_data_room_serialized(dumps({"v1": legacy}))
    retrieved = _field(1, _undelimited(legacy_compiled)) + _field(3, dumps({"v1": legacy}, indent=1).encode())
    wrong_room = bytearray(_undelimited(legacy_compiled))
    wrong_room[-1] ^= 1
    f = "decompile_lookalike_media_response_serialized"
    add(f, "published datasets", dumps({"retrievePublishedDatasets": [""]}), _response(
        RETRIEVE_PUBLISHED, _field(1, _field(1, b"matching") + _field(4, b"\x01"))))
    add(f, "legacy room, recompiled", dumps({"retrieveDataRoom": [""]}), _response(RETRIEVE_DATA_ROOM, retrieved),
        heavy=True)
    add(f, "retrieved room that does not reproduce", dumps({"retrieveDataRoom": [""]}), _response(
        RETRIEVE_DATA_ROOM, _field(1, bytes(wrong_room)) + _field(3, dumps({"v1": legacy}).encode())),
        outcome=OSError, slow=True)
    add(f, "enclave failure", dumps({"calculateOverlapBasic": ["", ""]}), _response(FAILURE, b"no"), outcome=OSError)
    add(f, "unexpected arm", dumps({"calculateOverlapBasic": ["", ""]}), _response(PUBLISH_DATASET, b""),
        outcome=OSError)
    add(f, "no bytes", dumps({"calculateOverlapBasic": ["", ""]}), b"", outcome=OSError)
    add(f, "bytearray for the response", "{}", bytearray(job), outcome=TypeError)

    # ---- media insights rooms
    mi_payload = dict(participants, enableDebugMode=False, enableInsights=False, enableLookalike=False,
                      enableRetargeting=False)

    sys.path.insert(0, str(source / "tests" / "python" / "fixtures" / "media_insights"))
    from create_input import create_input

    def mi_input(version, **switches):
        return create_input(mi_payload, version, **switches)

    all_on = dict(enableLookalike=True, enableInsights=True, enableDebugMode=True, enableRetargeting=True,
                  modelEvaluation={"preScopeMerge": ["ROC_CURVE"], "postScopeMerge": []})
    mi_rooms = {v: m.create_media_insights_dav_serialized(mi_input(v, **all_on)) for v in ("v0", "v2", "v5")}
    mi_unknown = dumps({"v0": {"features": [], "consumes": {"optional": [], "required": None},
                               "compute": {"v99": {}}}})
    one_document("compile_media_insights_dav_serialized", {
        **{f"{v}, every analysis": document for v, document in mi_rooms.items()},
        "v5 plain": m.create_media_insights_dav_serialized(mi_input("v5")),
    }, {
        "unknown compute version": mi_unknown, "invalid JSON": "{",
        "main advertiser not listed": m.create_media_insights_dav_serialized(
            mi_input("v5", advertiserEmails=[], publisherEmails=[])),
    }, heavy=True)

    one_document("create_media_insights_dav_serialized", {"v0": mi_input("v0"), "v5, every analysis": mi_input(
        "v5", **all_on)}, {"unknown version": '{"v9": {}}', "null for a str": dumps({"v5": dict(mi_payload, id=None)})})
    one_document("get_media_insights_dav_features_serialized",
                 {"v5": mi_rooms["v5"], "unknown compute version": mi_unknown}, {"invalid JSON": "["})

    requests_and_responses("media_insights", mi_rooms["v2"], m.compile_media_insights_dav_serialized(mi_rooms["v2"]),
                           mi_unknown, "computeInsights")
    add("compile_media_insights_request_serialized", "audience user list", dumps({"getAudienceUserList": {
        "dataRoomIdHex": "aa", "scopeIdHex": "bb",
        "requestedAudience": {"audience_type": "sports", "activation_type": "lookalike", "reach": 10}}}), USER_AUTH)
    f = "decompile_media_insights_response_serialized"
    add(f, "room not set", dumps({"retrieveDataRoom": [""]}), _response(RETRIEVE_DATA_ROOM, b""), outcome=OSError)
    add(f, "no arm", dumps({"computeInsights": ["", ""]}), _delimited(b""), outcome=OSError)
    add(f, "truncated", dumps({"computeInsights": ["", ""]}), job[:-1], outcome=OSError)

    one_document("upgrade_media_insights_dav_to_latest", {"v0": mi_rooms["v0"], "v5": mi_rooms["v5"]},
                 {"unknown compute version": mi_unknown, "invalid JSON": "{"})
    one_document("get_media_insights_data_room_requirements_serialized",
                 {"v2": mi_rooms["v2"], "unknown compute version": mi_unknown}, {"invalid JSON": "{}"})

    # ---- Audience Builder rooms
    ab_payload = dict(participants, enableDebugMode=False, enableInsights=False, enableLookalikeAudiences=False,
                      enableRemarketing=False, enableDataPartner=False, enableHideAbsoluteValuesFromInsights=False,
                      enableRuleBasedAudiences=False)

    def ab_input(version, **members):
        return dumps({version: dict(ab_payload, **members)})

    ab_all_on = dict(enableInsights=True, enableLookalikeAudiences=True, enableRemarketing=True,
                     enableRuleBasedAudiences=True)
    ab_rooms = {v: m.create_ab_media_dav_serialized(ab_input(v, **ab_all_on)) for v in ("v0", "v3", "v7")}
    ab_unknown = dumps({"v0": {"features": ["A"], "consumes": {"optional": []}, "compute": {"v9": {}}}})
    one_document("compile_ab_media_dav_serialized", {f"{v}, every audience kind": d for v, d in ab_rooms.items()}, {
        "unknown compute version": ab_unknown, "invalid JSON": "{",
        "main advertiser not listed": m.create_ab_media_dav_serialized(
            ab_input("v7", advertiserEmails=[], publisherEmails=[])),
    }, heavy=True)

    one_document("create_ab_media_dav_serialized",
                 {"v7": ab_input("v7", **ab_all_on), "v1": ab_input("v1", enableInsights=True)},
                 {"null for a str": dumps({"v1": dict(ab_payload, id=None)}), "unknown version": '{"v8":{}}'})

    ab_consumes = dumps({"v0": {"features": [], "consumes": {"optional": [], "required": None},
                                "compute": {"v9": {"anything": 1}}}})
    f = "is_data_lab_compatible_with_ab_media_dav_serialized"
    add(f, "compatible", labs["v6"], ab_consumes)
    add(f, "created room", labs["v15"], ab_rooms["v7"])
    add(f, "invalid room", labs["v6"], '{"v0": {"compute": [}}', outcome=OSError)
    wrong_kinds(f, labs["v6"], ab_consumes)

    one_document("get_ab_media_dav_features_serialized",
                 {"v7": ab_rooms["v7"], "unknown compute version": ab_unknown}, {"invalid JSON": "["})

    requests_and_responses("ab_media", ab_rooms["v3"], m.compile_ab_media_dav_serialized(ab_rooms["v3"]), ab_unknown,
                           "getMatchingValidationReport")
    audience = {"kind": "advertiser", "id": "seed", "audience_type": "sports"}
    add("compile_ab_media_request_serialized", "lookalike audience list", dumps({"runCreateAudienceUserListLal": {
        "dataRoomIdHex": "aa", "scopeIdHex": "bb", "generateAudience": {"target_ref": "seed", "audiences": []},
        "lalAudience": {"target_ref": "seed", "audiences": [audience]}}}), USER_AUTH)
    f = "decompile_ab_media_response_serialized"
    add(f, "unpublished", dumps({"unpublishEmbeddingsDataset": [""]}), _response(UNPUBLISH, b""))
    add(f, "enclave failure", dumps({"computeInsights": ["", ""]}), _response(FAILURE, b"no such room"),
        outcome=OSError)
    add(f, "unexpected arm", dumps({"computeInsights": ["", ""]}), _response(PUBLISH_DATASET, b""), outcome=OSError)
    add(f, "random bytes", dumps({"computeInsights": ["", ""]}), b"\x05\xff\xff\xff\xff\xff", outcome=OSError)

    one_document("upgrade_ab_media_dav_to_latest", {"v0": ab_rooms["v0"], "v7": ab_rooms["v7"]},
                 {"unknown compute version": ab_unknown, "not a room": '{"v0":5}'})
    one_document("get_ab_media_data_room_requirements_serialized",
                 {"v3": ab_rooms["v3"], "unknown compute version": ab_unknown}, {"invalid JSON": "{}"})

    # ---- audiences
    def adv(id_):
        return dumps({"kind": "advertiser", "id": id_, "audience_type": "t"})

    def lal(id_, seed):
        return dumps({"kind": "lookalike", "id": id_, "source_ref": seed, "reach": 10})

    def rb(id_, source_, *combined):
        combine = [{"operator": "union", "source_ref": c, "filters": None} for c in combined]
        return dumps({"kind": "rulebased", "id": id_, "source_ref": source_, "combine": combine})

    graph = [adv("A"), adv("B"), lal("L", "A"), rb("X", "B", "L"), rb("R", "X")]
    for f in ("get_parameter_payloads", "does_audience_depend_on_lookalike_audience", "get_audience_dependencies"):
        add(f, "graph of every kind", "R", graph)
        add(f, "tuple of one", "A", (" \n" + adv("A") + "\t ",))
        add(f, "unknown target", "Z", [adv("A")], outcome=OSError)
        add(f, "cycle", "T", [rb("T", "U"), rb("U", "T")], outcome=OSError)
        add(f, "not an audience", "A", [adv("A"), "{}"], outcome=OSError)
        add(f, "str for the list", "A", adv("A"), outcome=TypeError)
        add(f, "int in the list", "A", [adv("A"), 3], outcome=TypeError)
        wrong_kinds(f, "R", graph)

    # ---- the classes' members: what reading a result or passing a member does
    for output, fields in ((full, ("data_room", "commits", "high_level", "commit_context")),
                           (compiled_commit, ("commit", "high_level", "commit_context"))):
        for name in fields:
            add(f"{type(output).__name__}.{name}", "read", output, target=operator.attrgetter(name))
    node = m.DataLabNode.Segments
    add("DataLabNode", "repr", node, target=repr)
    add("DataLabNode", "int", node, target=int)
    for other in (2, node, True, "Segments", 1 << 70):
        add("DataLabNode", f"== {other!r}", node, other, target=operator.eq)
    add("DataLabNode", "no order", node, 1, target=operator.lt, outcome=TypeError)
    add("DataLabNode", "no hash", node, target=hash, outcome=TypeError)
    for cls in (m.DataLabNode, m.PyCommitCompileContext, m.DataScienceDataRoomCompileOutput):
        add(cls.__name__, "construct", target=cls, outcome=TypeError)
    return out


# ---- running -------------------------------------------------------------------------------------

def _watched(m):
    """What every case watches besides its arguments."""
    pairs = [("None", None), ("True", True), ("False", False), ("NotImplemented", NotImplemented)]
    pairs += [(t.__name__, t) for t in (str, bytes, list, bool, OSError, TypeError, OverflowError,
                                        UnicodeEncodeError, ValueError, MemoryError)]
    for name in m.__all__:
        pairs.append((f"module.{name}", getattr(m, name)))
    pairs += [(f"DataLabNode.{n}", getattr(m.DataLabNode, n))
              for n in ("Users", "Segments", "Demographics", "Embeddings", "Statistics")]
    return pairs


def _outcome(m, case):
    try:
        case.callable(m)(*case.args, **case.kwargs)
    except (KeyboardInterrupt, SystemExit):
        raise
    except BaseException as e:  # noqa: BLE001 (the outcome is what is compared; panics included)
        return type(e)
    return "ok"


_state = {}


def _prepare(source):
    import zantrel_dav_compiler._zrc_py as m

    from pathlib import Path
    _state["m"] = m
    _state["cases"] = cases(m, Path(source))
    _state["watched"] = _watched(m)


def run_case(index, n, heavy_n, slow_n):
    """Measures case INDEX of the prepared cases; returns a dict of its results."""
    m, case = _state["m"], _state["cases"][index]
    calls = min(n, heavy_n, slow_n) if case.slow else min(n, heavy_n) if case.heavy else n
    result = {"index": index, "function": case.function, "label": case.label, "calls": calls}
    outcome = _outcome(m, case)
    if outcome != case.outcome:
        result["stale"] = f"expected {getattr(case.outcome, '__name__', case.outcome)}, " \
                          f"got {getattr(outcome, '__name__', outcome)}"
        return result
    start = time.perf_counter()
    growth, over = check(case.callable(m), case.args, case.kwargs, calls, _state["watched"])
    result.update(seconds=time.perf_counter() - start, growth=growth, over=over)
    return result


def _worker_init(source):
    _prepare(source)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("-n", type=int, default=100_000, help="calls per case (default 100,000)")
    parser.add_argument("--heavy-n", type=int, default=None,
                        help="calls per case that compiles a whole room (default: N)")
    parser.add_argument("--slow-n", type=int, default=5000,
                        help="calls per case of tens of milliseconds a call (default 5,000)")
    parser.add_argument("-j", "--jobs", type=int, default=3, help="worker processes (default 3)")
    parser.add_argument("--only", action="append", default=[], metavar="FUNCTION",
                        help="check only FUNCTION or class (repeatable)")
    parser.add_argument("-v", "--verbose", action="store_true", help="one line per case, not per function")
    args = parser.parse_args(argv)
    heavy_n = args.n if args.heavy_n is None else args.heavy_n
    source = os.environ.get("ZRC_SOURCE_DIR", os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

    _prepare(source)
    m = _state["m"]
    functions = [name for name in m.__all__ if callable(getattr(m, name)) and not isinstance(getattr(m, name), type)]
    unknown = [name for name in args.only if not any(c.function == name for c in _state["cases"])]
    if unknown:
        parser.error(f"no case of: {', '.join(unknown)}")
    chosen = [i for i, c in enumerate(_state["cases"]) if not args.only or c.function in args.only]
    uncovered = [name for name in functions if not any(c.function == name for c in _state["cases"])]
    if uncovered:
        print(f"no case for: {', '.join(uncovered)}", file=sys.stderr)
        return 2

    start = time.perf_counter()
    if args.jobs > 1:
        context = multiprocessing.get_context("fork")
        with concurrent.futures.ProcessPoolExecutor(args.jobs, mp_context=context, initializer=_worker_init,
                                                    initargs=(source,)) as pool:
            # The heavy cases first, so that the slowest do not end the run alone.
            order = sorted(chosen, key=lambda i: (not _state["cases"][i].slow, not _state["cases"][i].heavy))
            results = list(pool.map(run_case, order, *([x] * len(order) for x in (args.n, heavy_n, args.slow_n))))
    else:
        results = [run_case(i, args.n, heavy_n, args.slow_n) for i in chosen]
    results.sort(key=lambda r: r["index"])
    return report(results, functions, args.verbose, time.perf_counter() - start)


def _row(title, group):
    """One line of the report: the largest growth of each figure over GROUP's cases."""
    calls = sorted({r["calls"] for r in group})
    calls = str(calls[0]) if len(calls) == 1 else f"{calls[0]}-{calls[-1]}"
    growth = {figure: max(r["growth"][figure] for r in group) for figure in ("blocks", "malloc", "rss")}
    refs = max((abs(d) for r in group for d in r["growth"]["refs"].values()), default=0)
    per_call = max(r["growth"]["seconds"] / r["calls"] for r in group) * 1e6
    secs = sum(r["seconds"] for r in group)
    return (f"{title[:62]:<62} {calls:>13} {growth['blocks']:>+7} {growth['malloc']:>+9} "
            f"{growth['rss'] // 1024:>+8} {refs:>5} {per_call:>8.0f} {secs:>6.0f}")


def report(results, functions, verbose, seconds):
    """Prints one line per function (and first one per case when VERBOSE), then the failures;
    returns the exit status."""
    stale = [r for r in results if "stale" in r]
    failed = [r for r in results if r.get("over")]
    header = (f"{'function (inputs) / input':<62} {'calls':>13} {'blocks':>7} {'malloc B':>9} {'rss KiB':>8} "
              f"{'refs':>5} {'us/call':>8} {'s':>6}")
    names = dict.fromkeys(functions + [r["function"] for r in results])
    groups = {name: [r for r in results if r["function"] == name and "growth" in r] for name in names}
    groups = {name: group for name, group in groups.items() if group}
    if verbose:
        print(header)
        for name, group in groups.items():
            for r in group:
                print(_row(f"{name}: {r['label']}", [r]))
        print()
    print(header)
    for name, group in groups.items():
        print(_row(f"{name} ({len(group)})", group))
    for r in stale:
        print(f"STALE {r['function']}: {r['label']}: {r['stale']}")
    for r in failed:
        print(f"LEAK {r['function']}: {r['label']} ({r['calls']} calls): {', '.join(r['over'])}")
    print(f"{len(results)} cases of {len({r['function'] for r in results})} functions in {seconds:.0f} s: "
          f"{len(failed)} leaking, {len(stale)} stale")
    return 2 if stale else 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
