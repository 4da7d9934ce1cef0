# Runs the audience user list it mounts: executing this node has the enclave compute that list.
# The list stays inside the enclave; the node's own result is an empty marker that the run
# happened.
import pathlib

pathlib.Path("/output/audience_user_list_created").touch()
