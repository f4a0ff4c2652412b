#!/usr/bin/python3
"""Runs, as written, every command that an unpacked package's INSTALL.txt
and functions.html give to run from the package folder: the tools/ufhost
commands, and on Linux the checksum commands. Each must exit 0 and print
something.

The host folders that INSTALL.txt's examples name are laid out first, as
an installation would lay them out: on Windows C:\\Host (the host's
program folder, with the stand-in as its locale library) and
C:\\Host\\UserFunctions (the library, its resource modules, and the
stand-in for a host that loads with LOAD_WITH_ALTERED_SEARCH_PATH) in the
Wine prefix; on Linux /opt/host/userfunctions and /opt/host/lib, on a
file system of the command's own mount namespace (unshare), so that
nothing outside it changes. The Windows commands run from a batch file
in Wine's cmd.exe, which hands the command line to the program as typed.

Prints one line per command; exits non-zero when one failed.

Usage: run_documented_commands.py linux|windows PACKAGE_FOLDER
"""

import html
import os
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile

PREFIXES = {"linux": ("tools/ufhost ", "sha256sum ", "grep "), "windows": ("tools\\ufhost.exe ",)}
LINUX_LAYOUT = """set -e
mount -t tmpfs tmpfs /opt
mkdir -p /opt/host/userfunctions /opt/host/lib
cp libdtstring.so mirzel*.so locale-library/libbrennic-1-0.so /opt/host/userfunctions/
cp locale-library/libbrennic-1-0.so /opt/host/lib/
"""


def commands(folder, system):
    """The commands of INSTALL.txt (lines of their own) and of the page (code elements)."""
    prefixes = PREFIXES[system]
    found = [line.strip() for line in (folder / "INSTALL.txt").read_text(encoding="utf-8").splitlines()
             if line.startswith("    ") and line.strip().startswith(prefixes)]
    page = (folder / "functions.html").read_text(encoding="utf-8")
    found += [html.unescape(code) for code in re.findall(r"<code>([^<]*)</code>", page)
              if html.unescape(code).startswith(prefixes)]
    return found


def lay_out_windows(folder):
    host = pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c" / "Host"
    functions = host / "UserFunctions"
    functions.mkdir(parents=True, exist_ok=True)
    for module in [folder / "dtstring.dll", *folder.glob("mirzel*.dll"), folder / "locale-library" / "brennic-1-0.dll"]:
        (functions / module.name).write_bytes(module.read_bytes())
    (host / "brennic-1-0.dll").write_bytes((folder / "locale-library" / "brennic-1-0.dll").read_bytes())


def run(folder, system, command):
    with tempfile.TemporaryDirectory() as scratch:
        if system == "windows":
            # A batch file keeps the command line as typed: Wine would quote
            # an argument of its own command line again.
            batch = pathlib.Path(scratch) / "command.cmd"
            batch.write_bytes(b"@echo off\r\n" + command.encode() + b"\r\n")
            argv = ["wine64", "cmd.exe", "/c", str(batch)]
        else:
            argv = ["unshare", "--mount", "--propagation", "private", "bash", "-c", LINUX_LAYOUT + command]
        result = subprocess.run(argv, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    return result.returncode, result.stdout.decode("utf-8", "replace").replace("\r", "")


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in PREFIXES:
        sys.exit(__doc__.strip().splitlines()[-1])
    system, folder = sys.argv[1], pathlib.Path(sys.argv[2])
    found = commands(folder, system)
    if system == "windows":
        lay_out_windows(folder)
    failed = 0
    if not found:
        print(f"FAILED: {folder.name} gives no command to run")
        failed += 1
    for command in found:
        status, output = run(folder, system, command)
        if status != 0 or not output.strip():
            failed += 1
            print(f"FAILED: {system}: {command}: exit status {status}\n{output}")
        else:
            print(f"ran: {system}: {shlex.quote(command)}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
