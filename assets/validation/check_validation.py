"""Fails the run unless the validation report of the table says that the data passed."""
import json
import sys

REPORT_PATH = "/input/validation/validation-report.json"

with open(REPORT_PATH) as report_file:
    report = json.load(report_file)
try:
    outcome = report["report"]["outcome"]
except (KeyError, TypeError):
    sys.exit("Cannot parse outcome of validation report")
if outcome != "PASSED":
    sys.exit("Validation failed")
