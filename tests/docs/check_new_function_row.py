#!/usr/bin/env python3
"""The playground's functions come from the functions table alone.

Adds a row for a new String function to a copy of the table, puts the
playground into a page with that copy (the build's own command, given
after --), opens the page in headless Chromium with a text and checks
that the results table has a column for every String function of the
table, the new one too, and a cell for each in the text's row, and that
the playground started.

  check_new_function_row.py --functions function_table.inc --chromium chromium
                            -- EMBED_COMMAND...
"""
import argparse
import pathlib
import re
import subprocess
import sys
import tempfile
import urllib.parse

from function_table import rows_of
from headless_chromium import chromium_command, run

NEW_NAME = "DTSToYearNewW"
TEXT = "2004/02/29 13:45:07"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--functions", required=True)
    parser.add_argument("--chromium", required=True)
    parser.add_argument("embed", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    embed = args.embed[1:] if args.embed[:1] == ["--"] else args.embed

    table = pathlib.Path(args.functions).read_text(encoding="utf-8")
    rows = rows_of(table)
    count = len(rows)
    table += f'DTSTRING_FUNCTION({count}, {NEW_NAME}, Number, String, YearOfText, {count + 1}, "DateTimeString")\n'
    wanted = [row.name for row in rows if row.argument == "String"] + [NEW_NAME]
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        (folder / "function_table.inc").write_text(table, encoding="utf-8")
        page = folder / "functions.html"
        subprocess.run(embed + ["--functions", str(folder / "function_table.inc"), "--output", str(page)], check=True)
        address = page.as_uri() + "?try=" + urllib.parse.quote(TEXT, safe="")
        dom = run(chromium_command(folder / "profile", args.chromium) +
                  ["--virtual-time-budget=10000", "--dump-dom", address], "chromium --dump-dom", 90)
    results = re.search(r'<table id="playground-results"[^>]*>(.*?)</table>', dom, re.DOTALL)
    status = re.search(r'<p id="playground-status"[^>]*>([^<]*)</p>', dom)
    problems = []
    if results is None:
        problems.append("the page has no results table")
    else:
        headings = re.findall(r'<th\b[^>]*scope="col"[^>]*>([^<]*)</th>', results.group(1))
        if headings != ["Text"] + wanted:
            problems.append(f"the results' headings are {headings}, not {['Text'] + wanted}")
        cells = re.findall(r"<td\b", results.group(1))
        if len(cells) != len(wanted):
            problems.append(f"the row of {TEXT!r} has {len(cells)} cells for {len(wanted)} functions")
    if status is None or not status.group(1).startswith("1 line:"):
        problems.append(f"the playground did not start: {status and status.group(1)}")
    for problem in problems:
        print("failed: " + problem)
    print(f"a table of {count + 1} rows, {len(wanted)} of them String functions: {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
