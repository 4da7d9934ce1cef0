# Runs the audience user list it mounts and shows its files: every file and folder of the input
# is copied to the output.
import shutil
import os

source_dir = "/input"
destination_dir = "/output"

for name in os.listdir(source_dir):
    source = os.path.join(source_dir, name)
    destination = os.path.join(destination_dir, name)
    if os.path.isdir(source):
        shutil.copytree(source, destination, dirs_exist_ok=True)
    else:
        shutil.copy2(source, destination)
