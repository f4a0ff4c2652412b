#!/usr/bin/python3
"""Prints, for each libFuzzer target of one CTest run, a line with its
executions and the coverage it reached: the edges and features libFuzzer
counted at its end (its last status line), from the log that CTest keeps
of the run (Testing/Temporary/LastTest.log of the build folder).

Usage: fuzz_stats.py LOG
"""

import re
import sys

TESTING = re.compile(r"^\d+/\d+ Testing: (\S+)$", re.M)
STATUS = re.compile(r"^#(\d+)\s+\w+\s+cov: (\d+) ft: (\d+) corp: (\d+)/", re.M)
EXECUTED = re.compile(r"^stat::number_of_executed_units: (\d+)$", re.M)


def stats(name, output):
    statuses = STATUS.findall(output)
    if not statuses:
        return f"{name}: no libFuzzer status line"
    runs, edges, features, corpus = statuses[-1]
    executed = EXECUTED.findall(output)
    executions = executed[-1] if executed else runs
    return f"{name}: {executions} executions, coverage {edges} edges, {features} features, corpus {corpus} inputs"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    try:
        with open(sys.argv[1], encoding="utf-8", errors="replace") as log:
            text = log.read()
    except OSError as error:
        sys.exit(f"no fuzz log: {error}")
    starts = list(TESTING.finditer(text))
    for index, start in enumerate(starts):
        end = starts[index + 1].start() if index + 1 < len(starts) else len(text)
        if start.group(1).startswith("fuzz_"):
            print(stats(start.group(1), text[start.end():end]))


if __name__ == "__main__":
    main()
