"""The module leaves its host's allocator as it found it: a process that imports it, or compiles
rooms with it, keeps as much of the memory it frees as a process that never loaded it.

Each case runs in a child process that allocates and frees many blocks of 256 KiB to 8 MiB through
malloc, touching every page, and reports how much its resident memory grew after each round.
glibc keeps or returns such blocks according to thresholds that adapt to what the process frees,
so a library that set them, or freed large blocks of its own into the heap, would change the
figures. Nothing here is timed."""
import json
import os
import subprocess
import sys
import textwrap

import pytest

import zantrel_dav_compiler._zrc_py as m

MODULE = "zantrel_dav_compiler._zrc_py"
ROUNDS = 2
# Under the largest trim threshold glibc sets itself (64 MiB), so that a raised one keeps it all.
ROUND_BYTES = 48 << 20
# Python's own allocations between two readings move the resident size by far less.
TOLERANCE = 8 << 20

PARTICIPANTS = {role: [f"{role}{i}@example.com" for i in range(100)]
                for role in ("publisher", "advertiser", "observer", "agency", "partner")}
SPEC = "JhIkCiC03vghfK2uJtTaYz/SpOWOMmy7XVcK/cOYlITaB681eRgB"
# An Audience Builder room with every feature and a hundred participants per role: megabytes of
# compiled room, the largest buffers a compile makes.
AUDIENCE_BUILDER = {"v7": dict(
    id="room", name="Large", mainPublisherEmail="publisher0@example.com",
    mainAdvertiserEmail="advertiser0@example.com", publisherEmails=PARTICIPANTS["publisher"],
    advertiserEmails=PARTICIPANTS["advertiser"], observerEmails=PARTICIPANTS["observer"],
    agencyEmails=PARTICIPANTS["agency"], dataPartnerEmails=PARTICIPANTS["partner"],
    authenticationRootCertificatePem="PEM", matchingIdFormat="STRING",
    driverEnclaveSpecification={"id": "driver", "attestationProtoBase64": SPEC, "workerProtocol": 1},
    pythonEnclaveSpecification={"id": "python", "attestationProtoBase64": SPEC, "workerProtocol": 1},
    modelEvaluation={"preScopeMerge": ["ROC_CURVE"], "postScopeMerge": ["JACCARD"]},
    **{switch: True for switch in (
        "enableDebugMode", "enableInsights", "enableLookalikeAudiences", "enableRemarketing",
        "enableDataPartner", "enableHideAbsoluteValuesFromInsights", "enableRuleBasedAudiences",
        "enableAdvertiserAudienceDownload", "enableRateLimitingOnPublishDataset", "enableDropInvalidRows")})}

# MODE is "plain" (the module never loaded), "import" or "compile". What the host itself allocates
# for a compile (the room's text and its compiled bytes, of the sizes given) the other modes
# allocate alike: glibc's thresholds follow the host's own frees too. The blocks' addresses go to
# an array made beforehand, so that no object of the interpreter lands among them.
CHILD = textwrap.dedent("""
    import ctypes, json, random, sys

    mode, rounds, round_bytes, room = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    text_size, compiled_size = int(sys.argv[5]), int(sys.argv[6])
    libc = ctypes.CDLL(None)
    libc.malloc.restype = ctypes.c_void_p
    libc.malloc.argtypes = [ctypes.c_size_t]
    libc.free.argtypes = [ctypes.c_void_p]

    def resident():
        with open("/proc/self/statm") as f:
            return int(f.read().split()[1]) * 4096

    sizes = []
    rng = random.Random(7)
    while sum(sizes) < round_bytes:
        sizes.append(rng.randrange(256 << 10, 8 << 20))

    if mode != "plain":
        import {module} as m
    for _ in range(3):
        if mode == "compile":
            text = m.create_ab_media_dav_serialized(room)
            compiled = m.compile_ab_media_dav_serialized(text)
        else:
            text = "x" * text_size
            compiled = bytes(compiled_size)
        del text, compiled

    start = resident()
    growth = []
    blocks = (ctypes.c_void_p * len(sizes))()
    for _ in range(rounds):
        for i, n in enumerate(sizes):
            blocks[i] = libc.malloc(n)
            ctypes.memset(blocks[i], 1, n)
        for block in blocks:
            libc.free(block)
        growth.append(resident() - start)
    print(json.dumps(growth))
""").replace("{module}", MODULE)


def allocator_env(**settings):
    env = {k: v for k, v in os.environ.items() if k != "GLIBC_TUNABLES" and not k.startswith("MALLOC_")}
    env.update(settings)
    return env


def sizes():
    text = m.create_ab_media_dav_serialized(json.dumps(AUDIENCE_BUILDER))
    return len(text), len(m.compile_ab_media_dav_serialized(text))


def growth(mode, env=None):
    text_size, compiled_size = sizes()
    done = subprocess.run([sys.executable, "-c", CHILD, mode, str(ROUNDS), str(ROUND_BYTES),
                           json.dumps(AUDIENCE_BUILDER), str(text_size), str(compiled_size)],
                          env=env or allocator_env(), capture_output=True, text=True, timeout=600)
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout)


def test_the_large_room_is_large():
    # The compile case means something only if its buffers are far over glibc's smallest
    # threshold for mapping a block (128 KiB).
    assert sizes()[1] > 2 << 20


def test_resident_memory_after_freeing_is_the_same_with_and_without_the_module():
    plain = growth("plain")
    for mode in ("import", "compile"):
        other = growth(mode)
        assert all(abs(a - b) <= TOLERANCE for a, b in zip(plain, other)), (mode, plain, other)


def test_the_measure_sees_a_changed_allocator():
    # Thresholds raised as a library once did at import: the freed blocks stay resident.
    raised = growth("plain", allocator_env(MALLOC_MMAP_THRESHOLD_=str(32 << 20),
                                           MALLOC_TRIM_THRESHOLD_=str(64 << 20)))
    assert raised[0] >= ROUND_BYTES * 3 // 4, raised
    assert growth("plain")[0] <= TOLERANCE
