#!/usr/bin/env bash
# A library that a host loads for every report carries and needs nothing
# of the C++ runtime: no exception machinery (whose emergency pool
# libstdc++ allocates on every load and never frees), no RTTI, no library
# containers, defined or undefined. The symbols are those that LISTER prints for FILE: nm's for an
# ELF library, those of the PDB file for a Windows one, whose symbols lie
# there alone. Usage: check_no_cxx_runtime.sh FILE LISTER [ARGUMENT...]
set -euo pipefail
file=$1
shift
symbols=$("$@" "${file}")
if [[ -z "${symbols}" ]]; then
  echo "FAILED: ${file} has no symbol table to check"
  exit 1
fi
# glibc's own __cxa_finalize and __cxa_atexit, versioned @GLIBC, are the C
# library's, which every shared object uses.
found=$(grep -v '@GLIBC' <<<"${symbols}" | grep -E '__cxa_|__gxx_personality|emergency_pool|_ZTI|_ZSt|_ZNSt|_Znw|_Zdl' ||
  true)
if [[ -n "${found}" ]]; then
  printf 'FAILED: %s carries C++ runtime symbols:\n%s\n' "${file}" "$(head -20 <<<"${found}")"
  exit 1
fi
echo "no C++ runtime in ${file}"
