#!/usr/bin/env bash
# The package as a host integrator gets it: scripts/package run in two
# clones of HEAD in folders of different names (one with a space and a
# non-ASCII letter) with one SOURCE_DATE_EPOCH gives byte-identical
# archives, which dist/SHA256SUMS verifies; both packages hold LICENSE and
# THIRD-PARTY-NOTICES.txt, whose table holds the components that the link
# maps show and no other, a CycloneDX SBOM that two validators pass, with
# the same components, each file's own parts of them as its link map
# shows, a dependency for each library a binary needs, and the files'
# hashes, and SHA256SUMS.txt of their files; every binary,
# INSTALL.txt, the SBOM and ufhost --about name the version and the clone's
# commit; every ufhost and checksum command of INSTALL.txt and
# functions.html runs as written from the package folder; ufhost --verify
# passes each package (the signed one too) and names a changed, a missing
# and an extra file; scripts/sign
# signs every Windows binary so that osslsigncode verifies it and the
# package still works; the
# library's BuildDate is that time, and every Windows binary carries version
# information with the project's version and a copyright line; the
# extracted packages evaluate a formula with tools/ufhost (the Windows one
# under Wine, already started by the caller) once the stand-in is copied
# beside the library; the example hosts, built and run from freshly unpacked
# archives as INSTALL.txt says (the Windows C host with mingw-w64, under
# Wine), print what the package's ufhost prints; both carry the same functions.html, whose playground
# in headless Chromium gives what the package's ufhost gives; each Linux
# binary names its FILE.debug and each Windows binary its PDB file (GUID
# and age), which the -debug archive holds; the Linux binaries need no
# newer glibc than the package states; and a relink after touching a
# source, without SOURCE_DATE_EPOCH, gives a new BuildDate, with no work
# for a build after it. Prints one line per failed check and ends with
# PASS or FAIL. Given a folder, copies the Linux archives of the first run
# there for later stages.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1

epoch=1234567890
epoch_date=2009/02/13:23:31:30
formula='DTSToDateW("2004/02/29")'
value='2004-02-29 (day 2453064)'
scratch="$(mktemp -d)"
trap 'rm -rf "${scratch}"' EXIT
first="${scratch}/x1/a"
second="${scratch}/x2/zweite Kopie ä/b"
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

archives="$(cd "${first}/dist" && ls -- *.zip *.tar.gz)"
[[ "$(wc -w <<<"${archives}")" -eq 4 ]] || failed "four archives expected, found: ${archives}"
[[ "$(cd "${first}/dist" && ls)" == "$(cd "${second}/dist" && ls)" ]] || failed "the two runs wrote different files"
(cd "${first}/dist" && sha256sum --check --quiet SHA256SUMS) || failed "dist/SHA256SUMS does not verify"
summed="$(awk '{print $2}' "${first}/dist/SHA256SUMS" | sort)"
[[ "${summed}" == "$(sort <<<"${archives}")" ]] || failed "dist/SHA256SUMS covers $(xargs <<<"${summed}"), not every archive"
cmp -s "${first}/dist/SHA256SUMS" "${second}/dist/SHA256SUMS" || failed "SHA256SUMS differs between the two folders"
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
if [[ -n "${1:-}" ]]; then
  mkdir -p "$1" && cp "${linux}" "${linux%.tar.gz}-debug.tar.gz" "$1/"
fi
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

# Each Windows binary carries version information with the project's
# version and a copyright line, and a CodeView record naming its PDB file,
# which the -debug archive holds beside the binary's path with the same
# GUID and age in its information stream.
# The commit is the full one of the clone that built the packages, which
# has no change of its own.
version="$(sed -n 's/^project(dtstring VERSION \([0-9.]*\) .*/\1/p' "${first}/CMakeLists.txt")"
commit="$(git -C "${first}" rev-parse HEAD)"
windows_debug_folder="$(ls -d "${scratch}"/windows-debug/*)"
check_windows_binaries() { # package-folder
  /usr/bin/python3 - "${version}" "${commit}" "$1" "${windows_debug_folder}" <<'EOF' || failures=$((failures + 1))
import pathlib, re, subprocess, sys, uuid
import pefile
version, commit, folder, debug_folder = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3]), pathlib.Path(sys.argv[4])
failures = 0
def failed(text):
    global failures
    failures += 1
    print(f"FAILED: {text}")
binaries = sorted(path for path in folder.rglob("*") if path.suffix in (".dll", ".exe"))
if len(binaries) < 12:
    failed(f"the Windows package holds only {len(binaries)} binaries")
