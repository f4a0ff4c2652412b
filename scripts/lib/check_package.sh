#!/usr/bin/env bash
# The package as a host integrator gets it: scripts/package run in two
# clones of HEAD in folders of different names with one SOURCE_DATE_EPOCH
# gives byte-identical archives; the library's BuildDate is that time; the
# extracted packages evaluate a formula with tools/ufhost (the Windows one
# under Wine, already started by the caller) once the stand-in is copied
# beside the library; both carry the same functions.html, whose playground
# in headless Chromium gives what the package's ufhost gives; each binary
# names its FILE.debug, which the -debug archive holds; and a relink after
# touching a source, without SOURCE_DATE_EPOCH, gives a new BuildDate, with
# no work for a build after it. Prints one line per failed check and ends
# with PASS or FAIL.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1

epoch=1234567890
epoch_date=2009/02/13:23:31:30
formula='DTSToDateW("2004/02/29")'
value='2004-02-29 (day 2453064)'
scratch="$(mktemp -d)"
trap 'rm -rf "${scratch}"' EXIT
first="${scratch}/x1/a"
second="${scratch}/x2/longer-name/b"
failures=0

failed() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The "BuildDate" value of a PE file's version information, read with pefile.
build_date() {
  /usr/bin/python3 - "$1" <<'EOF'
import sys
import pefile
pe = pefile.PE(sys.argv[1], fast_load=True)
pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
values = [table.entries[b"BuildDate"].decode("utf-8")
          for info in getattr(pe, "FileInfo", [[]])[0] for table in getattr(info, "StringTable", [])
          if b"BuildDate" in table.entries]
if not values:
    sys.exit("no BuildDate in " + sys.argv[1])
print(values[0])
EOF
}

for clone in "${first}" "${second}"; do
  git clone -q . "${clone}"
  if ! (cd "${clone}" && SOURCE_DATE_EPOCH=${epoch} scripts/package >"${clone}.log" 2>&1); then
    failed "scripts/package in ${clone}:"
    tail -20 "${clone}.log"
  fi
done

archives="$(cd "${first}/dist" && ls)"
[[ "$(wc -w <<<"${archives}")" -eq 4 ]] || failed "four archives expected, found: ${archives}"
[[ "${archives}" == "$(cd "${second}/dist" && ls)" ]] || failed "the two runs wrote different archives"
# The members that are missing from one archive or differ between the two.
differing_members() { # archive archive
  /usr/bin/python3 - "$1" "$2" <<'EOF'
import sys, tarfile, zipfile
def members(path):
    if path.endswith(".zip"):
        with zipfile.ZipFile(path) as archive:
            return {name: archive.read(name) for name in archive.namelist()}
    with tarfile.open(path) as archive:
        return {m.name: archive.extractfile(m).read() if m.isfile() else m.mode for m in archive}
first, second = members(sys.argv[1]), members(sys.argv[2])
print(" ".join(sorted(n for n in first.keys() | second.keys() if first.get(n) != second.get(n))) or "none")
EOF
}
for archive in ${archives}; do
  if ! cmp -s "${first}/dist/${archive}" "${second}/dist/${archive}"; then
    failed "${archive} differs between the two folders; members: $(differing_members \
      "${first}/dist/${archive}" "${second}/dist/${archive}")"
  fi
done

linux="$(ls "${first}"/dist/dtstring-*-linux-x86_64.tar.gz)"
windows="$(ls "${first}"/dist/dtstring-*-win64.zip)"
mkdir -p "${scratch}/linux" "${scratch}/windows"
tar -xzf "${linux}" -C "${scratch}/linux"
/usr/bin/python3 -m zipfile -e "${windows}" "${scratch}/windows"
linux_folder="$(ls -d "${scratch}"/linux/*)"
windows_folder="$(ls -d "${scratch}"/windows/*)"

# Each program and library with code names its FILE.debug, and the -debug
# archive holds that file at the same path.
check_debug_links() { # objdump package-folder debug-folder binary...
  local objdump=$1 folder=$2 debug_folder=$3 binary sections
  shift 3
  for binary in "$@"; do
    sections="$("${objdump}" -h "${folder}/${binary}")"
    grep -q ' \.gnu_debuglink ' <<<"${sections}" || failed "${binary} names no FILE.debug"
    [[ -f "${debug_folder}/${binary}.debug" ]] || failed "the -debug archive lacks ${binary}.debug"
  done
}
mkdir -p "${scratch}/linux-debug" "${scratch}/windows-debug"
tar -xzf "${linux%.tar.gz}-debug.tar.gz" -C "${scratch}/linux-debug"
/usr/bin/python3 -m zipfile -e "${windows%.zip}-debug.zip" "${scratch}/windows-debug"
linux_modules=("${linux_folder}"/mirzel*.so)
check_debug_links objdump "${linux_folder}" "$(ls -d "${scratch}"/linux-debug/*)" \
  libdtstring.so tools/ufhost locale-library/libbrennic-1-0.so "${linux_modules[@]#"${linux_folder}/"}"
check_debug_links x86_64-w64-mingw32-objdump "${windows_folder}" "$(ls -d "${scratch}"/windows-debug/*)" \
  dtstring.dll tools/ufhost.exe locale-library/brennic-1-0.dll

cp "${linux_folder}/locale-library/libbrennic-1-0.so" "${linux_folder}/"
cp "${windows_folder}/locale-library/brennic-1-0.dll" "${windows_folder}/"
chmod +x "${windows_folder}/tools/ufhost.exe"
result="$("${linux_folder}/tools/ufhost" --library "${linux_folder}/libdtstring.so" "${formula}" 2>&1)"
[[ "${result}" == "${value}" ]] || failed "the Linux package's ufhost printed: ${result}"
result="$(wine64 "${windows_folder}/tools/ufhost.exe" --load altered --library "${windows_folder}/dtstring.dll" "${formula}" 2>&1 | tr -d '\r')"
[[ "${result}" == "${value}" ]] || failed "the Windows package's ufhost printed: ${result}"
# Both archives carry the same page, and its playground shows in a browser
# what the package's own ufhost prints.
cmp -s "${linux_folder}/functions.html" "${windows_folder}/functions.html" ||
  failed "the two archives carry different functions.html"
if ! playground="$(/usr/bin/python3 "${first}/tests/docs/check_playground.py" --page "${linux_folder}/functions.html" \
  --reference "${first}/docs/functions.md" --ufhost "${linux_folder}/tools/ufhost" \
  --library "${linux_folder}/libdtstring.so" --chromium chromium 2>&1)"; then
  failed "the packaged page's playground: ${playground}"
fi
date="$(build_date "${windows_folder}/dtstring.dll")"
[[ "${date}" == "${epoch_date}" ]] || failed "the packaged BuildDate is ${date}, not SOURCE_DATE_EPOCH's ${epoch_date}"

build="${first}/build/windows-release"
touch "${first}/host_interface/exports.cpp"
env -u SOURCE_DATE_EPOCH cmake --build "${build}" >/dev/null || failed "the relink after touching a source"
date="$(build_date "${build}/bin/dtstring.dll")"
[[ "${date}" != "${epoch_date}" ]] || failed "the relink kept BuildDate ${date}"
[[ "$(cmake --build "${build}")" == "ninja: no work to do." ]] || failed "a build with no change did some work"

if ((failures > 0)); then
  echo "FAIL: package (${failures} check(s) failed)"
  exit 1
fi
echo "PASS: package (identical archives from two folders, BuildDate at link, packaged ufhost runs)"
