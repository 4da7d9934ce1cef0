"""What the advertiser may read of a lookalike model before choosing a reach: how many users each
reach selects and how their scores compare."""
import math
import os

from . import utils
from .error import MediaDavError
from .helper import write_json
from .rounding import round_audience_size
from .spark import spark_session
from .timing import task

STATISTICS = "lookalike_audience_statistics.json"
REACHES = (1, 5, 10, 20, 30, 50)


@task
def get_lookalike_audience_statistics(scored_users_dir, output_dir):
    """Writes "lookalike_audience_statistics.json": per reach (percent of the scored users) the
    rounded size of the audience and the lowest score it takes in."""
    from .score_users import SCORED_USERS
    path = os.path.join(scored_users_dir, SCORED_USERS)
    if not os.path.exists(path):
        raise MediaDavError.from_safe("The lookalike model has scored no users")
    with spark_session() as ss:
        scores = utils.read_table(ss, path)["score"].sort_values(ascending=False).to_numpy()
    entries = []
    for reach in REACHES:
        size = math.ceil(len(scores) * reach / 100)
        entries.append({"reach": reach, "audience_size": round_audience_size(size),
                        "min_score": round(float(scores[size - 1]), 4) if size else None})
    write_json(os.path.join(output_dir, STATISTICS), {"reaches": entries})
