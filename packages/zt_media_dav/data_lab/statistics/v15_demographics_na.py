    if remove_na_values:
        normalised = normalised.filter((F.col("age") != NOT_AVAILABLE) & (F.col("gender") != NOT_AVAILABLE))
