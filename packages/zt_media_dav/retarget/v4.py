"""Retargeting audiences: the publisher's users matched into an advertiser audience type, read
from the overlap dataset."""
from . import utils

# Smaller retargeting audiences are not offered for activation.
MIN_RETARGET_AUDIENCE_SIZE = 150

SIZES = "SELECT audience_type, COUNT(*) AS size FROM overlap GROUP BY audience_type ORDER BY audience_type"


def retarget_users(ss, overlap_path, audience_type):
    overlap = utils.read_table(ss, overlap_path)
    return sorted(overlap.loc[overlap["audience_type"] == audience_type, "user_id"])


def retarget_audience_sizes(ss, overlap_path):
    """(audience type, number of users) of every audience type large enough to be offered."""
    utils.register(ss, overlap=overlap_path)
    sizes = utils.query(ss, SIZES)
    sizes = sizes[sizes["size"] >= MIN_RETARGET_AUDIENCE_SIZE]
    return [(t, int(n)) for t, n in zip(sizes["audience_type"], sizes["size"])]
