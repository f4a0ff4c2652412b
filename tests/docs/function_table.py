"""The rows of the functions table, host_interface/function_table.inc, as
the checks of the reference and its page read them."""
import collections
import pathlib
import re

# A row of the table:
# DTSTRING_FUNCTION(index, name, kind, argument, computation, stringId, word)
ROW = re.compile(r"^DTSTRING_FUNCTION\((\d+), (\w+), (\w+), (\w+),", re.MULTILINE)
Row = collections.namedtuple("Row", "index name kind argument")


def rows_of(text):
    """The table's rows in TEXT, in the table's order."""
    return [Row(int(index), name, kind, argument) for index, name, kind, argument in ROW.findall(text)]


def read_rows(path):
    """The rows of the table file at PATH."""
    return rows_of(pathlib.Path(path).read_text(encoding="utf-8"))
