"""Headless Chromium as the browser checks of the function reference run
it: a profile of its own, no network chatter, and a process group that a
timeout ends whole, since the browser's helper processes hold its output
open after it."""
import os
import shutil
import signal
import subprocess
import sys

def chromium_command(user_data_dir, browser=None):
    """The command line of a headless Chromium with the profile folder
    given; `browser`, a path or a name looked up on PATH, defaults to
    chromium."""
    browser = shutil.which(browser or "chromium") or "/usr/bin/chromium"
    if not os.access(browser, os.X_OK):
        sys.exit(f"FAILED: {browser} is not installed (Debian package chromium)")
    command = [browser, "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", f"--user-data-dir={user_data_dir}"]
    if os.geteuid() == 0:
        command.append("--no-sandbox")  # Chromium refuses to run as root otherwise
    return command


def run(command, what, timeout_seconds):
    """Runs a command in a process group of its own and returns its
    standard output; after `timeout_seconds` the whole group ends."""
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
    try:
        stdout, stderr = process.communicate(timeout=timeout_seconds)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        sys.exit(f"FAILED: {what} took longer than {timeout_seconds} s")
    if process.returncode != 0:
        sys.exit(f"FAILED: {what} exited with {process.returncode}:\n{stderr.decode(errors='replace')[-2000:]}")
    return stdout.decode("utf-8", errors="replace")
