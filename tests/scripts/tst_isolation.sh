#!/usr/bin/env bash
# Every test runs with a runtime folder of its own, so a copy of a program that
# the user runs never turns a test's start into "bring the other copy forward".
set -euo pipefail
cd "${MOTEL_BUILD_DIR:?}"
ctest --show-only=json-v1 | /usr/bin/python3 -c '
import json, sys
owner = {}
for t in json.load(sys.stdin)["tests"]:
    env = [v for p in t.get("properties", []) if p["name"] == "ENVIRONMENT" for v in p["value"]]
    dirs = [v.split("=", 1)[1] for v in env if v.startswith("XDG_RUNTIME_DIR=")]
    if len(dirs) != 1:
        sys.exit("FAIL: %s has no runtime folder of its own" % t["name"])
    if dirs[0] in owner:
        sys.exit("FAIL: %s and %s share a runtime folder" % (owner[dirs[0]], t["name"]))
    owner[dirs[0]] = t["name"]
print("PASS")
'