for binary in binaries:
    name = binary.relative_to(folder).as_posix()
    image = pefile.PE(str(binary), fast_load=True)
    image.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"],
                                              pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DEBUG"]])
    values = {key.decode(): value.decode() for info in getattr(image, "FileInfo", [[]])[0]
              for table in getattr(info, "StringTable", []) for key, value in table.entries.items()}
    if values.get("FileVersion") != version or values.get("ProductVersion") != version:
        failed(f"{name}: version information {values.get('FileVersion')}, not {version}")
    if values.get("SourceRevision") != commit:
        failed(f"{name}: SourceRevision {values.get('SourceRevision')}, not the commit {commit}")
    if not values.get("LegalCopyright", "").startswith("Copyright"):
        failed(f"{name}: no LegalCopyright line")
    records = [image.get_data(entry.struct.AddressOfRawData, entry.struct.SizeOfData)
               for entry in getattr(image, "DIRECTORY_ENTRY_DEBUG", []) if entry.struct.Type == 2]  # CodeView
    if len(records) != 1 or records[0][:4] != b"RSDS":
        failed(f"{name}: no CodeView record")
        continue
    guid, age = uuid.UUID(bytes_le=records[0][4:20]), int.from_bytes(records[0][20:24], "little")
    pdb_name = records[0][24:].split(b"\0")[0].decode()
    pdb = debug_folder / binary.relative_to(folder).parent / pdb_name
    if pdb_name != binary.stem + ".pdb" or not pdb.is_file():
        failed(f"{name}: names {pdb_name}, which the -debug archive does not hold beside it")
        continue
    summary = subprocess.run(["llvm-pdbutil-14", "dump", "--summary", str(pdb)], stdout=subprocess.PIPE,
                             text=True).stdout
    found = (re.search(r"GUID: \{(.*)\}", summary), re.search(r"Age: (\d+)", summary))
    if not all(found) or (uuid.UUID(found[0].group(1)), int(found[1].group(1))) != (guid, age):
        failed(f"{name}: GUID {guid} age {age}, but {pdb_name} has "
               f"{found[0] and found[0].group(1)} age {found[1] and found[1].group(1)}")
sys.exit(1 if failures else 0)
EOF
}
check_windows_binaries "${windows_folder}"

# Whether the file begins with the ELF magic number.
is_elf() { # file
  [[ "$(od -An -tx1 -N4 "$1")" == " 7f 45 4c 46" ]]
}

# Each ELF file's package metadata note, as readelf prints it, names the
# version and the commit.
note="Packaging Metadata: {\"name\":\"dtstring\",\"version\":\"${version}\",\"commit\":\"${commit}\"}"
elf_files=0
while IFS= read -r -d '' binary; do
  is_elf "${binary}" || continue
  elf_files=$((elf_files + 1))
  grep -q -F "${note}" <<<"$(readelf -nW "${binary}")" ||
    failed "readelf -n ${binary#"${linux_folder}/"} does not print ${note}"
done < <(find "${linux_folder}" -type f -print0)
((elf_files >= 4)) || failed "the Linux package holds only ${elf_files} ELF files"

# The manifest, the SBOM (valid, its hashes the files', its components the
# link maps') and the notices of both packages; then every command that
# their INSTALL.txt and functions.html give, run as written from the
# package folder.
check_release_files() { # package-folder build-folder
  /usr/bin/python3 "${first}/tests/package/check_release_files.py" "$1" "$2" "${version}" "${commit}" ||
    failures=$((failures + 1))
  tr -d '\r' <"$1/INSTALL.txt" | grep -q -x -F "Commit ${commit}" ||
    failed "$(basename "$1")/INSTALL.txt does not name the commit"
  # The validator of this checkout, which scripts/test installed.
  node tests/package/validate_sbom.js "$1/sbom.cdx.json" || failed "$(basename "$1"): the SBOM is not valid"
  check_sbom_schema "$1"
}
# A second validator of the SBOM, apart from the CycloneDX library's:
# python3-jsonschema on the CycloneDX 1.5 schema files that library ships.
check_sbom_schema() { # package-folder
  /usr/bin/python3 tests/package/validate_sbom_schema.py "$1/sbom.cdx.json" ||
    failed "$(basename "$1"): the SBOM does not validate against the CycloneDX 1.5 schema"
}
check_release_files "${linux_folder}" "${first}/build/native-release"
check_release_files "${windows_folder}" "${first}/build/windows-release"
chmod +x "${windows_folder}/tools/ufhost.exe"
/usr/bin/python3 "${first}/tests/package/run_documented_commands.py" linux "${linux_folder}" ||
  failed "a command of the Linux package's texts"
