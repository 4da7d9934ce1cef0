"""Errors of the analysis.

The worker's error wrapper (`catch_safe_error` of the enclave's `zantrel_util.error`) shows the
room's participants the message of an error only when the error says that it is safe to show
(`is_safe`): a message made of fixed text is, one that may quote uploaded data is not and stays
inside the enclave.
"""


class MediaDavError(Exception):
    def __init__(self, message, is_safe=False):
        super().__init__(message)
        self.is_safe = is_safe

    @classmethod
    def from_safe(cls, message):
        """An error whose message is fixed text that every participant may read."""
        return cls(message, is_safe=True)
