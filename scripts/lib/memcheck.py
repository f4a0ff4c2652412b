#!/usr/bin/env python3
"""Runs programs under valgrind memcheck and fails on any report.

    memcheck.py SUPPRESSIONS BUILD_DIR [LINUX_ARCHIVE]

Runs every CTest test of BUILD_DIR labelled "memcheck" under memcheck, and,
given the Linux package archive, the packaged library through its own
tools/ufhost on texts in heap blocks of their exact size: once unpacked
with its -debug archive over it, as a support engineer lays them out (each
FILE.debug beside its binary), and once stripped alone. Where debug
information is present the runs use the suppression file without its
entries for the stripped library, so that only the entries that name the
loads' lines can match. A third run, on a copy of the stripped library
with a bad 16-byte read planted in a function that reads no text, passes
only when memcheck reports that read alone: the suppressions still see a
fault of the library as it ships, and still hide its allowed loads.
Prints one PASS or FAIL line per run and ends with
"memcheck: N passed, N failed"; exits non-zero when a run failed.
"""
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time

from elftools.elf.elffile import ELFFile

LABEL = "memcheck"
# The entries for a stripped library, whose names begin so.
STRIPPED_ENTRIES = "dtstring-stripped-"
VALGRIND = ["valgrind", "-q", "--error-exitcode=99", "--leak-check=full", "--errors-for-leak-kinds=definite",
            "--num-callers=40"]
# The planted bad read: the first instructions of an entry point that does
# nothing and that ufhost calls before the formulas become
# movdqu xmm0, [rsp - 256]; ret, a 16-byte read below the stack pointer
# and past the 128 bytes that a function may use there.
PLANTED_FUNCTION = "UFStartJob"
PLANTED_CODE = bytes.fromhex("f30f6f842400ffffff" "c3")
PLANTED_REPORT = "Invalid read of size 16"
# The white space before the date changes each text's length, and with it
# where its heap block ends within an aligned group; a text shorter than
# the date's layout makes the layout check read past its terminator.
FORMULAS = [('DTSToDateW("%s2004/02/29")' % (" " * n), "2004-02-29 (day 2453064)") for n in range(0, 40)] + [
    ('DTSToDateW("2004")', "2004-01-01 (day 2453005)"),
    ('DTSToTimeStringW("2004/02/29 13:45:07.25")', '"13:45:07.25"'),
    ('DTSToSecondsW("2004/02/29 13:45:07.25")', "4950725"),
    ('DTSToDateTimeW("2004/02/29 13:45:07")', "2004-02-29 (day 2453064), 13:45:07 (49507 s)"),
    ('DTSToTimeFieldW("2004/02/29 13:45:07")', "13:45:07 (49507 s)"),
] + [
    # The time part of a long text, all of it after the date's 11 units,
    # is copied in whole groups, and the lengths put its terminator at each
    # unit of a group.
    ('DTSToTimeStringW("%s")' % ("x" * n), '"%s"' % ("x" * (n - 11))) for n in range(100, 132)
]


def without_entries(suppressions, prefix, folder):
    """A copy of the suppression file without the entries whose names begin with `prefix`."""
    with open(suppressions, encoding="utf-8") as source:
        text = source.read()
    narrowed, count = re.subn(r"\{\n\s*" + re.escape(prefix) + r"[^\n]*\n.*?\}\n", "", text, flags=re.S)
    if count == 0:
        sys.exit("memcheck: no entry %s... in %s" % (prefix, suppressions))
    path = os.path.join(folder, "narrow.supp")
    with open(path, "w", encoding="utf-8") as copy:
        copy.write(narrowed)
    return path