/usr/bin/python3 "${first}/tests/package/run_documented_commands.py" windows "${windows_folder}" ||
  failed "a command of the Windows package's texts"
# --about prints the version and the commit for both builds.
check_about() { # system output
  grep -q -x -F "file version: ${version}" <<<"$2" && grep -q -x -F "commit: ${commit}" <<<"$2" ||
    failed "the $1 package's ufhost --about printed: $2"
}
check_about Linux "$("${linux_folder}/tools/ufhost" --locale-library "${linux_folder}/locale-library/libbrennic-1-0.so" \
  --about 2>&1)"
check_about Windows "$(cd "${windows_folder}" && wine64 tools/ufhost.exe --locale-library 'locale-library\brennic-1-0.dll' \
  --about 2>&1 | tr -d '\r')"

# tools/ufhost --verify on a copy of each unpacked package (the Windows one
# under Wine): OK for every file listed and status 0; then, with a byte of
# the library changed, the header removed and a file added, each of the
# three named, and status 1.
check_verify() { # package-folder ufhost library [emulator]
  local copy="${scratch}/verified copy é" output status listed
  rm -rf "${copy}" && cp -r "$1" "${copy}"
  listed="$(wc -l <"${copy}/SHA256SUMS.txt")"
  output="$(cd "${copy}" && ${4:-} "$2" --verify 2>&1 | tr -d '\r')" && status=0 || status=$?
  [[ ${status} -eq 0 && "$(grep -c ': OK$' <<<"${output}")" -eq ${listed} ]] &&
    grep -q -x -F "every file is as released: ${listed} OK against SHA256SUMS.txt" <<<"${output}" ||
    failed "$2 --verify of $(basename "$1") (status ${status}): ${output}"
  /usr/bin/python3 -c 'import sys; data = bytearray(open(sys.argv[1], "rb").read()); data[100] ^= 1
open(sys.argv[1], "wb").write(data)' "${copy}/$3"
  rm "${copy}/include/dtstring.h"
  echo "not released" >"${copy}/include/extra file.txt"
  output="$(cd "${copy}" && ${4:-} "$2" --verify 2>&1 | tr -d '\r')" && status=0 || status=$?
  [[ ${status} -eq 1 ]] && grep -q -x -F "$3: MISMATCH (its SHA-256 differs from its line)" <<<"${output}" &&
    grep -q -x -F "include/dtstring.h: MISSING" <<<"${output}" &&
    grep -q -x -F "include/extra file.txt: EXTRA (not listed)" <<<"${output}" &&
    grep -q -F "NOT as released: $((listed - 2)) OK, 1 MISMATCH, 1 MISSING, 1 EXTRA" <<<"${output}" ||
    failed "$2 --verify of a changed $(basename "$1") (status ${status}): ${output}"
}
check_verify "${linux_folder}" tools/ufhost libdtstring.so
check_verify "${windows_folder}" tools/ufhost.exe dtstring.dll wine64

# Both packages carry the licence and the notices of the runtimes their
# binaries link in: the GCC runtime libraries (with their exception), the
# mingw-w64 runtime and winpthreads, utfcpp in ufhost, libc++ (with its
# exception) in the page's module, and on Linux the glibc start-up
# exception as its source file gives it.
libcxx_notice="LLVM Exceptions to the Apache 2.0 License"
for notice in "GCC RUNTIME LIBRARY EXCEPTION" "mingw-w64-libraries/winpthreads" "libutfcpp-dev" "${libcxx_notice}"; do
  grep -q -F "${notice}" "${windows_folder}/THIRD-PARTY-NOTICES.txt" ||
    failed "the Windows package's THIRD-PARTY-NOTICES.txt lacks ${notice}"
done
for notice in "GCC RUNTIME LIBRARY EXCEPTION" "libutfcpp-dev" "${libcxx_notice}" \
  "sysdeps/x86_64/crti.S, sysdeps/x86_64/crtn.S and sysdeps/x86_64/start.S:"; do
  grep -q -F "${notice}" "${linux_folder}/THIRD-PARTY-NOTICES.txt" ||
    failed "the Linux package's THIRD-PARTY-NOTICES.txt lacks ${notice}"
