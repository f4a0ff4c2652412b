#!/usr/bin/env python3
"""The playground of functions.html in a real browser, against ufhost.

Loads the page in headless Chromium with one ?try= line per text of a
table (the text of every string function call in the reference, texts the
reference's advice is about, and seeded texts near the layout), dumps the DOM once the
page has loaded, and compares every result cell with what ufhost prints
for the same call; likewise the DateTime row. Runs three times, then once
more with texts and a DateTime typed into the page after it has opened,
and prints the number of differences and the time the page took to fill
its table in each of the three runs (a measurement, not a check).

  check_playground.py --page functions.html --reference functions.md
                      --functions function_table.inc --ufhost ufhost
                      [--library LIBRARY] --chromium chromium
"""
import argparse
import html.parser
import json
import pathlib
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import urllib.parse

from function_table import read_rows
from headless_chromium import chromium_command, run

DEFAULT_DATETIME = (2453064, 49507)  # the page's DateTime row as it opens
# What a designer types once the page has opened: lines (an empty one
# among them) and a DateTime whose time is out of the day.
TYPED_TEXTS = ["2004/02/29 13:45:07", "", "2004/02/30 12:00:00", "1582/10/10"]
TYPED_DATETIME = (2299160, 86400)
TABLE_LINES = 1000
REPORTED_DIFFERENCES = 20
RUNS = 3  # the page's own time of its update, in each

# Texts the reference's advice is about: layouts designers have, and the
# surprises (full-width digits, dates before the year 1, the calendar
# switch, unvalidated seconds, a minus sign in the hours).
ADVICE_TEXTS = [
    "2004/02/29 13:45:07.25", "2004/02/29", "13:45:07", "2004-02-29", "2004-02-29T13:45:07", "2004/2/9 8:05",
    "  2004/02/29 13:45:07", "\t2004/02/29", "\uFF12\uFF10\uFF10\uFF14/02/29", "-001/12/31", "0000/02/29",
    "-004/02/29", "1582/10/05", "1582/10/14", "1582/10/15", "1582/10/04 23:59:59", "2004/02/29 99:99:99.99",
    "2004/02/29 -0:00:00", "2004/02/29 24:00:00", "2004/02/30 12:00:00", "1999/12/31 23:59:58", "",
    " ", "2004/02/29\u00A013:45:07", "9999/12/31 23:59:59", "0001/01/01 00:00:00", "2004/02/29 13:45",
    "2004/13/01", "2004/00/10", "2100/02/29", "2000/02/29", "1900/02/29", "+2004/+2/+9",
    "2004/02/29 13:45:07 and more" + "x" * 520,
]

# Units a text near the layout is made of.
DIGITS = "0123456789"
OTHER_UNITS = "+-/:.T, \t\v\f" + "a#\u00A0\u2003\u3000\uFF11\u0660\u00B2\u0085\u2028\U0001F600"


def functions_taking(table, argument):
    """The names of the functions table's rows whose argument is
    `argument`, in the table's order."""
    return [row.name for row in read_rows(table) if row.argument == argument]


class Cells(html.parser.HTMLParser):
    """The value of every cell of the table with the given id, row by row:
    its text without the words of its mark."""

    def __init__(self, table_id):
        super().__init__()
        self.table_id = table_id
        self.depth = 0  # tables open inside the wanted one, itself included
        self.in_body = False
        self.rows = []
        self.cell = None
        self.in_mark = 0  # elements open inside a mark's words, itself included

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag == "table" and (self.depth > 0 or attributes.get("id") == self.table_id):
            self.depth += 1
            if self.depth == 1:
                self.attributes = attributes
        elif self.depth == 1 and tag == "tbody":
            self.in_body = True
        elif self.depth == 1 and self.in_body and tag == "tr":
            self.rows.append([])
        elif self.depth == 1 and self.in_body and tag in ("td", "th"):
            self.cell = ""
        elif self.cell is not None and (self.in_mark > 0 or "mark" in (attributes.get("class") or "").split()):
            self.in_mark += 1

    def handle_endtag(self, tag):
        if tag == "table" and self.depth > 0:
            self.depth -= 1
        elif tag == "tbody":
            self.in_body = False
        elif tag in ("td", "th") and self.cell is not None:
            self.rows[-1].append(self.cell)
            self.cell = None
        elif self.in_mark > 0:
            self.in_mark -= 1

    def handle_data(self, data):
        if self.cell is not None and self.in_mark == 0:
            self.cell += data


def table_cells(dom, table_id):
    parser = Cells(table_id)
    parser.attributes = {}
    parser.feed(dom)
    return parser.rows, parser.attributes


