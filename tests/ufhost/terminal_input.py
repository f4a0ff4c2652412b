#!/usr/bin/python3
"""ufhost - with standard input a terminal and standard output a pipe.

A user types formulas at a terminal while a program reads the results
through a pipe: each result must arrive before ufhost waits for the next
line, although output into a pipe otherwise leaves a buffer at a time.

Usage: terminal_input.py UFHOST
"""
import os
import pty
import select
import subprocess
import sys
import termios
import time

FORMULAS = [b'DTSToDateW("2004/02/29")\n', b'DTSToSecondsW("2004/02/29 13:45:07.25")\n', b"Nowhere(1)\n"]
RESULTS = [b"2004-02-29 (day 2453064)\n", b"4950725\n", b"error: unknown function 'Nowhere'"]
# A result that is flushed arrives at once; this only bounds the wait for
# one that never comes while the input is open, on however busy a machine.
DEADLINE_SECONDS = 60.0


def read_line(pipe):
    """What the pipe delivers until a line end or the deadline."""
    received = b""
    deadline = time.monotonic() + DEADLINE_SECONDS
    while not received.endswith(b"\n"):
        ready, _, _ = select.select([pipe], [], [], max(deadline - time.monotonic(), 0))
        chunk = os.read(pipe, 4096) if ready else b""
        if not chunk:
            break
        received += chunk
    return received


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    master, slave = pty.openpty()
    attributes = termios.tcgetattr(slave)
    attributes[3] &= ~termios.ECHO  # the terminal shows no typed lines back
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    host = subprocess.Popen([sys.argv[1], "-"], stdin=slave, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    os.close(slave)
    failures = []
    for number, (formula, result) in enumerate(zip(FORMULAS, RESULTS), 1):
        os.write(master, formula)
        received = read_line(host.stdout.fileno())
        if not received.startswith(result):
            failures.append("line %d: %r arrived while the terminal was open, not %r" % (number, received, result))
            break
    os.write(master, attributes[6][termios.VEOF])
    status = host.wait()
    host.stdout.close()
    os.close(master)
    if not failures and status != 1:
        failures.append("exit status %d, not 1 for the unknown function" % status)
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
