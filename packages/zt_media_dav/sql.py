"""SQL statements of the analyses. They name only the package's own tables and schemas; values
travel as parameters."""

# The audiences database's matching ids, for keeping only the publisher rows that can match.
MATCHING_IDS = "SELECT DISTINCT matching_id FROM audiences"

RELEVANT_USERS = "CREATE TABLE relevant_users (user_id TEXT PRIMARY KEY)"
RELEVANT_USERS_FROM = {
    "segments": "INSERT OR IGNORE INTO relevant_users SELECT user_id FROM segments.segments"
                " WHERE segment IS NOT NULL",
    "embeddings": "INSERT OR IGNORE INTO relevant_users SELECT user_id FROM embeddings.embeddings",
}

# Publisher users whose matching id is in an advertiser audience, once per audience type.
OVERLAP = """
CREATE TABLE overlap AS
SELECT DISTINCT m.user_id AS user_id, a.audience_type AS audience_type
FROM audiences.audiences AS a JOIN matching.matching AS m ON m.matching_id = a.matching_id
"""

OVERLAP_STATISTICS = """
SELECT a.audience_type AS audience_type,
       COUNT(DISTINCT a.matching_id) AS advertiser_size,
       COUNT(DISTINCT m.matching_id) AS matched_size,
       (SELECT COUNT(*) FROM overlap AS o WHERE o.audience_type = a.audience_type) AS overlap_size
FROM audiences.audiences AS a LEFT JOIN matching.matching AS m ON m.matching_id = a.matching_id
GROUP BY a.audience_type
ORDER BY a.audience_type
"""

RETARGET_USERS = "SELECT user_id FROM overlap WHERE audience_type = ? ORDER BY user_id"
RETARGET_SIZES = "SELECT audience_type, COUNT(*) AS size FROM overlap GROUP BY audience_type ORDER BY audience_type"

# Insights, in the working database: the groups described (each audience type's overlap users,
# and every matched user under the audience type NULL) and the relevant users' attributes.
INSIGHTS_TABLES = [
    """CREATE TABLE group_users AS
       SELECT user_id, audience_type FROM overlap.overlap
       UNION ALL SELECT DISTINCT user_id, NULL FROM matching.matching""",
    """CREATE TABLE segment_users AS
       SELECT DISTINCT s.user_id AS user_id, s.segment AS segment
       FROM segments.segments AS s JOIN relevant_users.relevant_users AS r ON r.user_id = s.user_id""",
]
# Demographics in long form, one row per user and attribute ("age_group", "gender"), NULL for an
# unknown value: each attribute is described on its own, as the cells of both together are small.
# The age group is the age as published: the data lab's bucket, such as "25-34".
DEMOGRAPHIC_USERS = """
CREATE TABLE demographic_users AS
SELECT d.user_id AS user_id, 'age_group' AS attribute, d.age AS value
FROM demographics.demographics AS d JOIN relevant_users.relevant_users AS r ON r.user_id = d.user_id
UNION ALL
SELECT d.user_id, 'gender', d.gender
FROM demographics.demographics AS d JOIN relevant_users.relevant_users AS r ON r.user_id = d.user_id
"""
AUDIENCE_TYPES = "SELECT DISTINCT audience_type FROM audiences.audiences ORDER BY audience_type"
GROUP_SIZES = "SELECT audience_type, COUNT(DISTINCT user_id) AS size FROM group_users GROUP BY audience_type"
# Per attribute table ("segment_users" or "demographic_users") and its key columns: the users of
# each group and key, the users of each group that have the attribute, and the same over all
# relevant users (the base).
ATTRIBUTE_COUNTS = """
SELECT g.audience_type AS audience_type, {keys}, COUNT(DISTINCT g.user_id) AS count
FROM group_users AS g JOIN {table} AS t ON t.user_id = g.user_id
GROUP BY g.audience_type, {keys}
"""
ATTRIBUTE_TOTALS = """
SELECT g.audience_type AS audience_type, COUNT(DISTINCT g.user_id) AS total
FROM group_users AS g WHERE g.user_id IN (SELECT user_id FROM {table})
GROUP BY g.audience_type
"""
BASE_COUNTS = "SELECT {keys}, COUNT(DISTINCT user_id) AS base_count FROM {table} GROUP BY {keys}"
BASE_TOTAL = "SELECT COUNT(DISTINCT user_id) AS base_total FROM {table}"

# Training data of the lookalike models, over the relevant users.
TRAINING_USERS = "SELECT user_id FROM relevant_users.relevant_users ORDER BY user_id"
TRAINING_SEGMENTS = """
SELECT s.user_id AS user_id, s.segment AS segment
FROM segments.segments AS s JOIN relevant_users.relevant_users AS r ON r.user_id = s.user_id
WHERE s.segment IS NOT NULL
"""
TRAINING_DEMOGRAPHICS = """
SELECT d.user_id AS user_id, d.age AS age, d.gender AS gender
FROM demographics.demographics AS d JOIN relevant_users.relevant_users AS r ON r.user_id = d.user_id
"""
TRAINING_EMBEDDINGS = """
SELECT e.* FROM embeddings.embeddings AS e JOIN relevant_users.relevant_users AS r ON r.user_id = e.user_id
"""
SEED_USERS = """
SELECT DISTINCT o.user_id AS user_id, o.audience_type AS audience_type
FROM overlap.overlap AS o JOIN relevant_users.relevant_users AS r ON r.user_id = o.user_id
ORDER BY o.audience_type, o.user_id
"""
KNOWN_USERS = "SELECT DISTINCT user_id FROM matching.matching ORDER BY user_id"
