"""Compiling and verifying generated data science rooms through the module, against CPython's
json.loads of the same text as the baseline.

    PYTHONPATH=<build>/py310 python3.10 bench/ds_compile.py [--versions v4,v5,...,v16]
        [--sizes 10,100,1000,10000] [--every-kind-sizes 100,1000,3000] [--seconds 1] [--layout pinned]

Each room has the given number of nodes in its initial configuration (raw and table leaves, SQL,
SQLite, Python and R scripts, previews and dataset sinks, each reading earlier nodes; rooms before
v9 in their own node model, v4 and v5 ones, which have neither previews nor dataset sinks, with SQL
and SQLite nodes in their places), three participants and one commit per ten nodes, each commit
adding an SQL node for a new analyst; from v14 on, one node in sixteen is a Snowflake import in
place of a preview. Every version is measured by default: the switches of each version's
configuration are those it has.

Beside them, rooms of the newest version holding every node kind (marked * in the output): copies
of 18 nodes (two table leaves and a raw leaf; SQL, SQLite, a Python environment and a script run in
it, synthetic data, an S3 sink, matching, a preview, imports from AWS, GCS and Snowflake, exports
to AWS, Azure and GCS, a dataset sink), the ids of each copy suffixed with its number and its
nodes reading only nodes of the same copy, as many copies as come nearest the given size, with
participants and commits as above.

For each room the script prints the median time of json.loads, of compile_data_science_data_room and
of verify_data_room, the median ratios of the two to the baseline (the three take turns, so
that a machine whose speed drifts affects them alike) and the time per node.

Run it in a process that sets no allocator variable (MALLOC_*_, GLIBC_TUNABLES). With --layout
pinned, glibc's heap is first laid out as it was where a compile that kept its memory in the heap
gave it back to the system at every call: see pin_heap_top.
"""
import argparse
import ctypes
import hashlib
import json
import statistics
import time

import zantrel_dav_compiler._zrc_py as m

SPEC = "JhIkCiC03vghfK2uJtTaYz/SpOWOMmy7XVcK/cOYlITaB681eRgB"  # a length-delimited DCAP specification


def node(i, kind, record):
    return {"id": f"n{i}", "name": f"n{i}", "kind": {kind: record}}


def computation(i, tag, record):
    return node(i, "computation", {"kind": {tag: record}})


def table_leaf(i):
    columns = [{"name": f"c{c}", "dataFormat": {"isNullable": c > 0, "dataType": "string"},
                "validation": {"name": f"c{c}", "formatType": "STRING", "allowNull": c > 0}} for c in range(4)]
    return node(i, "leaf", {"isRequired": True, "kind": {"table": {"columns": columns, "validationNode": {
        "staticContentSpecificationId": "static", "pythonSpecificationId": "python",
        "validation": {"allowEmpty": False}}}}})


