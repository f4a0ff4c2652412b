#!/usr/bin/python3
"""Prints the counts "PASSED FAILED SKIPPED" of one CTest run from the JUnit
file that `ctest --output-junit FILE` writes. As in CTest's own summary, a
test that did not run for want of its program (or a fixture) is failed, one
that asked to be skipped (SKIP_RETURN_CODE, SKIP_REGULAR_EXPRESSION) is not,
and a disabled test is not counted.

Usage: ctest_totals.py FILE
"""

import sys
import xml.etree.ElementTree as ElementTree


def outcome(case):
    status = case.get("status")
    if status == "notrun":
        skipped = case.find("skipped")
        asked = skipped is not None and skipped.get("message", "").startswith("SKIP_")
        return "skipped" if asked else "failed"
    return {"run": "passed", "disabled": "disabled"}.get(status, "failed")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    try:
        cases = list(ElementTree.parse(sys.argv[1]).getroot().iter("testcase"))
    except (OSError, ElementTree.ParseError) as error:
        sys.exit(f"no test results: {error}")
    outcomes = [outcome(case) for case in cases]
    print(outcomes.count("passed"), outcomes.count("failed"), outcomes.count("skipped"))


if __name__ == "__main__":
    main()
