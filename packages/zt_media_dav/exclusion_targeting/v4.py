"""Exclusion targeting audiences: the publisher's users outside an advertiser audience type, that
is every user of the publisher but those matched into that type (the advertiser's own customers,
say, left out of a campaign)."""
from . import utils
from .retarget import MIN_RETARGET_AUDIENCE_SIZE

# Smaller exclusion targeting audiences are not offered for activation.
MIN_EXCLUSION_AUDIENCE_SIZE = MIN_RETARGET_AUDIENCE_SIZE

USERS = "SELECT DISTINCT user_id FROM matching ORDER BY user_id"
SIZES = """
SELECT audience_type, (SELECT COUNT(DISTINCT user_id) FROM matching) - COUNT(DISTINCT user_id) AS size
FROM overlap GROUP BY audience_type ORDER BY audience_type
"""


def exclusion_users(ss, overlap_path, matching_path, audience_type):
    utils.register(ss, matching=matching_path)
    overlap = utils.read_table(ss, overlap_path)
    excluded = set(overlap.loc[overlap["audience_type"] == audience_type, "user_id"])
    return [user for user in utils.query(ss, USERS)["user_id"] if user not in excluded]


def exclusion_audience_sizes(ss, overlap_path, matching_path):
    """(audience type, number of users) of every audience type whose exclusion audience is large
    enough to be offered."""
    utils.register(ss, overlap=overlap_path, matching=matching_path)
    sizes = utils.query(ss, SIZES)
    sizes = sizes[sizes["size"] >= MIN_EXCLUSION_AUDIENCE_SIZE]
    return [(t, int(n)) for t, n in zip(sizes["audience_type"], sizes["size"])]
