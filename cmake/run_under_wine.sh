#!/bin/sh
# Runs a Windows test program under Wine: run_under_wine.sh WINE PROGRAM
# [ARGUMENTS...]. A program that fails is named on standard error with its
# exit status and how long it ran, since one that ends at once leaves
# nothing else behind to tell a start-up failure of the emulator from one
# of the program.
wine="$1"
shift
start=$(date +%s%N)
"${wine}" "$@"
status=$?
if [ "${status}" -ne 0 ]; then
  elapsed=$((($(date +%s%N) - start) / 1000000))
  echo "run_under_wine: ${1##*/} ended with exit status ${status} after ${elapsed} ms" >&2
fi
exit "${status}"
