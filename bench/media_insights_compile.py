"""Compiling media insights rooms through the module, against CPython's json.loads of the same
text as the baseline.

    PYTHONPATH=<build>/py310 python3.10 bench/media_insights_compile.py [--versions v0,v1,v2,v3,v4,v5]
        [--participants 1,100,1000] [--seconds 1]

Each room is created by the module from a payload of its version, either "plain" (no analysis but
the overlap of audiences) or "full" (every analysis switched on: lookalike models, insights,
retargeting, model evaluation, debug mode, from v2 data partners and the advertiser's download,
from v3 excluded audiences), with the given number of participants in each role. For each version, kind and size
the script prints the median time of json.loads of the room document, of
compile_media_insights_dav_serialized and of copying the compiled bytes once (bytearray), the
median ratios of the compile to the two (each pair taking turns, so that a machine whose speed
drifts affects them alike), and the compiled bytes per microsecond of compiling. A room carries its
package archive and scripts whole, so most of its bytes are embedded content: the compile must
not cost much more than copying them. A version whose package this build does not hold is
reported as such.
"""
import argparse
import json

import zantrel_dav_compiler._zrc_py as m
from ds_compile import measure

SPEC = "JhIkCiC03vghfK2uJtTaYz/SpOWOMmy7XVcK/cOYlITaB681eRgB"  # a length-delimited DCAP specification


def generate(version, kind, participants):
    def emails(role):
        return [f"{role}{i}@example.com" for i in range(participants)]

    payload = dict(
        id="room", name="Generated", mainPublisherEmail="publisher0@example.com",
        mainAdvertiserEmail="advertiser0@example.com", publisherEmails=emails("publisher"),
        advertiserEmails=emails("advertiser"), observerEmails=emails("observer"), agencyEmails=emails("agency"),
        enableDebugMode=False, enableInsights=False, enableLookalike=False, enableRetargeting=False,
        authenticationRootCertificatePem="PEM", matchingIdFormat="STRING",
        driverEnclaveSpecification={"id": "driver", "attestationProtoBase64": SPEC, "workerProtocol": 1},
        pythonEnclaveSpecification={"id": "python", "attestationProtoBase64": SPEC, "workerProtocol": 1})
    full = kind == "full"
    if full:
        payload.update(enableDebugMode=True, enableInsights=True, enableLookalike=True, enableRetargeting=True,
                       modelEvaluation={"preScopeMerge": ["ROC_CURVE"], "postScopeMerge": ["JACCARD"]})
    if version != "v0":
        payload["hideAbsoluteValuesFromInsights"] = full
    if version >= "v2":
        payload.update(enableDataPartner=full, dataPartnerEmails=emails("partner"),
                       enableAdvertiserAudienceDownload=full)
    if version >= "v3":
        payload["enableExclusionTargeting"] = full
    return m.create_media_insights_dav_serialized(json.dumps({version: payload}))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--versions", default="v0,v1,v2,v3,v4,v5")
    parser.add_argument("--kinds", default="plain,full")
    parser.add_argument("--participants", default="1,10,100", help="participants per role")
    parser.add_argument("--seconds", type=float, default=1.0, help="time spent per measurement")
    args = parser.parse_args()
    print(f"{'room':>4} {'kind':>5} {'users':>6} {'text':>8} {'bytes':>9} {'json.loads':>11} {'compile':>10} {'copy':>10} "
          f"{'compile/json':>13} {'compile/copy':>13} {'bytes/us':>9}")
    for version, kind, size in ((v, k, int(s)) for v in args.versions.split(",") for k in args.kinds.split(",")
                                for s in args.participants.split(",")):
        text = generate(version, kind, size)
        try:
            out = m.compile_media_insights_dav_serialized(text)
        except OSError as e:
            print(f"{version:>4} {kind:>5} {size:>6}  {e}")
            continue
        (baseline, compile_time), (json_ratio,) = measure(
            [lambda: json.loads(text), lambda: m.compile_media_insights_dav_serialized(text)], args.seconds * 2)
        (copy_time, _), (copy_ratio,) = measure(
            [lambda: bytearray(out), lambda: m.compile_media_insights_dav_serialized(text)], args.seconds * 2)
        print(f"{version:>4} {kind:>5} {size:>6} {len(text):>8} {len(out):>9} {baseline * 1e3:>9.3f}ms "
              f"{compile_time * 1e3:>8.3f}ms {copy_time * 1e3:>8.3f}ms {json_ratio:>13.2f} {copy_ratio:>13.2f} "
              f"{len(out) / (compile_time * 1e6):>9.1f}")


if __name__ == "__main__":
    main()
