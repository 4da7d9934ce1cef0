    if remove_na_values:
        demographics = demographics.dropna(subset=["age", "gender"])
