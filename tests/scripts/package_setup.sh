#!/usr/bin/env bash
# The package set-up of scripts/lib/common.sh as root on a machine that
# lacks a package, with the package tool stood in for: one line says what
# it installs and where the tool's output goes, which the log then holds;
# a failed installation shows the log's last lines and exits 1.
# Usage: package_setup.sh SOURCE_DIR
set -uo pipefail
source "$1/scripts/lib/common.sh"
work="$(mktemp -d)"
trap 'rm -rf "${work}"' EXIT
cd "${work}" || exit 1

id() { echo 0; }
dpkg-query() { return 1; } # nothing is installed
apt-get() {
  echo "apt-get $*"
  seq -f "progress line %g" 60
  if [[ $1 == install && -n ${FAIL_INSTALL:-} ]]; then
    echo "E: Unable to locate package frobnicator"
    return 100
  fi
}

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

(ensure_packages frobnicator) >out.txt 2>err.txt
status=$?
((status == 0)) || fail "the installation ended with exit status ${status}"
[[ ! -s out.txt ]] || fail "standard output holds: $(head -3 out.txt)"
[[ $(wc -l <err.txt) -eq 1 && $(cat err.txt) == *frobnicator*"${PACKAGE_LOG}"* ]] ||
  fail "standard error is not one line naming the package and the log: $(head -3 err.txt)"
grep -q "^apt-get install .*frobnicator" "${PACKAGE_LOG}" && grep -q "^progress line 60$" "${PACKAGE_LOG}" ||
  fail "${PACKAGE_LOG} lacks the package tool's output"

(FAIL_INSTALL=1 ensure_packages frobnicator) >out.txt 2>err.txt
status=$?
((status == 1)) || fail "a failed installation ended with exit status ${status}, not 1"
grep -q "^E: Unable to locate package frobnicator$" err.txt ||
  fail "a failed installation does not show the log's last line: $(tail -3 err.txt)"
! grep -q "^progress line 1$" err.txt || fail "a failed installation shows the whole log"

((failures == 0)) || exit 1
echo "the set-up said what it installs in one line and kept the package tool's output in ${PACKAGE_LOG}"