done
for folder in "${windows_folder}" "${linux_folder}"; do
  cmp -s "${first}/LICENSE" "${folder}/LICENSE" || failed "$(basename "${folder}") lacks the LICENSE"
done

# The highest glibc symbol version the Linux binaries need is at most the
# minimum that the package's INSTALL.txt states.
minimum_glibc="$(sed -n 's/.* with glibc \([0-9.]*\) or newer\..*/\1/p' "${linux_folder}/INSTALL.txt")"
needed_glibc="$(find "${linux_folder}" -type f -exec objdump -T {} + 2>/dev/null |
  grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' | sort -V | tail -1)"
if [[ -z ${minimum_glibc} || -z ${needed_glibc} ]] ||
  [[ "$(printf '%s\n' "${needed_glibc}" "${minimum_glibc}" | sort -V | tail -1)" != "${minimum_glibc}" ]]; then
  failed "the Linux binaries need glibc ${needed_glibc:-?}, the package states ${minimum_glibc:-nothing}"
fi

# From freshly unpacked archives, the example hosts built and run as the
# package's INSTALL.txt says print what its ufhost prints for the same
# texts: the C host built with cc and examples/host.py from the Linux
# archive, the C host built with the mingw-w64 compiler and run under Wine
# from the Windows archive. No LD_LIBRARY_PATH is set.
check_example() { # folder ufhost library locale-library [--emulator E] -- command...
  local folder=$1 output
  shift
  if ! output="$(env -u LD_LIBRARY_PATH /usr/bin/python3 "${first}/tests/examples/check_example.py" \
    --folder "${folder}" --ufhost "${folder}/$1" --library "${folder}/$2" --locale-library "${folder}/$3" "${@:4}" 2>&1)"; then
    failed "the example host: ${output}"
  fi
}
# The command INSTALL.txt gives to build examples/host.c with COMPILER.
build_command() { # folder compiler
  tr -d '\r' <"$1/INSTALL.txt" | sed -n "s/^ *\($2 .*examples\/host\.c\)$/\1/p"
}
mkdir -p "${scratch}/examples-linux" "${scratch}/examples-windows"
tar -xzf "${linux}" -C "${scratch}/examples-linux"
/usr/bin/python3 -m zipfile -e "${windows}" "${scratch}/examples-windows"
examples_linux="$(ls -d "${scratch}"/examples-linux/*)"
examples_windows="$(ls -d "${scratch}"/examples-windows/*)"
chmod +x "${examples_windows}/tools/ufhost.exe"
command="$(build_command "${examples_linux}" cc)"
if [[ -z ${command} ]] || ! (cd "${examples_linux}" && eval "${command}"); then
  failed "the Linux package's INSTALL.txt command for examples/host.c: ${command:-none}"
fi
check_example "${examples_linux}" tools/ufhost libdtstring.so locale-library/libbrennic-1-0.so -- ./host
check_example "${examples_linux}" tools/ufhost libdtstring.so locale-library/libbrennic-1-0.so -- \
  python3 examples/host.py
command="$(build_command "${examples_windows}" x86_64-w64-mingw32-gcc)"
if [[ -z ${command} ]] || ! (cd "${examples_windows}" && eval "${command}"); then
  failed "the Windows package's INSTALL.txt command for examples/host.c: ${command:-none}"
fi
check_example "${examples_windows}" tools/ufhost.exe dtstring.dll locale-library/brennic-1-0.dll \
  --emulator wine64 -- host.exe

# The .NET host, built with the mcs command of the Linux package's
# INSTALL.txt and run with mono from the unpacked folder.
check_dotnet_example() { # folder
  local command
  command="$(sed -n 's/^ *\(mcs .*examples\/Host\.cs\)$/\1/p' "$1/INSTALL.txt")"
  if [[ -z ${command} ]] || ! (cd "$1" && eval "${command}"); then
    failed "the Linux package's INSTALL.txt command for examples/Host.cs: ${command:-none}"
    return
  fi
  check_example "$1" tools/ufhost libdtstring.so locale-library/libbrennic-1-0.so -- mono Host.exe
}
check_dotnet_example "${examples_linux}"

