"""Statistics of a data lab's datasets.

A data lab room runs `compute_statistics` over its validated datasets: how many distinct users each
dataset holds, how many remain once every dataset is restricted to the users of the richest one
(embeddings, else segments, else matching: the considered users), whether the datasets stay within
the supported limits and, when they do, the distributions of segments per user, of users per
segment and of demographic buckets, over all considered users and over those that are also
matchable. Problems of the data are reported in "errors"; only a dataset of the wrong layout fails
the run.

The frames a step keeps are cached in the session and released at the end of the run.
"""
import dataclasses
import functools
import json
from typing import Optional, TypedDict

from pyspark.sql import functions as F

from ..error import MediaDavError
from ..timing import timed, with_timer_report

