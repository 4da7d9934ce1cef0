"""Lookalike models: the training data, the models of each advertiser audience type (see
`model_quality`), and the scores of the publisher's users that make up the lookalike audiences.

A model learns to tell the seed users of an audience type (the publisher's relevant users matched
into it) from the relevant users the advertiser does not know at all. It then scores every
relevant user outside the seed: a lookalike audience of reach r holds the best-scored r percent
of them. Models are trained only for the audience types whose overlap the overlap statistics
show: a model of a smaller overlap would describe too few users.
"""
import logging
import os

from . import model_quality, overlap, utils
from .error import MediaDavError
from .helper import read_json, write_json
from .timing import task

log = logging.getLogger(__name__)

# Training data
FEATURES = "training_data.parquet"  # user_id, then one numeric column per feature
SEEDS = "seed_users.parquet"        # user_id, audience_type
KNOWN = "known_users.parquet"       # user_id of every user matched into any audience
TRAINING = "training.json"          # {"embedding_columns": [...]}
# Scores
SCORES = "scores.parquet"           # audience_type, user_id, score; the seed users are not scored

# The relevant users the publisher can reach: those with a matching id.
TRAINING_USERS = """
SELECT r.user_id AS user_id FROM relevant_users AS r
WHERE r.user_id IN (SELECT user_id FROM matching) ORDER BY r.user_id
"""
TRAINING_TABLES = {
    "segments": """SELECT s.user_id AS user_id, s.segment AS segment
                   FROM segments AS s JOIN training_users AS r ON r.user_id = s.user_id
                   WHERE s.segment IS NOT NULL""",
    "demographics": """SELECT d.user_id AS user_id, d.age AS age, d.gender AS gender
                       FROM demographics AS d JOIN training_users AS r ON r.user_id = d.user_id""",
    "embeddings": "SELECT e.* FROM embeddings AS e JOIN training_users AS r ON r.user_id = e.user_id",
}
SEED_USERS = """
SELECT DISTINCT o.user_id AS user_id, o.audience_type AS audience_type
FROM overlap AS o JOIN training_users AS r ON r.user_id = o.user_id
ORDER BY o.audience_type, o.user_id
"""
KNOWN_USERS = "SELECT DISTINCT user_id FROM overlap ORDER BY user_id"


@task
def prepare_training_data(temp_dir, output_dir, ss, relevant_users_path, segments_file, matching_file, embeddings_file,
                          demographics_file, overlap_file, overlap_statistics_file):
    """Writes the features of every relevant user the publisher can reach, the seed users of each
    audience type whose overlap is shown and the users the advertiser knows into OUTPUT_DIR.
    Segments become one 0/1 column each, demographics one 0/1 column per
    age group and per gender, embeddings their dimensions."""
    optional = {"segments": segments_file, "demographics": demographics_file, "embeddings": embeddings_file}
    optional = {name: path for name, path in optional.items() if path is not None and os.path.exists(path)}
    utils.register(ss, relevant_users=relevant_users_path, matching=matching_file, overlap=overlap_file, **optional)
    training_users = ss.sql(TRAINING_USERS)
    training_users.createOrReplaceTempView("training_users")
    users = training_users.toPandas()["user_id"]
    if users.empty:
        raise MediaDavError.from_safe("Lookalike models need publisher users with segments or embeddings")
    tables = {name: utils.query(ss, TRAINING_TABLES[name]) for name in optional}
    seeds = utils.query(ss, SEED_USERS)
    seeds = seed_audiences(seeds, overlap.shown_audience_types(overlap_statistics_file))
    table, embedding_columns = model_quality.features_table(users, tables)
    utils.write_table(ss, table.reset_index(), output_dir, FEATURES, temp_dir)
    utils.write_table(ss, seeds, output_dir, SEEDS, temp_dir)
    utils.write_table(ss, utils.query(ss, KNOWN_USERS), output_dir, KNOWN, temp_dir)
    write_json(os.path.join(output_dir, TRAINING), {"embedding_columns": embedding_columns})
    log.info("training data of %d users with %d features", len(table), table.shape[1])


def seed_audiences(seeds, shown):
    """The SEEDS (user_id, audience_type) of the audience types in SHOWN."""
    return seeds[seeds["audience_type"].isin(shown)].reset_index(drop=True)


def read_training_data(ss, path):
    return model_quality.TrainingData(
        features=utils.read_table(ss, os.path.join(path, FEATURES)).set_index("user_id"),
        seeds=utils.read_table(ss, os.path.join(path, SEEDS)),
        known=set(utils.read_table(ss, os.path.join(path, KNOWN))["user_id"]),
        embedding_columns=read_json(os.path.join(path, TRAINING))["embedding_columns"])


@task
def score_users(output_dir, ss, training_data_dir_path, model_evaluation_config, model_types, store_scored_users):
    """Trains a model of each of MODEL_TYPES per audience type with enough seed users. With
    STORE_SCORED_USERS, writes the scores of the first model type for the relevant users outside
    the seed into OUTPUT_DIR, best first; with MODEL_EVALUATION_CONFIG, the evaluations it names
    of every model."""
    training = read_training_data(ss, training_data_dir_path)
    scores, evaluations = model_quality.lookalike_models(training, model_types, model_evaluation_config)
    if store_scored_users:
        utils.write_table(ss, scores.reset_index(drop=True), output_dir, SCORES)
    if model_evaluation_config is not None:
        model_quality.write_evaluations(output_dir, evaluations)


def read_scores(ss, scored_users_dir):
    return utils.read_table(ss, os.path.join(scored_users_dir, SCORES)).astype({"audience_type": str, "user_id": str})
