

_compute_statistics = compute_statistics


def compute_statistics(output_dir, ss, config, remove_na_values_in_demographics=True):
    """The statistics of the datasets of CONFIG read through the session SS, the timer report
    written to OUTPUT_DIR. The labs of this build leave out the demographics rows without an age
    or a gender."""
    return _compute_statistics(output_dir, ss, config,
                               remove_na_values_in_demographics=remove_na_values_in_demographics)
