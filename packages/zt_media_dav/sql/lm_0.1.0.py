"""SQL statements of the lookalike analyses. They name only the package's own tables and schemas;
values travel as parameters."""

RELEVANT_USERS = "CREATE TABLE relevant_users (user_id TEXT PRIMARY KEY)"
RELEVANT_USERS_FROM = {
    "segments": "INSERT OR IGNORE INTO relevant_users SELECT user_id FROM segments.segments"
                " WHERE segment IS NOT NULL",
    "embeddings": "INSERT OR IGNORE INTO relevant_users SELECT user_id FROM embeddings.embeddings",
}

# The advertiser's matching ids, for keeping only the publisher rows that can match.
MATCHING_IDS = "SELECT DISTINCT matching_id FROM audiences"

# Relevant publisher users whose matching id is in an advertiser audience, once per audience type.
OVERLAP = """
CREATE TABLE overlap AS
SELECT DISTINCT m.user_id AS user_id, a.audience_type AS audience_type
FROM audiences.audiences AS a
JOIN matching.matching AS m ON m.matching_id = a.matching_id
JOIN relevant_users.relevant_users AS r ON r.user_id = m.user_id
"""
OVERLAP_SIZES = """
SELECT a.audience_type AS audience_type,
       COUNT(DISTINCT a.matching_id) AS advertiser_size,
       (SELECT COUNT(DISTINCT o.user_id) FROM overlap AS o WHERE o.audience_type = a.audience_type) AS overlap_size
FROM audiences.audiences AS a
GROUP BY a.audience_type
ORDER BY a.audience_type
"""

# The groups that the insights describe, in the working database: (user_id, audience_type, reach).
ADVERTISER_AUDIENCES = """
CREATE TABLE advertiser_audiences AS SELECT DISTINCT matching_id, audience_type FROM source.audiences
"""
ADVERTISER_USERS = "CREATE TABLE advertiser_users (user_id TEXT, audience_type TEXT, reach INTEGER)"
GROUPS_FROM_MATCHING = """
CREATE TABLE group_users AS
SELECT DISTINCT m.user_id AS user_id, a.audience_type AS audience_type, NULL AS reach
FROM advertiser_audiences AS a
JOIN matching.matching AS m ON m.matching_id = a.matching_id
JOIN relevant_users.relevant_users AS r ON r.user_id = m.user_id
"""
GROUPS_FROM_USERS = """
CREATE TABLE group_users AS
SELECT DISTINCT u.user_id AS user_id, u.audience_type AS audience_type, u.reach AS reach
FROM advertiser_users AS u JOIN relevant_users.relevant_users AS r ON r.user_id = u.user_id
"""
# The relevant users' attributes, in long form: (user_id, attribute, value).
SEGMENT_ATTRIBUTES = """
CREATE TABLE attributes AS
SELECT DISTINCT s.user_id AS user_id, 'segment' AS attribute, s.segment AS value
FROM segments.segments AS s JOIN relevant_users.relevant_users AS r ON r.user_id = s.user_id
"""
DEMOGRAPHIC_ATTRIBUTES = """
INSERT INTO attributes
SELECT d.user_id, 'age_group', d.age
FROM demographics.demographics AS d JOIN relevant_users.relevant_users AS r ON r.user_id = d.user_id
UNION ALL
SELECT d.user_id, 'gender', d.gender
FROM demographics.demographics AS d JOIN relevant_users.relevant_users AS r ON r.user_id = d.user_id
"""
# Counts, each passed through {published}: the function of a count that may leave the enclave.
GROUP_SIZES = """
SELECT audience_type, reach, {published}(COUNT(DISTINCT user_id)) AS size
FROM group_users GROUP BY audience_type, reach ORDER BY audience_type, reach
"""
GROUP_COUNTS = """
SELECT g.audience_type AS audience_type, g.reach AS reach, t.attribute AS attribute, t.value AS value,
       {published}(COUNT(DISTINCT g.user_id)) AS count
FROM group_users AS g JOIN attributes AS t ON t.user_id = g.user_id
GROUP BY g.audience_type, g.reach, t.attribute, t.value
"""
BASE_COUNTS = """
SELECT attribute, value, {published}(COUNT(DISTINCT user_id)) AS base_count FROM attributes GROUP BY attribute, value
"""
BASE_TOTALS = """
SELECT attribute, {published}(COUNT(DISTINCT user_id)) AS base_total FROM attributes GROUP BY attribute
"""
RELEVANT_USER_COUNT = "SELECT COUNT(*) FROM relevant_users.relevant_users"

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
SEED_USERS = "SELECT user_id, audience_type FROM overlap.overlap ORDER BY audience_type, user_id"
KNOWN_USERS = "SELECT DISTINCT user_id FROM matching.matching ORDER BY user_id"
