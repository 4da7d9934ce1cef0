"""Rounding of the figures that leave the enclave: audience sizes to multiples of
AUDIENCE_ROUNDING, segment counts of the insights to multiples of SEGMENT_ROUNDING, shares to
ROUND_FLOATS_TO digits."""

AUDIENCE_ROUNDING = 10
SEGMENT_ROUNDING = 10
ROUND_FLOATS_TO = 3


def round_to(value, factor):
    """VALUE rounded to the nearest multiple of FACTOR (halves up); None stays None."""
    if value is None:
        return None
    return int((int(value) + factor // 2) // factor * factor)


def round_audience_size(size):
    return round_to(size, AUDIENCE_ROUNDING)
