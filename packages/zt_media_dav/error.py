"""The package's error.

The worker's error wrapper (`catch_safe_error` of the enclave's `zantrel_util.error`) shows the
room's participants only the safe message (`safe_str`) of a `SafeError`; the unsafe message, the
error's string form, may quote data and stays in the enclave's log.
"""
from zantrel_util.error import SafeError


class MediaDavError(SafeError):
    def __init__(self, safe_message, unsafe_message):
        super().__init__(unsafe_message)
        self.safe_message = safe_message
        self.unsafe_message = unsafe_message

    def safe_str(self):
        return self.safe_message

    def __str__(self):
        return self.unsafe_message

    @staticmethod
    def from_safe(message):
        """An error whose message is fixed text that every participant may read."""
        return MediaDavError(message, message)
