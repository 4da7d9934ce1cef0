"""Compiling every media room kind and version through the module: media insights, lookalike media,
data labs and Audience Builder rooms, against CPython's json.loads of the same text and one copy of
the compiled bytes as the baselines.

    PYTHONPATH=<build>/py310 python3.10 bench/media_compile.py [--kinds mi,lm,dl,ab]
        [--versions v0,v3] [--participants 1,10,100] [--seconds 1]

Each room is created by the module's own create function from a small payload of its version
(legacy lookalike media rooms, which have no create function, are written directly), either
"plain" (every switch off) or "full" (every switch on), with the given number of participants in
each role where the kind has participants (data labs have one publisher). The columns are those of
media_insights_compile.py: the median times of json.loads of the room document, of the compile
and of copying its bytes once, the median ratios of the compile to the two, and the compiled bytes
per microsecond. A room carries its package archive and scripts whole, so most of its bytes are
embedded content: the compile should not cost much more than copying them.
"""
import argparse
import json

import zantrel_dav_compiler._zrc_py as m
from ds_compile import measure
from media_insights_compile import SPEC, generate as media_insights

ENCLAVES = dict(driverEnclaveSpecification={"id": "driver", "attestationProtoBase64": SPEC, "workerProtocol": 1},
                pythonEnclaveSpecification={"id": "python", "attestationProtoBase64": SPEC, "workerProtocol": 1})
EVALUATION = {"preScopeMerge": ["ROC_CURVE"], "postScopeMerge": ["JACCARD"]}


def participants(count, partners=False):
    def emails(role):
        return [f"{role}{i}@example.com" for i in range(count)]

    members = dict(id="room", name="Generated", mainPublisherEmail="publisher0@example.com",
                   mainAdvertiserEmail="advertiser0@example.com", publisherEmails=emails("publisher"),
                   advertiserEmails=emails("advertiser"), observerEmails=emails("observer"),
                   agencyEmails=emails("agency"), authenticationRootCertificatePem="PEM",
                   matchingIdFormat="STRING", **ENCLAVES)
    if partners:
        members["dataPartnerEmails"] = emails("partner")
    return members


def lookalike_media(version, kind, count):
    full = kind == "full"
    switches = dict(enableAuditLogRetrieval=full, enableDevComputations=full)
    if version.startswith("legacy"):  # written as stored: these rooms have no create function
        switches.update(enableDownloadByPublisher=full, enableDownloadByAdvertiser=full,
                        enableDownloadByAgency=full, enableOverlapInsights=full)
        return json.dumps({version.split()[1]: dict(participants(count), **switches)})
    if version != "v0":
        switches["enableDebugMode"] = full
        if full:
            switches["modelEvaluation"] = EVALUATION
    payload = {"v3": {version: dict(participants(count), **switches)}}
    return m.create_lookalike_media_data_room_serialized(json.dumps(payload))


def data_lab(version, kind, count):
    full = kind == "full"
    record = dict(id="lab", name="Generated", publisherEmail="publisher0@example.com", numEmbeddings=12,
                  matchingIdFormat="STRING", authenticationRootCertificatePem="PEM", **ENCLAVES,
                  hasDemographics=full, hasEmbeddings=full)
    if int(version[1:]) >= 2:
        record["hasSegments"] = full
    return m.create_data_lab_serialized(json.dumps({version: record}))


def audience_builder(version, kind, count):
    full = kind == "full"
    payload = dict(participants(count, partners=full), enableDebugMode=full, enableInsights=full,
                   enableLookalikeAudiences=full, enableRemarketing=full, enableDataPartner=full,
                   enableHideAbsoluteValuesFromInsights=full, enableRuleBasedAudiences=full,
                   enableAdvertiserAudienceDownload=full, enableRateLimitingOnPublishDataset=full)
    if full:
        payload["modelEvaluation"] = EVALUATION
    if int(version[1:]) >= 6:
        payload["enableDropInvalidRows"] = full
    return m.create_ab_media_dav_serialized(json.dumps({version: payload}))


# Per kind: its versions, whether it has participants, how a room is made, how it is compiled.
KINDS = {
    "mi": ([f"v{n}" for n in range(6)], True, media_insights, m.compile_media_insights_dav_serialized),
    "lm": (["legacy v0", "legacy v1", "legacy v2", "v0", "v1", "v2", "v3"], True, lookalike_media,
           m.compile_lookalike_media_data_room_serialized),
    "dl": ([f"v{n}" for n in range(16)], False, data_lab, m.compile_data_lab_serialized),
    "ab": ([f"v{n}" for n in range(8)], True, audience_builder, m.compile_ab_media_dav_serialized),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--kinds", default="mi,lm,dl,ab", help="room kinds: mi, lm, dl, ab")
    parser.add_argument("--versions", help="only these versions (e.g. v0,v3 or 'legacy v1')")
    parser.add_argument("--switches", default="plain,full")
    parser.add_argument("--participants", default="1,10,100", help="participants per role")
    parser.add_argument("--seconds", type=float, default=1.0, help="time spent per measurement")
    args = parser.parse_args()
    only = set(args.versions.split(",")) if args.versions else None
    print(f"{'kind':>4} {'room':>9} {'room':>5} {'users':>6} {'text':>8} {'bytes':>9} {'json.loads':>11} "
          f"{'compile':>10} {'copy':>10} {'compile/json':>13} {'compile/copy':>13} {'bytes/us':>9}")
    for name in args.kinds.split(","):
        versions, has_participants, make, compile_room = KINDS[name]
        sizes = [int(s) for s in args.participants.split(",")] if has_participants else [1]
        for version in versions:
            if only and version not in only:
                continue
            for switches in args.switches.split(","):
                for size in sizes:
                    head = f"{name:>4} {version:>9} {switches:>5} {size:>6}"
                    try:
                        text = make(version, switches, size)
                        out = compile_room(text)
                    except OSError as e:
                        print(f"{head}  {e}")
                        continue
                    (baseline, compile_time), (json_ratio,) = measure(
                        [lambda: json.loads(text), lambda: compile_room(text)], args.seconds)
                    (copy_time, _), (copy_ratio,) = measure(
                        [lambda: bytearray(out), lambda: compile_room(text)], args.seconds)
                    print(f"{head} {len(text):>8} {len(out):>9} {baseline * 1e3:>9.3f}ms "
                          f"{compile_time * 1e3:>8.3f}ms {copy_time * 1e3:>8.3f}ms {json_ratio:>13.2f} "
                          f"{copy_ratio:>13.2f} {len(out) / (compile_time * 1e6):>9.1f}", flush=True)


if __name__ == "__main__":
    main()
