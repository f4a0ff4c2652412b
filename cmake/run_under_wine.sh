#!/bin/sh
# Runs a Windows test program under Wine: run_under_wine.sh WINE PROGRAM
# [ARGUMENTS...]. A program that fails is named on standard error with its
# exit status and how long it ran.
#
# Now and then the emulator itself fails to start a program: it ends with
# exit status 1 after a few milliseconds, before the program has run and
# without output, where the quickest real start takes 45 ms or more. Only
# that is run once more; it is told on standard error, and with
# RUN_UNDER_WINE_RETRIES set, the program and the second run's exit status
# are added to that file as a line.
wine="$1"
shift
program="${1##*/}"
# The emulator's start-up failure ends sooner than this.
start_failure_ms=25

run() {
  start=$(date +%s%N)
  "${wine}" "$@"
  status=$?
  elapsed=$((($(date +%s%N) - start) / 1000000))
}

run "$@"
if [ "${status}" -eq 1 ] && [ "${elapsed}" -lt "${start_failure_ms}" ]; then
  echo "run_under_wine: ${program} ended with exit status 1 after ${elapsed} ms, before it ran: once more" >&2
  run "$@"
  if [ -n "${RUN_UNDER_WINE_RETRIES:-}" ]; then
    echo "${program} ${status}" >>"${RUN_UNDER_WINE_RETRIES}"
  fi
fi
if [ "${status}" -ne 0 ]; then
  echo "run_under_wine: ${program} ended with exit status ${status} after ${elapsed} ms" >&2
fi
exit "${status}"