# A program linked against the library as the Linux INSTALL.txt links it,
# run as it runs it, from the unpacked folder and from the host's folder
# (/opt/host/userfunctions with the library and its modules, the host's
# own locale library in /opt/host/lib, on a file system of the commands'
# own mount namespace): every command of its section, in order, each
# printing the day the program computes.
check_linked_program() { # folder
  local commands output
  cat >"$1/program.c" <<'EOF_PROGRAM'
#include <stdio.h>

#include "dtstring.h"

int main(void) {
  static const UFChar16 text[] = {'2', '0', '0', '4', '/', '0', '2', '/', '2', '9', 0};
  unsigned char invocation[UF_INVOCATION_SIZE] = {0};
  unsigned char node[UF_ARGUMENT_SIZE] = {0};
  UFInitialize();
  UFStorePointer(node, UF_ARGUMENT_VALUE, text);
  UFStorePointer(invocation, UF_INVOCATION_FIRST_ARGUMENT, node);
  if (UF12CallFunction(UFDTSToDateW, (UFInvocation*)invocation) != UFStatusOk) {
    return 1;
  }
  printf("day %ld\n", (long)UFLoadInt32(invocation, UF_INVOCATION_RESULT_AREA));
  return UFTerminate();
}
EOF_PROGRAM
  commands="$(sed -n '/^Linking a program against the library$/,/^[^ ]/s/^    \(.*program.*\)$/\1/p' "$1/INSTALL.txt")"
  [[ "$(grep -c -e '-rpath,.\$ORIGIN' <<<"${commands}")" -eq 1 ]] ||
    failed "the Linux INSTALL.txt links no program with an rpath of \$ORIGIN: ${commands}"
  if ! output="$(cd "$1" && env -u LD_LIBRARY_PATH unshare --mount --propagation private bash -c "set -e
    mount -t tmpfs tmpfs /opt
    mkdir -p /opt/host/userfunctions /opt/host/lib
    cp libdtstring.so mirzel*.so /opt/host/userfunctions/
    cp locale-library/libbrennic-1-0.so /opt/host/lib/
    ${commands}" 2>&1)" || [[ "$(grep -c -x 'day 2453064' <<<"${output}")" -ne 2 ]]; then
    failed "the Linux INSTALL.txt's linked program: ${output}"
  fi
}
check_linked_program "${examples_linux}"

# The symbol versions that the Linux INSTALL.txt's requirements list for
# each binary are those that readelf finds the binary needs.
check_symbol_versions() { # folder
  local stated needed binary
  stated="$(sed -n '/^Requirements$/,/^[^ ]/p' "$1/INSTALL.txt" | awk '
    /^    [^ ]/ { file = $1; next }
    /^      [^ ]/ { library = $1; sub(/:$/, "", library); first = 2 }
    /^        [^ ]/ { first = 1 }
    /^      / { for (i = first; i <= NF; ++i) print file, library, $i }' | sort)"
  needed="$(cd "$1" && find . -type f -printf '%P\n' | sort | while IFS= read -r binary; do
    is_elf "${binary}" || continue
    readelf -V --wide "${binary}" | awk -v file="${binary}" '
      /^Version needs section/ { needs = 1; next }
      /^Version (definition|symbols) section/ { needs = 0 }
      needs && /File:/ { library = $5 }
      needs && /Name:/ { print file, library, $3 }'
  done | sort)"
  [[ -n ${needed} && "${stated}" == "${needed}" ]] ||
    failed "the Linux INSTALL.txt's symbol versions differ from the binaries': $(diff <(echo "${stated}") \
      <(echo "${needed}") | grep '^[<>]' | head -5 | xargs)"
}
check_symbol_versions "${linux_folder}"

cp "${linux_folder}/locale-library/libbrennic-1-0.so" "${linux_folder}/"
cp "${windows_folder}/locale-library/brennic-1-0.dll" "${windows_folder}/"
result="$("${linux_folder}/tools/ufhost" --library "${linux_folder}/libdtstring.so" "${formula}" 2>&1)"
[[ "${result}" == "${value}" ]] || failed "the Linux package's ufhost printed: ${result}"
result="$(wine64 "${windows_folder}/tools/ufhost.exe" --load altered --library "${windows_folder}/dtstring.dll" "${formula}" 2>&1 | tr -d '\r')"
[[ "${result}" == "${value}" ]] || failed "the Windows package's ufhost printed: ${result}"
# Both archives carry the same page, and its playground shows in a browser
# what the package's own ufhost prints.
cmp -s "${linux_folder}/functions.html" "${windows_folder}/functions.html" ||
  failed "the two archives carry different functions.html"
