"""The three audience functions of Audience Builder rooms through the module, against CPython's
json.loads of the same texts as the baseline.

    PYTHONPATH=<build>/py310 python3.10 bench/ab_audiences.py [--sizes 10,100,1000,10000] [--seconds 1]

Each list holds the given number of audiences, one JSON text each: advertiser audiences, lookalike
audiences and rule-based audiences with filters and two combinators, all with mutable data. Every
audience but the advertiser ones is built on the one before it and combines two earlier ones, so
the last audience, the target, reaches the whole list along many paths. For each size the script
prints the median time of json.loads over the texts, of get_audience_dependencies,
does_audience_depend_on_lookalike_audience and get_parameter_payloads, the median ratios of the
three to the baseline (all four take turns, see ds_compile.measure) and the time per audience of
the payloads.
"""
import argparse
import json
import random

import zantrel_dav_compiler._zrc_py as m
from ds_compile import measure


def generate(size):
    pick = random.Random(size)
    texts = []
    for i in range(size):
        audience = {"id": f"audience-{i:05d}",
                    "mutable": {"name": f"Audience {i}", "status": "published", "created_at": "2024-05-01T12:00:00Z"}}
        earlier = lambda: f"audience-{pick.randrange(i):05d}"  # noqa: E731
        if i < 3 or i % 4 == 0:
            audience.update(kind="advertiser", audience_type=f"type {i}", audience_size=1000 + i)
        elif i % 4 == 1:
            audience.update(kind="lookalike", source_ref=f"audience-{i - 1:05d}", reach=pick.randrange(1, 30),
                            exclude_seed_audience=bool(i % 2))
        else:
            filters = {"boolean_op": "and", "filters": [
                {"operator": "contains_any_of", "attribute": "interest", "values": ["sports", "travel"]},
                {"operator": "not_empty", "attribute": "age", "values": None}]}
            audience.update(kind="rulebased", source_ref=f"audience-{i - 1:05d}", filters=filters, combine=[
                {"operator": "union", "source_ref": earlier(), "filters": None},
                {"operator": "diff", "source_ref": earlier(), "filters": filters}])
        texts.append(json.dumps(audience))
    return texts


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sizes", default="10,100,1000,10000")
    parser.add_argument("--seconds", type=float, default=1.0, help="time spent per measurement")
    args = parser.parse_args()
    print(f"{'audiences':>9} {'text':>9} {'json.loads':>11} {'dependencies':>13} {'lookalike':>10} "
          f"{'payloads':>10} {'dep/json':>9} {'lal/json':>9} {'pay/json':>9} {'pay/audience':>13}")
    for size in (int(s) for s in args.sizes.split(",")):
        texts = generate(size)
        target = json.loads(texts[-1])["id"]
        (baseline, dependencies, lookalike, payloads), ratios = measure(
            [lambda: [json.loads(t) for t in texts],
             lambda: m.get_audience_dependencies(target, texts),
             lambda: m.does_audience_depend_on_lookalike_audience(target, texts),
             lambda: m.get_parameter_payloads(target, texts)], args.seconds * 4)
        print(f"{size:>9} {sum(map(len, texts)):>9} {baseline * 1e3:>9.3f}ms {dependencies * 1e3:>11.3f}ms "
              f"{lookalike * 1e3:>8.3f}ms {payloads * 1e3:>8.3f}ms {ratios[0]:>9.2f} {ratios[1]:>9.2f} "
              f"{ratios[2]:>9.2f} {payloads / size * 1e6:>11.2f}us")


if __name__ == "__main__":
    main()