def every_kind(copy, nodes_at):
    """The nodes of one copy of the room of every kind, suffixed with COPY: two table leaves and a
    raw leaf, then SQL, SQLite, a Python environment, a Python script in it, synthetic data, an S3
    sink, matching, a preview, imports from AWS, GCS and Snowflake, exports to AWS, Azure and GCS
    and a dataset sink, each reading nodes of its own copy. NODES_AT[kind] collects the ids by kind
    ("leaf" or "computation")."""
    def at(name):
        return f"{name}_{copy}"

    def named(name, kind, record):
        nodes_at[kind].append(at(name))
        return {"id": at(name), "name": at(name), "kind": {kind: record}}

    def computing(name, tag, record):
        return named(name, "computation", {"kind": {tag: record}})

    def leaf(name, kind):
        return named(name, "leaf", {"isRequired": "table" in kind, "kind": kind})

    def table(name, columns):
        return leaf(name, {"table": {"columns": [
            {"name": column, "dataFormat": {"isNullable": nullable, "dataType": data_type},
             "validation": {"name": column, "formatType": data_type.upper(), "allowNull": nullable}}
            for column, data_type, nullable in columns], "validationNode": {
            "staticContentSpecificationId": "static", "pythonSpecificationId": "python",
            "validation": {"allowEmpty": False, "uniqueness": {"uniqueKeys": [{"columns": [0]}]}}}}})

    logs = {"enableLogsOnError": True, "enableLogsOnSuccess": False}
    raw = {"raw": []}
    return [
        table("customers", [("email", "string", False), ("country", "string", True), ("spend", "float", False)]),
        table("partners", [("email", "string", False), ("since", "integer", True)]),
        leaf("credentials", {"raw": {}}),
        computing("revenue", "sql", {
            "specificationId": "driver", "statement": "SELECT country, SUM(spend) AS revenue FROM c GROUP BY country",
            "privacyFilter": {"minimumRowsCount": 10}, "dependencies": [{"tableName": "c", "nodeId": at("customers")}]}),
        computing("top", "sqlite", {
            "staticContentSpecificationId": "static", "sqliteSpecificationId": "python",
            "statement": "SELECT * FROM r ORDER BY revenue DESC LIMIT 5",
            "dependencies": [{"tableName": "r", "nodeId": at("revenue")}], **logs}),
        computing("env", "environment", {"kind": {"python": {
            "staticContentSpecificationId": "static", "scriptingSpecificationId": "python",
            "requirementsTxtContent": "pandas==2.1.4\nnumpy==1.26.2\n"}}}),
        computing("report", "scripting", {
            "staticContentSpecificationId": "static", "scriptingSpecificationId": "python",
            "scriptingLanguage": {"python": {"customVirtualEnvironmentId": at("env")}}, "output": "/output",
            "mainScript": {"name": "report.py", "content": "import pandas as pd\n"
                           "df = pd.read_csv('/input/revenue/dataset.csv')\ndf.describe().to_csv('/output/r.csv')\n"},
            "additionalScripts": [{"name": "helpers.py", "content": "def share(x, total):\n    return x / total\n"}],
            "dependencies": [at("revenue")], **logs, "minimumContainerMemorySize": 2147483648}),
        computing("synthetic", "syntheticData", {
            "staticContentSpecificationId": "static", "synthSpecificationId": "python",
            "columns": [{"index": 0, "name": "email", "shouldMaskColumn": True,
                         "dataFormat": {"isNullable": False, "dataType": "string"}, "maskType": "email"},
                        {"index": 2, "name": "spend", "shouldMaskColumn": False,
                         "dataFormat": {"isNullable": False, "dataType": "float"}, "maskType": "genericNumber"}],
            "dependency": at("customers"), "outputOriginalDataStatistics": True, "epsilon": 1.0, **logs}),
        computing("upload", "s3Sink", {
            "specificationId": "driver", "endpoint": "https://s3.eu-central-1.amazonaws.com", "region": "eu-central-1",
            "credentialsDependencyId": at("credentials"), "uploadDependencyId": at("report"), "s3Provider": "Aws"}),
        computing("overlap", "match", {
            "staticContentSpecificationId": "static", "specificationId": "python", "output": "/output",
            "dependencies": [at("customers"), at("partners")],
            "config": json.dumps({"query": {"==": [{"var": "customers.email"}, {"var": "partners.email"}]}}), **logs}),
        computing("preview", "preview", {"dependency": at("revenue"), "quotaBytes": 1 << 20}),
        computing("import_aws", "importConnector", {
            "kind": {"aws": {"objectKey": f"prices/{copy}.csv", "bucket": "partner-prices", "region": "eu-west-1"}},
            "credentialsDependency": at("credentials"), "specificationId": "driver"}),
        computing("import_gcs", "importConnector", {
            "kind": {"gcs": {"objectKey": f"orders/{copy}.csv", "bucket": "partner-orders"}},
            "credentialsDependency": at("credentials"), "specificationId": "driver"}),
        computing("import_snowflake", "importConnector", {
            "kind": {"snowflake": {"warehouseName": "WH", "databaseName": "SALES", "schemaName": "PUBLIC",
                                   "tableName": f"ORDERS_{copy}", "stageName": f"STAGE_{copy}"}},
            "credentialsDependency": at("credentials"), "specificationId": "python"}),
        computing("export_aws", "exportConnector", {
            "kind": {"aws": {"objectKey": f"revenue/{copy}.zip", "bucket": "room-exports", "region": "eu-west-1"}},
            "credentialsDependency": {"user": at("credentials")}, "specificationId": "driver",
            "dependency": {"name": at("revenue"), "exportType": raw}}),
        computing("export_azure", "exportConnector", {
            "kind": {"azure": []}, "credentialsDependency": {"user": at("credentials")}, "specificationId": "driver",
            "dependency": {"name": at("top"), "exportType": {"zipSingleFile": "top.csv"}}}),
        computing("export_gcs", "exportConnector", {
            "kind": {"gcs": {"objectKey": f"reports/{copy}.zip", "bucket": "room-exports"}}, "credentialsDependency": "virudevDsp",
            "specificationId": "driver", "dependency": {"name": at("report"), "exportType": raw}}),
        computing("dataset", "datasetSink", {
            "input": {"dependency": at("revenue"), "datasetName": f"revenue {copy}", "inputDataType": raw},
            "encryptionKeyDependency": {"dependency": at("credentials"), "isKeyHexEncoded": True},
            "specificationId": "driver", "datasetImportId": None}),
    ]