if ! playground="$(/usr/bin/python3 "${first}/tests/docs/check_playground.py" --page "${linux_folder}/functions.html" \
  --reference "${first}/docs/functions.md" --functions "${first}/host_interface/function_table.inc" \
  --ufhost "${linux_folder}/tools/ufhost" \
  --library "${linux_folder}/libdtstring.so" --chromium chromium 2>&1)"; then
  failed "the packaged page's playground: ${playground}"
fi
# scripts/sign with a throwaway code-signing certificate and GnuPG key:
# every PE of the rebuilt Windows archive carries a signature that
# osslsigncode verifies against the certificate, the signed library and
# host program still evaluate under Wine, their PDB files still match,
# the archive's manifest and SBOM hold the signed files' hashes,
# SHA256SUMS and its signature verify, and the other archives are
# unchanged.
signing="${scratch}/signing"
mkdir -p "${signing}" "${scratch}/unsigned" "${scratch}/signed"
export GNUPGHOME="${signing}/gnupg"
mkdir -m 700 "${GNUPGHOME}"
echo "throwaway password" >"${signing}/password"
cp "${first}"/dist/* "${scratch}/unsigned/"
if ! openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=dtstring package check" \
  -addext extendedKeyUsage=codeSigning -keyout "${signing}/key.pem" -out "${signing}/certificate.pem" \
  >"${signing}/log" 2>&1 ||
  ! openssl pkcs12 -export -inkey "${signing}/key.pem" -in "${signing}/certificate.pem" \
    -passout "file:${signing}/password" -out "${signing}/key.pfx" >>"${signing}/log" 2>&1 ||
  ! gpg --batch --pinentry-mode loopback --passphrase '' --quick-gen-key "dtstring package check <check@dtstring.invalid>" \
    ed25519 sign 1d >>"${signing}/log" 2>&1 ||
  ! (cd "${first}" && scripts/sign --gpg-key check@dtstring.invalid "${signing}/key.pfx" "${signing}/password") \
    >>"${signing}/log" 2>&1; then
  failed "signing:"
  tail -20 "${signing}/log"
fi
for archive in ${archives}; do
  if [[ ${archive} == "$(basename "${windows}")" ]]; then
    ! cmp -s "${first}/dist/${archive}" "${scratch}/unsigned/${archive}" || failed "scripts/sign left ${archive} as it was"
  else
    cmp -s "${first}/dist/${archive}" "${scratch}/unsigned/${archive}" || failed "scripts/sign changed ${archive}"
  fi
done
(cd "${first}/dist" && sha256sum --check --quiet SHA256SUMS) || failed "the signed release's SHA256SUMS does not verify"
gpg --batch --verify "${first}/dist/SHA256SUMS.asc" "${first}/dist/SHA256SUMS" 2>/dev/null ||
  failed "SHA256SUMS.asc does not verify SHA256SUMS"
gpgconf --kill gpg-agent 2>/dev/null || true
/usr/bin/python3 -m zipfile -e "${windows}" "${scratch}/signed"
signed_folder="$(ls -d "${scratch}"/signed/*)"
signed_count=0
while IFS= read -r -d '' binary; do
  signed_count=$((signed_count + 1))
  osslsigncode verify -CAfile "${signing}/certificate.pem" -in "${binary}" >"${signing}/verify.log" 2>&1 ||
    failed "osslsigncode verify rejects ${binary#"${signed_folder}/"}: $(tail -3 "${signing}/verify.log")"
done < <(find "${signed_folder}" -type f \( -name '*.dll' -o -name '*.exe' \) -print0)
((signed_count >= 12)) || failed "only ${signed_count} signed binaries in the Windows archive"
check_windows_binaries "${signed_folder}"
check_release_files "${signed_folder}" "${first}/build/windows-release"
chmod +x "${signed_folder}/tools/ufhost.exe"
check_verify "${signed_folder}" tools/ufhost.exe dtstring.dll wine64
result="$(cd "${signed_folder}" && wine64 tools/ufhost.exe --locale-library 'locale-library\brennic-1-0.dll' "${formula}" \
  2>&1 | tr -d '\r')"
[[ "${result}" == "${value}" ]] || failed "the signed Windows package's ufhost printed: ${result}"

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
echo "PASS: package (identical archives from two folders, checksums, licence, notices and SBOM from the link maps,"
echo "      manifests, version and commit in every binary, PDB files matching their binaries, minimum glibc,"
echo "      BuildDate at link, packaged ufhost and the texts' commands run, ufhost --verify's verdicts,"
echo "      Authenticode and GnuPG signing, example hosts from the unpacked archives print what ufhost prints)"