def decode_literal(body):
    """A formula's string literal as ufhost reads it."""
    escapes = {'"': '"', "\\": "\\", "t": "\t", "n": "\n", "r": "\r"}
    units = re.sub(r"\\(u[0-9A-Fa-f]{4}|.)",
                   lambda m: chr(int(m.group(1)[1:], 16)) if len(m.group(1)) == 5 else escapes[m.group(1)], body)
    # Two \u escapes of a surrogate pair stand for one character.
    return units.encode("utf-16-le", "surrogatepass").decode("utf-16-le", "surrogatepass")


def reference_texts(reference):
    """The text of every string function call of the reference (its
    examples, in blocks and in tables, and its prose) and the texts of its
    links into the playground (?try=TEXT&...)."""
    page = pathlib.Path(reference).read_text(encoding="utf-8")
    texts = [decode_literal(body) for body in re.findall(r'DTSTo\w+\("((?:[^"\\]|\\.)*)"\)', page)]
    for query in re.findall(r"\]\(\?([^)#]*)\)", page):
        texts += urllib.parse.parse_qs(query, keep_blank_values=True).get("try", [])
    return texts


def shown_text(text):
    """The text as the playground's first column shows it: quoted as ufhost
    quotes a String, control characters and lone surrogates as \\uXXXX."""
    escapes = {'"': '\\"', "\\": "\\\\", "\t": "\\t", "\n": "\\n", "\r": "\\r"}
    shown = ""
    for character in text:
        code = ord(character)
        if character in escapes:
            shown += escapes[character]
        elif code < 0x20 or code == 0x7F or 0xD800 <= code <= 0xDFFF:
            shown += f"\\u{code:04X}"
        else:
            shown += character
    return f'"{shown}"'


def near_layout(generator):
    """A text of the full layout with random digits, then up to four edits."""
    text = list("".join(generator.choice(DIGITS) if unit == "0" else unit for unit in "0000/00/00 00:00:00.00"))
    for _ in range(generator.randrange(5)):
        at = generator.randrange(len(text) + 1)
        edit = generator.randrange(5)
        unit = generator.choice(OTHER_UNITS + DIGITS)
        if edit == 0 and at < len(text):
            text[at] = unit
        elif edit == 1:
            text.insert(at, unit)
        elif edit == 2 and at < len(text):
            del text[at]
        elif edit == 3:
            del text[at:]
        else:
            text += [generator.choice(OTHER_UNITS + DIGITS) for _ in range(generator.randrange(4))]
    return "".join(text)


def is_line(text):
    """Whether the text area can hold the text as one line of its own:
    no line break in it, and no lone surrogate, which an address cannot
    carry."""
    return "\n" not in text and "\r" not in text and not re.search("[\ud800-\udfff]", text)


def text_table(reference):
    texts = []
    for text in reference_texts(reference) + ADVICE_TEXTS:
        if is_line(text) and text not in texts:
            texts.append(text)
    from_reference = len(texts)
    generator = random.Random(20040229)
    while len(texts) < TABLE_LINES:
        texts.append(near_layout(generator))
    return texts, from_reference


def formula_literal(text):
    """The text as a formula's string literal: ASCII as it stands, anything
    else as \\uXXXX escapes of its 16-bit units."""
    literal = ""
    for unit in text.encode("utf-16-le", "surrogatepass").hex(" ", 2).split():
        code = int(unit[2:] + unit[:2], 16)
        if code in (0x22, 0x5C):
            literal += "\\" + chr(code)
        elif 0x20 <= code < 0x7F:
            literal += chr(code)
        else:
            literal += f"\\u{code:04X}"
    return f'"{literal}"'


def ufhost_lines(ufhost, library, formulas):
    command = [ufhost] + (["--library", library] if library else []) + ["-"]
    result = subprocess.run(command, input="\n".join(formulas) + "\n", capture_output=True, text=True,
                            encoding="utf-8", timeout=120)
    lines = result.stdout.split("\n")[:-1]
    if result.returncode != 0 or len(lines) != len(formulas):
        sys.exit(f"FAILED: ufhost exited with {result.returncode} and {len(lines)} lines for {len(formulas)} "
                 f"formulas:\n{result.stderr}")
    return lines


def run_chromium(chromium, page, folder, opener):
    """The DOM of the page `opener` (markup) placed beside a copy of the
    page, once loading has settled."""
    shutil.copy(page, folder / "functions.html")
    (folder / "open.html").write_text('<!DOCTYPE html><meta charset="utf-8">' + opener, encoding="utf-8")
    command = chromium_command(folder / "profile", chromium) + [
        "--allow-file-access-from-files", "--virtual-time-budget=10000", "--dump-dom", (folder / "open.html").as_uri()]
    return run(command, "chromium --dump-dom", 90)


def opened_with(texts):
    """An opener that opens the page with the texts as ?try= lines; the
    address is too long for a command line."""
    query = "&".join("try=" + urllib.parse.quote(text, safe="") for text in texts)
    return '<script>location.replace("functions.html?' + query + '");</script>'


