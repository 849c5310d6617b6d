#!/usr/bin/python3
# Checks, from CTest's own listing of a build's tests, that every entry of each test's environment
# reaches it: the loader's driver list (lavapipe, or no driver for the tests of a missing GPU), the
# caller's driver variables unset, the tests' own entries, a time limit and the lavapipe check.
import json
import subprocess
import sys

build_dir, lavapipe = sys.argv[1], sys.argv[2]
NO_DRIVER = "/nonexistent/icd.json"
NO_GPU_SUITES = ("NullBackend.", "StartupFailure.")
OWN_ENTRIES = {"Requests.": ["ASAN_OPTIONS=detect_stack_use_after_return=1"]}
UNSET = ["VK_ADD_DRIVER_FILES=unset:", "VK_LOADER_DRIVERS_SELECT=unset:", "VK_LOADER_DRIVERS_DISABLE=unset:"]
NOT_CHECKED = ("maq_lavapipe_present", "maq_test_environment", "maq_driver_order")

listing = subprocess.run(["ctest", "--test-dir", build_dir, "--show-only=json-v1"],
                         check=True, capture_output=True, text=True).stdout
failures = []
tests = json.loads(listing)["tests"]
for test in tests:
    name = test["name"]
    if name.startswith(NOT_CHECKED):
        continue
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    driver = NO_DRIVER if name.startswith(NO_GPU_SUITES) else lavapipe
    wanted = [e for prefix, entries in OWN_ENTRIES.items() if name.startswith(prefix) for e in entries]
    wanted += ["VK_DRIVER_FILES=" + driver, "VK_ICD_FILENAMES=" + driver]
    got = props.get("ENVIRONMENT", [])
    if got != wanted:
        failures.append(f"{name}: ENVIRONMENT is {got}, wanted {wanted}")
    if props.get("ENVIRONMENT_MODIFICATION", []) != UNSET:
        failures.append(f"{name}: ENVIRONMENT_MODIFICATION is {props.get('ENVIRONMENT_MODIFICATION')}, wanted {UNSET}")
    if not props.get("TIMEOUT"):
        failures.append(f"{name}: no TIMEOUT")
    if props.get("FIXTURES_REQUIRED") != ["lavapipe"]:
        failures.append(f"{name}: FIXTURES_REQUIRED is {props.get('FIXTURES_REQUIRED')}")

for line in failures:
    print(line)
checked = sum(1 for t in tests if not t["name"].startswith(NOT_CHECKED))
print(f"{checked} tests listed, {len(failures)} with a wrong environment")
sys.exit(1 if failures or checked == 0 else 0)
