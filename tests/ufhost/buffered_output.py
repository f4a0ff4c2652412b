#!/usr/bin/python3
"""ufhost - writes into a pipe a buffer at a time, to a terminal at once.

With standard input and output both pipes, results of the formulas read so
far stay in ufhost's buffer while it waits for more input: nothing arrives
while its input is open, and every line arrives, in order, at its end.
With standard output a terminal and standard input a pipe, each result
reaches the terminal while the input is still open.

Usage: buffered_output.py UFHOST
"""
import os
import pty
import select
import subprocess
import sys
import termios
import time

FORMULA = b'DTSToDateW("2004/02/29")\n'
RESULT = b"2004-02-29 (day 2453064)\n"
COUNT = 100
# How long output that must not come yet is waited for.
QUIET_SECONDS = 1.0
# How long a result that must come is waited for: it comes in well under a
# second, but a busy machine may hold ufhost back far longer.
RESULT_SECONDS = 60.0


def into_pipe(ufhost):
    host = subprocess.Popen([ufhost, "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    host.stdin.write(FORMULA * COUNT)
    host.stdin.flush()
    ready, _, _ = select.select([host.stdout], [], [], QUIET_SECONDS)
    early = host.stdout.read1(65536) if ready else b""
    host.stdin.close()
    output = early + host.stdout.read()
    status = host.wait()
    failures = []
    if early:
        failures.append("into a pipe: output arrived while the input was still open: %r" % early[:80])
    if output != RESULT * COUNT:
        failures.append("into a pipe: the output was not %d result lines: %r" % (COUNT, output[:200]))
    if status != 0:
        failures.append("into a pipe: exit status %d" % status)
    return failures


def read_terminal(master, wanted):
    """What the terminal shows until `wanted` bytes or RESULT_SECONDS."""
    shown = b""
    deadline = time.monotonic() + RESULT_SECONDS
    while len(shown) < wanted:
        ready, _, _ = select.select([master], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            break
        try:
            chunk = os.read(master, 4096)
        except OSError:
            break
        if not chunk:
            break
        shown += chunk
    return shown


def to_terminal(ufhost):
    master, slave = pty.openpty()
    attributes = termios.tcgetattr(slave)
    attributes[1] &= ~termios.ONLCR  # the terminal shows line ends as written
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    host = subprocess.Popen([ufhost, "-"], stdin=subprocess.PIPE, stdout=slave)
    os.close(slave)
    failures = []
    for line in range(1, 4):
        host.stdin.write(FORMULA)
        host.stdin.flush()
        shown = read_terminal(master, len(RESULT))
        if shown != RESULT:
            failures.append("to a terminal: line %d showed %r while the input was open, not %r"
                            % (line, shown, RESULT))
            break
    host.stdin.close()
    status = host.wait()
    os.close(master)
    if status != 0:
        failures.append("to a terminal: exit status %d" % status)
    return failures


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    failures = into_pipe(sys.argv[1]) + to_terminal(sys.argv[1])
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
