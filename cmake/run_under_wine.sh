#!/bin/sh
# Runs a Windows test program under Wine: run_under_wine.sh WINE PROGRAM
# [ARGUMENTS...]. A program that fails is named on standard error with its
# exit status and how long it ran.
#
# Now and then the emulator itself fails to start a program: it ends with
# exit status 1 after a few milliseconds, before the program has run and
# without output. A program that has run can end as quickly with status 1
# (ufhost on a bad formula), but it has written something: so the run's
# standard input is kept, its output is collected, and only a quick status
# 1 without any output is run once more, on the same input. That is told
# on standard error, and with RUN_UNDER_WINE_RETRIES set, the program and
# the second run's exit status are added to that file as a line. With a
# terminal on standard input the program runs once, as it is.
wine="$1"
shift
program="${1##*/}"
# The emulator's start-up failure ends sooner than this.
start_failure_ms=25

if [ -t 0 ]; then
  "${wine}" "$@"
  exit $?
fi

scratch="$(mktemp -d)"
trap 'rm -rf "${scratch}"' EXIT
cat >"${scratch}/input" 2>/dev/null || :

run() {
  start=$(date +%s%N)
  "${wine}" "$@" <"${scratch}/input" >"${scratch}/output" 2>"${scratch}/errors"
  status=$?
  elapsed=$((($(date +%s%N) - start) / 1000000))
}

run "$@"
if [ "${status}" -eq 1 ] && [ "${elapsed}" -lt "${start_failure_ms}" ] &&
  [ ! -s "${scratch}/output" ] && [ ! -s "${scratch}/errors" ]; then
  echo "run_under_wine: ${program} ended with exit status 1 after ${elapsed} ms, before it ran: once more" >&2
  run "$@"
  if [ -n "${RUN_UNDER_WINE_RETRIES:-}" ]; then
    echo "${program} ${status}" >>"${RUN_UNDER_WINE_RETRIES}"
  fi
fi
cat "${scratch}/output"
cat "${scratch}/errors" >&2
if [ "${status}" -ne 0 ]; then
  echo "run_under_wine: ${program} ended with exit status ${status} after ${elapsed} ms" >&2
fi
exit "${status}"
