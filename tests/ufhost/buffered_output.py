#!/usr/bin/python3
"""ufhost - writes into a pipe a buffer at a time, not a line at a time.

Usage: buffered_output.py UFHOST

With standard input and output both pipes, results of the formulas read so
far stay in ufhost's buffer while it waits for more input: nothing arrives
while its input is open, and every line arrives, in order, at its end.
"""
import select
import subprocess
import sys

FORMULA = b'DTSToDateW("2004/02/29")\n'
RESULT = b"2004-02-29 (day 2453064)\n"
COUNT = 100


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    host = subprocess.Popen([sys.argv[1], "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    host.stdin.write(FORMULA * COUNT)
    host.stdin.flush()
    # A second is ample for a line-at-a-time writer to deliver a result.
    ready, _, _ = select.select([host.stdout], [], [], 1.0)
    early = host.stdout.read1(65536) if ready else b""
    host.stdin.close()
    output = early + host.stdout.read()
    status = host.wait()
    failures = []
    if early:
        failures.append("output arrived while the input was still open: %r" % early[:80])
    if output != RESULT * COUNT:
        failures.append("the output was not %d result lines: %r" % (COUNT, output[:200]))
    if status != 0:
        failures.append("exit status %d" % status)
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
