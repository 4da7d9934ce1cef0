"""Exclusion targeting audiences: the publisher's users outside an advertiser audience type, that
is every user of the publisher but those matched into that type (the advertiser's own customers,
say, left out of a campaign)."""
from . import db
from .retarget import MIN_RETARGET_AUDIENCE_SIZE

# Smaller exclusion targeting audiences are not offered for activation.
MIN_EXCLUSION_AUDIENCE_SIZE = MIN_RETARGET_AUDIENCE_SIZE

USERS = """
SELECT p.user_id AS user_id FROM matching.publisher_users AS p
WHERE p.user_id NOT IN (SELECT o.user_id FROM overlap AS o WHERE o.audience_type = ?)
ORDER BY p.user_id
"""
SIZES = """
SELECT audience_type, (SELECT COUNT(*) FROM matching.publisher_users) - COUNT(DISTINCT user_id) AS size
FROM overlap GROUP BY audience_type ORDER BY audience_type
"""


def exclusion_users(overlap_db_path, matching_db_path, audience_type):
    with db.connect(overlap_db_path, attach={"matching": matching_db_path}) as connection:
        return db.query(connection, USERS, (audience_type,))["user_id"].tolist()


def exclusion_audience_sizes(overlap_db_path, matching_db_path):
    """(audience type, number of users) of every audience type whose exclusion audience is large
    enough to be offered."""
    with db.connect(overlap_db_path, attach={"matching": matching_db_path}) as connection:
        sizes = db.query(connection, SIZES)
    sizes = sizes[sizes["size"] >= MIN_EXCLUSION_AUDIENCE_SIZE]
    return [(t, int(n)) for t, n in zip(sizes["audience_type"], sizes["size"])]
