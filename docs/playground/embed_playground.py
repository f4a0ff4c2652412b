#!/usr/bin/env python3
"""Puts the playground into the rendered function reference.

Writes one self-contained page: the rendered reference with the
playground's control in its element `<div id="playground"></div>` (or, when
the reference has none, in a section "Try it" after the first heading),
the playground's style in the head, and at the end of the body the library's
WebAssembly module in base64, the functions of the library's functions
table as the script constant kFunctionTable, the causes the reference
names in its table of what a mark names (each cell <span id="cause-ID">
WORDS</span>, in the table's order) as kCauseTable, and the scripts that
run it.
Nothing is loaded from elsewhere, and the same inputs give the same bytes.

  embed_playground.py --page REFERENCE.html --module dtstring.wasm \
      --functions function_table.inc --control playground.html \
      --style playground.css --script host_records.js \
      --script playground.js --output functions.html

Each --script goes into its own script element, in the order given.

The reference's own tables get what a narrow screen needs to show them
as cards without breaking a word: the class reference-table, each cell
the heading of its column as data-label, and a break opportunity (<wbr>)
at the capitals of a name such as DTSToDateW (DTS, To, Date, W).
"""
import argparse
import base64
import html
import itertools
import json
import pathlib
import re
import sys

# A row of the functions table:
# DTSTRING_FUNCTION(index, name, kind, argument, computation, stringId, word)
FUNCTION_ROW = re.compile(r"^DTSTRING_FUNCTION\((\d+), (\w+), (\w+), (\w+),", re.MULTILINE)
CAUSE = re.compile(r'<span id="cause-([a-z0-9-]+)">([^<]+)</span>')

PLACEHOLDER = re.compile(r'<div id="playground">\s*</div>')
FIRST_HEADING_END = re.compile(r"</h1>\n?")


def read(path):
    return pathlib.Path(path).read_text(encoding="utf-8")


def with_placeholder(page):
    if PLACEHOLDER.search(page):
        return page
    heading = FIRST_HEADING_END.search(page)
    if heading is None:
        sys.exit("embed_playground: the page has no first heading to put the playground after")
    section = '<h2 id="try-it">Try it</h2>\n<div id="playground"></div>\n'
    return page[:heading.end()] + section + page[heading.end():]


def tables(functions, page):
    """The script that gives each row of the functions table as
    {index, name, kind, argument} and each cause of the page as
    {id, words}, in their tables' order."""
    rows = [{"index": int(index), "name": name, "kind": kind, "argument": argument}
            for index, name, kind, argument in FUNCTION_ROW.findall(read(functions))]
    if not rows:
        sys.exit(f"embed_playground: {functions} holds no function row")
    causes = [{"id": cause, "words": html.unescape(words)} for cause, words in CAUSE.findall(page)]
    if not causes:
        sys.exit("embed_playground: the page names no cause")
    return ('"use strict";\nconst kFunctionTable = Object.freeze(' + json.dumps(rows, indent=1) + ");\n"
            + "const kCauseTable = Object.freeze(" + json.dumps(causes, indent=1, ensure_ascii=False) + ");\n")


TABLE = re.compile(r"<table>(.*?)</table>", re.DOTALL)
CELL = re.compile(r"<(t[hd])((?: [^>]*)?)>(.*?)</t[hd]>", re.DOTALL)
ROW = re.compile(r"<tr>(.*?)</tr>", re.DOTALL)
TAG = re.compile(r"(<[^>]*>)")
# Between a lower-case letter and a capital, and before the last capital
# of a run that a lower-case letter follows (DTS|To).
CAPITALS = re.compile(r"(?<=[a-z])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])")


def with_name_breaks(cell):
    """The cell's markup with <wbr> at the capitals of its words, in its
    text alone (never in a tag or an entity)."""
    return "".join(part if part.startswith("<") else CAPITALS.sub("<wbr>", part) for part in TAG.split(cell))


def labelled_table(table):
    """A table of the reference with each body cell labelled by the
    heading of its column, and name breaks in every cell."""
    rows = ROW.findall(table)
    headings = [html.unescape(TAG.sub("", content)) for _, _, content in CELL.findall(rows[0])] if rows else []

    def row(match):
        cells = itertools.count()

        def cell(found):
            tag, attributes, content = found.groups()
            column = next(cells)
            if tag == "td" and column < len(headings):
                attributes += f' data-label="{html.escape(headings[column], quote=True)}"'
            return f"<{tag}{attributes}>{with_name_breaks(content)}</{tag}>"

        return "<tr>" + CELL.sub(cell, match.group(1)) + "</tr>"

    return '<table class="reference-table">' + ROW.sub(row, table) + "</table>"


def insert_before(page, marker, text):
    at = page.rfind(marker)
    if at == -1:
        sys.exit(f"embed_playground: the page has no {marker}")
    return page[:at] + text + page[at:]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("page", "module", "functions", "control", "style", "output"):
        parser.add_argument(f"--{name}", required=True)
    parser.add_argument("--script", required=True, action="append")
    args = parser.parse_args()

    rendered = read(args.page)
    scripts = [tables(args.functions, rendered)] + [read(path) for path in args.script]
    if any("</script" in script.lower() for script in scripts):
        sys.exit("embed_playground: a script must not hold </script")
    module = base64.b64encode(pathlib.Path(args.module).read_bytes()).decode("ascii")

    page = with_placeholder(TABLE.sub(lambda table: labelled_table(table.group(1)), rendered))
    page = PLACEHOLDER.sub(lambda _: '<div id="playground">\n' + read(args.control) + "</div>", page, count=1)
    page = insert_before(page, "</head>", "<style>\n" + read(args.style) + "</style>\n")
    page = insert_before(page, "</body>",
                         '<script type="application/octet-stream" id="dtstring-module">' + module + "</script>\n"
                         + "".join("<script>\n" + script + "</script>\n" for script in scripts))
    pathlib.Path(args.output).write_text(page, encoding="utf-8", newline="\n")


if __name__ == "__main__":
    main()