# The data science versions this module builds, oldest first.
VERSIONS = [f"v{n}" for n in range(4, 17)]

# The switches the configurations of a version have beyond those of v4, by the version that added them.
SWITCHES = [(5, "enableAllowEmptyFilesInValidation"), (6, "enableAirlock"), (8, "enableForceSparkValidation")]


def generate(size, version="v10"):
    number = int(version[1:])
    snowflake = number >= 14
    node_model_v2 = number < 6  # no previews, connectors or dataset sinks
    nodes, leaves, tables, computations = [], [], [], []
    for i in range(size):
        kind = i % 8
        if kind == 0 or not tables:
            nodes.append(table_leaf(i))
            tables.append(i)
            leaves.append(i)
        elif kind == 1:
            nodes.append(node(i, "leaf", {"isRequired": False, "kind": {"raw": {}}}))
            leaves.append(i)
        elif kind in (2, 5) or (kind == 7 and node_model_v2):
            nodes.append(computation(i, "sql", {
                "specificationId": "driver", "statement": f"SELECT c0, COUNT(*) FROM t{i} GROUP BY c0",
                "privacyFilter": {"minimumRowsCount": 10},
                "dependencies": [{"tableName": f"t{i}", "nodeId": f"n{tables[-1]}"}]}))
            computations.append(i)
        elif kind == 3 or (kind == 6 and node_model_v2):
            nodes.append(computation(i, "sqlite", {
                "staticContentSpecificationId": "static", "sqliteSpecificationId": "python",
                "statement": "SELECT * FROM t", "dependencies": [{"tableName": "t", "nodeId": f"n{i - 1}"}],
                "enableLogsOnError": True, "enableLogsOnSuccess": False}))
            computations.append(i)
        elif kind == 4:
            nodes.append(computation(i, "scripting", {
                "staticContentSpecificationId": "static", "scriptingSpecificationId": "python",
                "scriptingLanguage": ("python" if number < 9 else {"python": {"customVirtualEnvironmentId": None}})
                if i % 16 == 4 else "r",
                "output": "/output", "mainScript": {"name": "main.py", "content": f"print({i})\n" * 20},
                "additionalScripts": [], "dependencies": [f"n{i - 2}"],
                "enableLogsOnError": True, "enableLogsOnSuccess": False}))
            computations.append(i)
        elif kind == 6 and snowflake and i % 16 == 6:
            nodes.append(computation(i, "importConnector", {
                "kind": {"snowflake": {"warehouseName": "WH", "databaseName": "DB", "schemaName": "PUBLIC",
                                       "tableName": f"T{i}", "stageName": f"S{i}"}},
                "credentialsDependency": "n1", "specificationId": "python"}))  # n1: a raw leaf
            computations.append(i)
        elif kind == 6:
            nodes.append(computation(i, "preview", {"dependency": f"n{i - 1}", "quotaBytes": 1 << 20}))
            computations.append(i)
        else:
            nodes.append(computation(i, "datasetSink", {
                "input": {"dependency": f"n{i - 2}", "datasetName": f"d{i}", "inputDataType": {"raw": []}},
                "encryptionKeyDependency": {"dependency": f"n{leaves[-1]}", "isKeyHexEncoded": True},
                "specificationId": "driver", "datasetImportId": None}))
            computations.append(i)
    return room(version, nodes, [f"n{i}" for i in leaves], [f"n{i}" for i in computations],
                [f"n{i}" for i in tables])


def generate_every_kind(size, version="v16"):
    """The room of every node kind: copies of its 18 nodes, as many as come nearest SIZE nodes."""
    nodes, ids = [], {"leaf": [], "computation": []}
    for copy in range(max(1, round(size / 18))):
        nodes += every_kind(copy, ids)
    return room(version, nodes, ids["leaf"], ids["computation"], ids["leaf"][::3])


