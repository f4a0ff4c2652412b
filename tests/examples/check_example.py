#!/usr/bin/env python3
"""An example host against ufhost on the same library and texts.

Runs the example (the command after --) with a table of texts in the
folder given, and ufhost with the same library and locale library: the
example's catalog listing must be ufhost's, and its line for each text
must carry the day and seconds that ufhost prints for
DTSToDateTimeW("TEXT") and the hundredths it prints for
DateTimeToSeconds(DTSToDateTimeW("TEXT")).

  check_example.py --folder DIR --ufhost tools/ufhost \
      --library libdtstring.so --locale-library locale-library/libbrennic-1-0.so \
      [--emulator wine64] -- ./host
"""
import argparse
import re
import subprocess
import sys

TEXTS = [
    "2004/02/29 13:45:07",
    "2004/02/29 13:45:07.25",
    "2004/02/30 12:00:00",
    "2004/02/29 24:00:00",
    "1582/10/04 23:59:59",
    "1582/10/15 00:00:00",
    "-4713/01/01 00:00:00",
    "32767/12/31 23:59:59",
    "2004-02-29T13:45:07",
    " 2004/2/9 8:05:00",
    "2004/02/29",
    "13:45:07",
    "",
]

DAY = re.compile(r"\(day (-?\d+)\)|invalid date \((-?\d+)\)")
SECONDS = re.compile(r"\((-?\d+) s\)|invalid time \((-?\d+)\)")


def run(command, folder):
    result = subprocess.run(command, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    if result.returncode != 0:
        sys.exit(f"check_example: {' '.join(command)} exited with {result.returncode}: "
                 f"{result.stderr.decode(errors='replace')}")
    return result.stdout.decode("utf-8").replace("\r\n", "\n")


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def first_number(pattern, line):
    match = pattern.search(line)
    if match is None:
        sys.exit(f"check_example: ufhost printed {line!r}")
    return next(group for group in match.groups() if group is not None)


def expected_output(args):
    ufhost = args.emulator + [args.ufhost, "--locale-library", args.locale_library, "--library", args.library]
    lines = [run(ufhost, args.folder)]
    formulas = []
    for text in TEXTS:
        formulas += [f"DTSToDateTimeW({quoted(text)})", f"DateTimeToSeconds(DTSToDateTimeW({quoted(text)}))"]
    results = run(ufhost + formulas, args.folder).splitlines()
    for text, date_time, hundredths in zip(TEXTS, results[0::2], results[1::2]):
        lines.append(f'"{text}": day {first_number(DAY, date_time)}, seconds {first_number(SECONDS, date_time)}, '
                     f"hundredths {hundredths}\n")
    return "".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("folder", "ufhost", "library", "locale-library"):
        parser.add_argument(f"--{name}", required=True)
    parser.add_argument("--emulator", action="append", default=[])
    parser.add_argument("example", nargs="+")
    args = parser.parse_args()

    expected = expected_output(args)
    printed = run(args.emulator + args.example + TEXTS, args.folder)
    if printed != expected:
        difference = [f"  example: {a!r}\n  ufhost:  {b!r}" for a, b in
                      zip(printed.splitlines(), expected.splitlines()) if a != b]
        sys.exit(f"check_example: {' '.join(args.example)} differs from ufhost "
                 f"({len(printed.splitlines())} lines, ufhost {len(expected.splitlines())}):\n"
                 + "\n".join(difference[:5]))
    print(f"check_example: {' '.join(args.example)} prints what ufhost prints for {len(TEXTS)} texts")


if __name__ == "__main__":
    main()
