#!/usr/bin/python3
"""Writes an installed Linux package's INSTALL.txt with the symbol versions
that its ELF files need from the system's libraries, read from their
version needs (.gnu.version_r).

  symbol_versions.py TEXT FOLDER
      FOLDER/INSTALL.txt: TEXT with its line "  {symbol versions}" replaced
      by, for each ELF file of FOLDER that needs any, its path and under it
      each library with its versions, oldest first.
"""

import pathlib
import re
import sys
import textwrap

from elftools.elf.elffile import ELFFile
from elftools.elf.gnuversions import GNUVerNeedSection

MARKER = "  {symbol versions}"
WIDTH = 76


def version_key(name):
    """GLIBCXX_3.4.9 before GLIBCXX_3.4.11: the name, then its numbers."""
    prefix, _, number = name.partition("_")
    return prefix, [int(part) for part in re.findall(r"\d+", number)]


def needs(path):
    """{library: [version, ...]} that the ELF file at PATH needs."""
    with open(path, "rb") as file:
        found = {}
        for section in ELFFile(file).iter_sections():
            if isinstance(section, GNUVerNeedSection):
                for needed, versions in section.iter_versions():
                    found.setdefault(needed.name, []).extend(version.name for version in versions)
        return {library: sorted(set(names), key=version_key) for library, names in found.items()}


def requirement_lines(folder):
    lines = []
    for path in sorted(path for path in folder.rglob("*") if path.is_file() and path.read_bytes()[:4] == b"\x7fELF"):
        found = needs(path)
        if not found:
            continue
        lines.append(f"    {path.relative_to(folder).as_posix()}")
        for library in sorted(found):
            lines += textwrap.wrap(" ".join(found[library]), WIDTH, initial_indent=f"      {library}: ",
                                   subsequent_indent="        ", break_on_hyphens=False)
    return lines


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    template, folder = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    text = template.read_text(encoding="utf-8").split("\n")
    if MARKER not in text:
        sys.exit(f"symbol_versions.py: no line {MARKER.strip()} in {template}")
    at = text.index(MARKER)
    text[at:at + 1] = requirement_lines(folder)
    (folder / "INSTALL.txt").write_text("\n".join(text), encoding="utf-8")


if __name__ == "__main__":
    main()
