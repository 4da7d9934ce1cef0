"""What the advertiser and publisher may learn of a lookalike model: the sizes of its audiences
by reach, and the evaluations the room asked for."""
import math
import os

from .helper import read_json, write_json
from .rounding import round_audience_size
from .timing import task

STATISTICS = "lookalike_audience_statistics.json"
REACHES = (1, 2, 5, 10, 15, 20, 25, 30)


@task
def get_lookalike_audience_statistics(scored_users_dir, output_dir):
    """Writes "lookalike_audience_statistics.json" from the scoring's statistics: the rounded
    seed size, the rounded audience size at each reach, and the evaluations."""
    model = read_json(os.path.join(scored_users_dir, "model_statistics.json"))
    scored = model["scored_users"]
    write_json(os.path.join(output_dir, STATISTICS), {
        "seed_size": round_audience_size(model["seed_users"]),
        "audience_sizes": [{"reach": r, "size": round_audience_size(math.floor(scored * r / 100))} for r in REACHES],
        "evaluations": model["evaluations"],
    })
