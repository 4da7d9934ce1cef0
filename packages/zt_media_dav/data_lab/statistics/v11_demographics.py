    normalised = demographics.withColumn("age", _or_not_available("age")) \
        .withColumn("gender", _or_not_available("gender"))