def room(version, nodes, leaves, computations, tables):
    """The interactive room of VERSION with NODES, owned by one participant (LEAVES), analysed by
    another (COMPUTATIONS), managed by a third, and one commit per ten nodes, each adding an SQL
    node that reads one of TABLES for a new analyst."""
    size = len(nodes)
    participants = [
        {"user": "owner@example.com", "permissions": [{"dataOwner": {"nodeId": i}} for i in leaves]},
        {"user": "analyst@example.com", "permissions": [{"analyst": {"nodeId": i}} for i in computations]},
        {"user": "manager@example.com", "permissions": [{"manager": {}}]},
    ]
    specs = [{"id": s, "attestationProtoBase64": SPEC, "workerProtocol": 1}
             for s in ("driver", "python", "static", "zantrel.driver")]
    config = {"id": f"room-{size}", "title": "Generated", "description": f"{size} nodes", "participants": participants,
              "nodes": nodes, "enableDevelopment": False, "enclaveRootCertificatePem": "PEM",
              "enclaveSpecifications": specs, "davSecretIdBase64": None, "enableServersideWasmValidation": False,
              "enableTestDatasets": False, "enablePostWorker": False, "enableSqliteWorker": True,
              "enableSafePythonWorkerStacktrace": True}
    config.update({name: name == "enableAirlock" for since, name in SWITCHES if int(version[1:]) >= since})
    room_id = hashlib.sha256(config["id"].encode()).hexdigest()
    pin = hashlib.sha256(bytes.fromhex(room_id)).hexdigest()
    commits = [{"id": f"c{k}", "name": f"commit {k}", "enclaveDataRoomId": room_id, "historyPin": pin,
                "kind": {"addComputation": {"node": computation(size + k, "sql", {
                    "specificationId": "driver", "statement": "SELECT 1", "privacyFilter": None,
                    "dependencies": [{"tableName": "t", "nodeId": tables[k % len(tables)]}]}),
                    "analysts": [f"analyst{k}@example.com"], "enclaveSpecifications": []}}}
               for k in range(size // 10)]
    return json.dumps({version: {"interactive": {"initialConfiguration": config, "commits": commits,
                                               "enableAutomergeFeature": False}}})


PINNED = []


def pin_heap_top():
    """A small room compiled, then a small block kept on top of the heap, in a process that has
    freed no large block yet: glibc's trim threshold stays at its start (128 KiB), and what a later
    call frees on top of the heap goes back to the system at once, to be faulted in again by the
    next call (a compile that took its buffers from the heap ran 3 times slower on 100-node v4
    rooms)."""
    m.compile_data_science_data_room(generate(10, "v16"))
    libc = ctypes.CDLL(None)
    libc.malloc.restype = ctypes.c_void_p
    libc.malloc.argtypes = [ctypes.c_size_t]
    PINNED.append(libc.malloc(64))


def measure(runs, seconds):
    """Median time of each run, and the median ratio of each later run to the first, the runs
    taking turns so that all of them see the same machine (its speed drifts on shared hosts)."""
    times = [[] for _ in runs]
    deadline = time.perf_counter() + seconds
    while len(times[0]) < 5 or (time.perf_counter() < deadline and len(times[0]) < 1000):
        for run, spent in zip(runs, times):
            start = time.perf_counter()
            run()
            spent.append(time.perf_counter() - start)
    ratios = [statistics.median(t / b for t, b in zip(spent, times[0])) for spent in times[1:]]
    return [statistics.median(spent) for spent in times], ratios


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--versions", default=",".join(VERSIONS))
    parser.add_argument("--sizes", default="10,100,1000,10000")
    parser.add_argument("--every-kind-sizes", default="100,1000,3000",
                        help="sizes of the room of every node kind (newest version); empty for none")
    parser.add_argument("--seconds", type=float, default=1.0, help="time spent per measurement")
    parser.add_argument("--layout", choices=("fresh", "pinned"), default="fresh",
                        help="the heap as the process left it, or laid out by pin_heap_top")
    args = parser.parse_args()
    if args.layout == "pinned":
        pin_heap_top()
    print(f"{'room':>6} {'nodes':>6} {'text':>10} {'json.loads':>11} {'compile':>10} {'verify':>10} "
          f"{'compile/json':>13} {'verify/json':>12} {'compile/node':>13}")
    rooms = [(v, int(s), generate) for v in args.versions.split(",") if v for s in args.sizes.split(",") if s]
    rooms += [(VERSIONS[-1], int(s), generate_every_kind) for s in args.every_kind_sizes.split(",") if s]
    for version, size, make in rooms:
        text = make(size, version)
        size = len(json.loads(text)[version]["interactive"]["initialConfiguration"]["nodes"])
        out = m.compile_data_science_data_room(text)
        (baseline, compile_time, verify_time), (compile_ratio, verify_ratio) = measure(
            [lambda: json.loads(text), lambda: m.compile_data_science_data_room(text),
             lambda: m.verify_data_room(out.data_room, out.commits, out.high_level)], args.seconds * 3)
        name = version + ("*" if make is generate_every_kind else "")
        print(f"{name:>6} {size:>6} {len(text):>10} {baseline * 1e3:>9.3f}ms {compile_time * 1e3:>8.3f}ms "
              f"{verify_time * 1e3:>8.3f}ms {compile_ratio:>13.2f} {verify_ratio:>12.2f} "
              f"{compile_time / size * 1e6:>11.2f}us")

if __name__ == "__main__":
    main()
