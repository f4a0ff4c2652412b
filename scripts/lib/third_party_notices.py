#!/usr/bin/python3
"""Writes THIRD-PARTY-NOTICES.txt for the binaries of a package folder.

What each shipped binary carries of others' work is read from the build:
for a Windows binary, the objects and source files its PDB file lists;
for a Linux binary, the objects and archive members of its link map and
the source files of its debug information. Every such file outside the
build is traced to the Debian package that installed it (dpkg -S), and
that package's copyright file is the notice. A file that no package owns,
or a package without a copyright file, fails the run: nothing is shipped
without its notice.

Usage: third_party_notices.py OUTPUT PACKAGE_FOLDER BUILD_FOLDER
"""

import collections
import os
import pathlib
import re
import subprocess
import sys

ELF_MAGIC = b"\x7fELF"
PE_MAGIC = b"MZ"
# Inputs of a GNU ld map: loaded objects, and archives that gave members.
MAP_INPUT = re.compile(r"^LOAD (/\S+\.o)$|^(/\S+\.a)\(", re.MULTILINE)
PDB_OBJECT = re.compile(r"^\s*Obj: `(.*)`:", re.MULTILINE)
PDB_FILE = re.compile(r"^\s*- \(.*?\) (.*)$", re.MULTILINE)
# The partitions of the library's own code that gcc's link-time optimiser
# writes to temporary files and links.
LTO_PARTITION = re.compile(r"\.(ltrans\d*\.ltrans|debug\.temp)\.o$")


def run(*command):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True).stdout


def pe_inputs(build, binary):
    pdb = build / "bin" / (binary.stem + ".pdb")
    modules = run("llvm-pdbutil-14", "dump", "--modules", "--files", str(pdb))
    return PDB_OBJECT.findall(modules) + PDB_FILE.findall(modules)


def elf_inputs(build, binary):
    from elftools.elf.elffile import ELFFile

    link_map = (build / "link-maps" / (binary.name + ".map")).read_text()
    found = [loaded or archive for loaded, archive in MAP_INPUT.findall(link_map)]
    with open(build / "bin" / binary.name, "rb") as file:
        elf = ELFFile(file)
        if elf.has_dwarf_info():
            dwarf = elf.get_dwarf_info()
            for unit in dwarf.iter_CUs():
                program = dwarf.line_program_for_CU(unit)
                if program is None:
                    continue
                folders = list(program["include_directory"])
                if program.header.version < 5:  # before DWARF 5, folder 0 is the compilation folder
                    folders.insert(0, unit.get_top_DIE().attributes["DW_AT_comp_dir"].value)
                for entry in program["file_entry"]:
                    folder = folders[entry.dir_index] if entry.dir_index < len(folders) else b""
                    found.append(os.path.join(folder, entry.name).decode("utf-8", "replace"))
    return found


def foreign(paths, source):
    """The absolute paths of files outside the sources and the build, as installed."""
    kept = set()
    for path in paths:
        if path.startswith("/") and not path.startswith(str(source) + "/") and not LTO_PARTITION.search(path):
            kept.add(os.path.realpath(path))
    return kept


def owners(paths):
    """Each path's Debian packages; a path that none owns maps to an empty list."""
    found = {path: [] for path in paths}
    result = subprocess.run(["dpkg-query", "-S", *sorted(paths)], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    for line in result.stdout.splitlines():
        packages, _, path = line.partition(": ")
        if path in found:
            found[path] = [package.split(":")[0] for package in packages.split(", ")]
    return found


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    output, folder, build = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    source = pathlib.Path(__file__).resolve().parents[2]
    used_by = collections.defaultdict(set)  # copyright file -> binaries
    packages_of = collections.defaultdict(set)  # copyright file -> packages
    problems = []
    for binary in sorted(path for path in folder.rglob("*") if path.is_file()):
        magic = binary.read_bytes()[:4]
        if magic == ELF_MAGIC:
            inputs = elf_inputs(build, binary)
        elif magic[:2] == PE_MAGIC:
            inputs = pe_inputs(build, binary)
        else:
            continue
        shipped = binary.relative_to(folder).as_posix()
        for path, packages in sorted(owners(foreign(inputs, source)).items()):
            if not packages:
                problems.append(f"{shipped}: {path} comes from no Debian package")
            for package in packages:
                notice = pathlib.Path("/usr/share/doc", package, "copyright")
                if not notice.is_file():
                    problems.append(f"{shipped}: package {package} of {path} has no copyright file")
                    continue
                used_by[notice.resolve()].add(shipped)
                packages_of[notice.resolve()].add(package)
    if problems:
        sys.exit("third-party notices incomplete:\n  " + "\n  ".join(problems))
    parts = ["Third-party notices\n\n"
             "The binaries of this package carry code of the following software, linked in statically\n"
             "or compiled in from its headers. Each notice below is the copyright file of the Debian\n"
             "package the code was built from, naming its authors and licence (for the GCC runtime\n"
             "libraries, the GCC Runtime Library Exception).\n"]
    for notice in sorted(used_by, key=lambda path: sorted(packages_of[path])):
        parts.append("\n" + "=" * 78 + "\n"
                     f"{', '.join(sorted(packages_of[notice]))}\n"
                     f"in: {', '.join(sorted(used_by[notice]))}\n"
                     + "=" * 78 + "\n\n" + notice.read_text(encoding="utf-8", errors="replace"))
    output.write_text("".join(parts), encoding="utf-8")


if __name__ == "__main__":
    main()
