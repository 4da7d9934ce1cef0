"""Retargeting audiences: the publisher's users matched into an advertiser audience type, read
from the overlap database."""
from . import db, sql

# Smaller retargeting audiences are not offered for activation.
MIN_RETARGET_AUDIENCE_SIZE = 150


def retarget_users(overlap_db_path, audience_type):
    with db.connect(overlap_db_path) as connection:
        return db.query(connection, sql.RETARGET_USERS, (audience_type,))["user_id"].tolist()


def retarget_audience_sizes(overlap_db_path):
    """(audience type, number of users) of every audience type large enough to be offered."""
    with db.connect(overlap_db_path) as connection:
        sizes = db.query(connection, sql.RETARGET_SIZES)
    sizes = sizes[sizes["size"] >= MIN_RETARGET_AUDIENCE_SIZE]
    return [(t, int(n)) for t, n in zip(sizes["audience_type"], sizes["size"])]
