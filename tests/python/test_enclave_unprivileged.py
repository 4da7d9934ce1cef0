"""The enclave runner needs no root: a small room's pipeline, run by a process that is not root, sees
the same /input, /output, /scratch and /tmp as under root. As root (as in CI) the pipeline runs in a
child that has dropped to the user nobody; as any other user in a child of its own. The child reads
copies of the module and of the runner and writes only into a folder of its own, so that what it
may read does not depend on where the checkout lies."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "fixtures"))
from enclave.runner import SOURCE_DIR, compiler  # noqa: E402

NOBODY = 65534
ENCLAVE = {"attestationProtoBase64": "AA==", "workerProtocol": 1}
LAB = {"v15": dict(id="lab-1", name="Lab", publisherEmail="p@p", numEmbeddings=0, matchingIdFormat="STRING",
                   authenticationRootCertificatePem="-----BEGIN CERTIFICATE-----",
                   driverEnclaveSpecification=dict(ENCLAVE, id="driver"),
                   pythonEnclaveSpecification=dict(ENCLAVE, id="python", workerProtocol=2),
                   hasSegments=False, hasDemographics=False, hasEmbeddings=False)}
MATCHING = "u1,id-1\nu2,id-2\nu3,id-3\n"

# The child: compiles the data lab LAB (argv[1]) with the module on its path, uploads its users
# (argv[2]), runs every node and prints who it ran as and where the statistics are.
CHILD = """
import json, os, sys
from pathlib import Path
sys.path.insert(0, os.path.join(os.environ["ZRC_SOURCE_DIR"], "tests", "python", "fixtures"))
from enclave.runner import Enclave, compiler, protos
m = compiler()
work = Path(os.environ["TMPDIR"])
room = Enclave(work / "room", m.compile_data_lab_serialized(m.create_data_lab_serialized(sys.argv[1])),
               protos(work / "pb"))
room.upload("matching", sys.argv[2])
room.run_all()
print(json.dumps({"uid": os.geteuid(), "statistics": str(room.output("publisher_data_statistics") / "statistics.json")}))
"""


def test_a_data_lab_runs_without_root():
    as_root = os.geteuid() == 0
    work = Path(tempfile.mkdtemp(prefix="zrc-unprivileged-"))
    try:
        # Read-only copies: the module's package and the runner with what it reads.
        source = work / "source"
        package = Path(compiler().__file__).parent
        shutil.copytree(package, source / "py" / package.name, ignore=shutil.ignore_patterns("__pycache__"))
        for part in ("tests/python/fixtures", "tests/proto"):
            shutil.copytree(SOURCE_DIR / part, source / part, ignore=shutil.ignore_patterns("__pycache__"))
        # The only folder the child writes.
        writable = work / "tmp"
        writable.mkdir()
        user = {}
        if as_root:
            work.chmod(0o755)
            os.chown(writable, NOBODY, NOBODY)
            user = dict(user=NOBODY, group=NOBODY, extra_groups=[])
        env = dict(os.environ, TMPDIR=str(writable), HOME=str(writable), ZRC_SOURCE_DIR=str(source),
                   PYTHONPATH=os.pathsep.join([str(source / "py"), "/usr/lib/python3/dist-packages"]))
        child = subprocess.run([sys.executable, "-c", CHILD, json.dumps(LAB), MATCHING], env=env,
                               cwd=writable, capture_output=True, text=True, **user)
        assert child.returncode == 0, child.stdout + child.stderr
        ran = json.loads(child.stdout.splitlines()[-1])
        uid = NOBODY if as_root else os.geteuid()
        statistics = Path(ran["statistics"])
        # The child was not root, and what its nodes wrote (as root of their namespace) is its user's.
        assert ran["uid"] == uid and statistics.stat().st_uid == uid
        assert statistics.is_relative_to(writable)
        result = json.loads(statistics.read_text())
        assert result["errors"] == []
        assert dict(result["original_number_of_unique_users"]) == {"matching": 3, "all": 3}
    finally:
        shutil.rmtree(work)