def labelled_tests(build_dir):
    listing = subprocess.run(["ctest", "--test-dir", build_dir, "-L", LABEL, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    for test in json.loads(listing)["tests"]:
        properties = {item["name"]: item["value"] for item in test.get("properties", [])}
        yield test["name"], test["command"], properties.get("WORKING_DIRECTORY", build_dir)


def unpack(archive, folder):
    with tarfile.open(archive) as tar:
        tar.extractall(folder)
    (name,) = os.listdir(folder)
    return os.path.join(folder, name)


def package_runs(archive, scratch):
    debug_archive = archive.replace(".tar.gz", "-debug.tar.gz")
    with_debug = unpack(archive, os.path.join(scratch, "with-debug"))
    with tarfile.open(debug_archive) as tar:
        tar.extractall(os.path.dirname(with_debug))
    stripped = unpack(archive, os.path.join(scratch, "stripped"))
    planted = os.path.join(scratch, "planted", os.path.basename(stripped))
    shutil.copytree(stripped, planted, symlinks=True)
    plant_bad_read(os.path.join(planted, "libdtstring.so"))
    for title, folder, narrow, report in (
            ("packaged library with its .debug", with_debug, True, None),
            ("packaged library, stripped", stripped, False, None),
            ("packaged library, stripped, with a planted bad read", planted, False, PLANTED_REPORT)):
        command = [os.path.join(folder, "tools", "ufhost"), "--locale-library",
                   os.path.join(folder, "locale-library", "libbrennic-1-0.so"), "-"]
        yield title, command, folder, narrow, report


def plant_bad_read(library):
    """Writes PLANTED_CODE over PLANTED_FUNCTION in the library, within the
    room before the next symbol."""
    with open(library, "rb") as file:
        elf = ELFFile(file)
        symbols = elf.get_section_by_name(".dynsym")
        (symbol,) = symbols.get_symbol_by_name(PLANTED_FUNCTION)
        start = symbol["st_value"]
        code = elf.get_section(symbol["st_shndx"])
        offset = start - code["sh_addr"] + code["sh_offset"]
        end = min([other["st_value"] for other in symbols.iter_symbols() if other["st_value"] > start] +
                  [code["sh_addr"] + code["sh_size"]])
    if end - start < len(PLANTED_CODE):
        sys.exit("memcheck: no room for the planted read in %s of %s" % (PLANTED_FUNCTION, library))
    with open(library, "r+b") as file:
        file.seek(offset)
        file.write(PLANTED_CODE)


def error_headings(report):
    """The first line of each error in a memcheck log."""
    return [line.split(" ", 1)[1] for line in report.splitlines() if re.match(r"==\d+== \S", line)]


def run(title, command, folder, suppressions, formulas, planted_report=None):
    """Runs the command under memcheck; fails on any report, or, given
    `planted_report`, unless that error in PLANTED_FUNCTION is the only one."""
    started = time.monotonic()
    with tempfile.NamedTemporaryFile(mode="r", suffix=".log") as log:
        result = subprocess.run(VALGRIND + ["--suppressions=" + suppressions, "--log-file=" + log.name] + command,
                                cwd=folder, capture_output=True, text=True, timeout=900,
                                input="".join(formula + "\n" for formula, _ in formulas) if formulas else None)
        report = log.read()
    problems = []
    if planted_report:
        if result.returncode != 99 or error_headings(report) != [planted_report] or \
                ": " + PLANTED_FUNCTION + " (" not in report:
            problems.append("exit status %d, not the planted %s in %s alone:\n%s"
                            % (result.returncode, planted_report, PLANTED_FUNCTION, report))
    else:
        if result.returncode != 0:
            problems.append("exit status %d" % result.returncode)
        if report.strip():
            problems.append("memcheck reported:\n" + report)
    if formulas and result.stdout.splitlines() != [expected for _, expected in formulas]:
        problems.append("standard output:\n" + result.stdout)
    elapsed = time.monotonic() - started
    if problems:
        tail = "" if formulas else result.stdout[-3000:]
        return False, "FAIL %s (%.0f s): %s\n%s%s" % (title, elapsed, "; ".join(problems), tail, result.stderr[-3000:])
    return True, "PASS %s (%.0f s)" % (title, elapsed)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    suppressions, build_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory() as scratch:
        narrow = without_entries(suppressions, STRIPPED_ENTRIES, scratch)
        jobs = [(name, command, folder, narrow, None) for name, command, folder in labelled_tests(build_dir)]
        passed, failed = 0, 0
        if not jobs:
            print("FAIL no test carries the label " + LABEL)
            failed += 1
        if len(sys.argv) == 4:
            for title, command, folder, narrowed, report in package_runs(sys.argv[3], scratch):
                jobs.append((title, command, folder, narrow if narrowed else suppressions, FORMULAS, report))
        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            for good, line in pool.map(lambda job: run(*job), jobs):
                print(line, flush=True)
                passed, failed = passed + good, failed + (not good)
    print("memcheck: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