def typed_into(texts, day, seconds):
    """An opener that holds the page in a frame, types the texts into the
    text area and the DateTime into its fields once the playground has
    started, and copies the playground's two tables out of the frame."""
    return """<body><iframe id="page" src="functions.html"></iframe><script>
const frame = document.getElementById("page");
function typeAll() {
  const page = frame.contentDocument;
  const control = page.getElementById("playground-control");
  if (control === null || control.hidden || page.querySelector("#playground-results th + th") === null) {
    setTimeout(typeAll, 20);
    return;
  }
  const type = (id, value) => {
    const input = page.getElementById(id);
    input.value = value;
    input.dispatchEvent(new frame.contentWindow.Event("input"));
  };
  type("playground-lines", %s);
  type("playground-day", "%d");
  type("playground-seconds", "%d");
  for (const id of ["playground-results", "playground-datetime"]) {
    document.body.appendChild(document.importNode(page.getElementById(id), true));
  }
}
frame.addEventListener("load", typeAll);
</script>""" % (json.dumps("\n".join(texts)), day, seconds)


def compare(dom, texts, expected, text_functions):
    """The differences between the page's results and ufhost's lines, the
    number of lines the page shows and how long its update took."""
    rows, attributes = table_cells(dom, "playground-results")
    date_time_rows, _ = table_cells(dom, "playground-datetime")
    differences = []
    if len(rows) != len(texts):
        differences.append(f"the page shows {len(rows)} rows for {len(texts)} texts")
    for number, (text, row) in enumerate(zip(texts, rows)):
        if row[:1] != [shown_text(text)]:
            differences.append(f"row {number + 1} shows the text {row[:1]}, not {shown_text(text)}")
        wanted = expected[number * len(text_functions):(number + 1) * len(text_functions)]
        for function, cell, line in zip(text_functions, row[1:], wanted):
            if cell != line:
                differences.append(f"{function}({formula_literal(text)}): page {cell!r}, ufhost {line!r}")
        if len(row) != 1 + len(text_functions):
            differences.append(f"row {number + 1} has {len(row)} cells")
    wanted = expected[len(texts) * len(text_functions):]
    shown = date_time_rows[0][1:] if date_time_rows else []
    if shown != wanted:
        differences.append(f"the DateTime row: page {shown}, ufhost {wanted}")
    return differences, attributes.get("data-lines", "?"), float(attributes.get("data-update-ms", "nan"))


def expected_lines(args, texts, date_time):
    """ufhost's line for each string function of each text, then for each
    DateTime function of the DateTime (day number, seconds)."""
    formulas = [f"{function}({formula_literal(text)})" for text in texts
                for function in functions_taking(args.functions, "String")]
    formulas += [f"{function}(DateTime({date_time[0]}, {date_time[1]}))"
                 for function in functions_taking(args.functions, "dateTime")]
    return ufhost_lines(args.ufhost, args.library, formulas)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("page", "reference", "functions", "ufhost", "chromium"):
        parser.add_argument(f"--{name}", required=True)
    parser.add_argument("--library", help="the library ufhost loads, when not the one beside it")
    args = parser.parse_args()
    text_functions = functions_taking(args.functions, "String")
    date_time_functions = functions_taking(args.functions, "dateTime")

    texts, from_reference = text_table(args.reference)
    expected = expected_lines(args, texts, DEFAULT_DATETIME)
    differences = []
    times = []
    for _ in range(RUNS):
        with tempfile.TemporaryDirectory() as folder:
            dom = run_chromium(args.chromium, args.page, pathlib.Path(folder), opened_with(texts))
        run_differences, lines, milliseconds = compare(dom, texts, expected, text_functions)
        differences += [f"run {len(times) + 1}: {difference}" for difference in run_differences]
        times.append(milliseconds)
    print(f"{len(texts)} texts ({from_reference} of the reference and its advice, the rest generated near the "
          f"layout), {len(texts) * len(text_functions) + len(date_time_functions)} results compared with ufhost "
          f"in each of {RUNS} runs: {len(differences)} differences")

    with tempfile.TemporaryDirectory() as folder:
        dom = run_chromium(args.chromium, args.page, pathlib.Path(folder), typed_into(TYPED_TEXTS, *TYPED_DATETIME))
    typed_differences, _, _ = compare(dom, TYPED_TEXTS, expected_lines(args, TYPED_TEXTS, TYPED_DATETIME),
                                      text_functions)
    differences += [f"typed: {difference}" for difference in typed_differences]
    print(f"typed into the page, {len(TYPED_TEXTS)} lines and DateTime{TYPED_DATETIME}: "
          f"{len(typed_differences)} differences")

    print(f"benchmark: the playground filled its table of {lines} lines in "
          f"{', '.join(f'{time:.1f}' for time in times)} ms, median {statistics.median(times):.1f} ms")
    for difference in differences[:REPORTED_DIFFERENCES]:
        print("  " + difference)
    return 1 if differences else 0

if __name__ == "__main__":
    sys.exit(main())
