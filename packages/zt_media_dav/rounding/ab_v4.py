"""Rounding of the sizes that leave the room, so that no published figure names a single user."""

# Audience sizes are shown rounded to a multiple of this.
AUDIENCE_ROUNDING = 100
# Counts of users per segment in the insights are rounded to a multiple of this.
SEGMENT_ROUNDING = 10


def round_to(value, factor):
    """VALUE rounded to the nearest multiple of FACTOR, halves up; a positive value never
    rounds to zero but to FACTOR."""
    value = int(value)
    if value <= 0:
        return 0
    return max(factor, (value + factor // 2) // factor * factor)


def round_audience_size(size):
    """An audience size as it is shown."""
    return round_to(size, AUDIENCE_ROUNDING)
