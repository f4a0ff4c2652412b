#!/usr/bin/env bash
# The built files as a host's loader and a packager see them: the library
# exports exactly its ten entry points and takes the locale library's
# three operations by ordinal (Windows) or links it beside itself (Linux);
# the locale library exports those three and nothing else; the German
# module carries no code; and an installation holds the three files,
# INSTALL.txt and the self-contained function reference, nothing more.
# Usage: check_binaries.sh pe|elf BUILD_DIR CMAKE TOOL...  (pe: objdump; elf: nm readelf)
set -euo pipefail

format=$1 build=$2 cmake=$3
shift 3
bin=${build}/bin
failures=0

expect() { # description expected actual
  if [[ "$2" != "$3" ]]; then
    printf 'FAILED: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
words() { sort | tr '\n' ' ' | sed 's/ $//'; }

entry_points=$(printf '%s\n' UF12GetFunctionDefinitions UF12CallFunction UF12CallMemCalcFunction \
  UF12ErrorRecovery UFInitialize UFTerminate UFGetVersion UFStartJob UFEndJob UFSetProductLocale | words)

if [[ ${format} == pe ]]; then
  objdump=$1
  names_of() { "${objdump}" -p "$1" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk 'NR > 1 && NF { print $NF }' | words; }
  imports_from() { # dll: one line per thunk after its "DLL Name" line, ordinal/name
    "${objdump}" -p "${bin}/dtstring.dll" | awk -v dll="$1" '
      /DLL Name:/ { inside = ($3 == dll); next }
      inside && /^[[:space:]]*$/ { inside = 0 }
      inside && $1 ~ /^[0-9a-f]+$/ { print $1, $3 }' |
      while read -r thunk name; do
        if [[ ${thunk} == 8000000000000* ]]; then # the ordinal flag
          echo "$((16#${thunk:13}))/${name}"
        else
          echo "by-name/${name}"
        fi
      done
  }
  expect "dtstring.dll exports the ten entry points by name" "${entry_points}" "$(names_of "${bin}/dtstring.dll")"
  expect "dtstring.dll imports brennic-1-0.dll by ordinal only" "50/<none> 51/<none> 53/<none>" \
    "$(imports_from brennic-1-0.dll | words)"
  expect "brennic-1-0.dll exports no names" "" "$(names_of "${bin}/brennic-1-0.dll")"
  expect "brennic-1-0.dll exports ordinals 50, 51, 53" "50 51 53" \
    "$("${objdump}" -p "${bin}/brennic-1-0.dll" | sed -n 's/.*+base\[ *\([0-9]*\)\].*/\1/p' | words)"
  expect "mirzel1031.dll has no entry point" "0000000000000000" \
    "$("${objdump}" -p "${bin}/mirzel1031.dll" | awk '/AddressOfEntryPoint/ { print $2 }')"
  expect "mirzel1031.dll imports nothing" "" "$("${objdump}" -p "${bin}/mirzel1031.dll" | grep 'DLL Name' || true)"
  installed="INSTALL.txt brennic-1-0.dll dtstring.dll functions.html mirzel1031.dll"
else
  nm=$1 readelf=$2
  defined() { "${nm}" -D --defined-only "$1" | awk '{ print $NF }' | words; }
  dynamic() { "${readelf}" -d "$1" | sed -n "s/.*(\($2\)).*\[\(.*\)\]/\2/p" | words; }
  expect "libdtstring.so defines exactly the ten entry points" "${entry_points}" "$(defined "${bin}/libdtstring.so")"
  expect "libbrennic-1-0.so defines exactly its three operations" \
    "CloseResourceModule LoadResourceString OpenResourceModule" "$(defined "${bin}/libbrennic-1-0.so")"
  expect "libdtstring.so needs libbrennic-1-0.so" "libbrennic-1-0.so libc.so.6" "$(dynamic "${bin}/libdtstring.so" NEEDED)"
  expect "libdtstring.so looks beside itself" '$ORIGIN' "$(dynamic "${bin}/libdtstring.so" RUNPATH)"
  expect "mirzel1031.so needs nothing" "" "$(dynamic "${bin}/mirzel1031.so" NEEDED)"
  expect "mirzel1031.so has no executable segment" "" \
    "$("${readelf}" -lW "${bin}/mirzel1031.so" | awk '$1 == "LOAD" && $(NF - 1) ~ /E/' || true)"
  installed="INSTALL.txt functions.html libbrennic-1-0.so libdtstring.so mirzel1031.so"
fi

prefix=$(mktemp -d)
trap 'rm -rf "${prefix}"' EXIT
"${cmake}" --install "${build}" --prefix "${prefix}" >/dev/null
expect "an installation holds the library, its companions, INSTALL.txt and functions.html" "${installed}" \
  "$(cd "${prefix}" && find . -type f | sed 's|^\./||' | words)"
expect "the installed functions.html loads nothing from elsewhere" "" \
  "$(grep -oiE '<(script|link|img|iframe|object)[ >]|@import|url\(' "${prefix}/functions.html" || true)"
if [[ ${format} == elf ]]; then
  expect "the installed libdtstring.so looks beside itself" '$ORIGIN' "$(dynamic "${prefix}/libdtstring.so" RUNPATH)"
fi

if ((failures > 0)); then
  echo "${failures} check(s) failed"
  exit 1
fi
echo "all checks passed"
