# Shared by the scripts: what the builds need and how Wine is run.

WINE_DIR=/usr/lib/wine
# What the native preset needs to configure, without its test suites, and
# build the host program and what it loads (scripts/ufhost), then what the
# test suites, the other presets and the stages add (scripts/test).
HOST_PROGRAM_PACKAGES=(cmake ninja-build g++ clang-14 libutfcpp-dev cmark-gfm)
REQUIRED_PACKAGES=("${HOST_PROGRAM_PACKAGES[@]}" googletest libgtest-dev libbenchmark-dev python3-pyelftools
                   libclang-rt-14-dev lld-14 llvm-14 g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                   wine64 python3-pefile python3-jsonschema valgrind wasi-libc libc++-14-dev-wasm32
                   libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32 nodejs chromium poppler-utils osslsigncode
                   openssl gnupg mono-mcs mono-runtime)

# The named packages that are not installed.
missing_packages() {
  local missing=()
  for package in "$@"; do
    [[ "$(dpkg-query -W -f='${Status}' "${package}" 2>/dev/null)" == "install ok installed" ]] || missing+=("${package}")
  done
  echo "${missing[@]:-}"
}

# npm, which Debian ships apart from its nodejs (other builds of nodejs
# carry it), when it is missing; then the test suites' Node packages of
# tests/package-lock.json.
ensure_test_node_packages() {
  command -v npm >/dev/null || ensure_packages npm
  echo "=== installing the tests' Node packages" >&2
  # The CycloneDX library's optional XML packages, one of them compiled
  # from source, are of no use to a JSON SBOM.
  npm ci --prefix tests --omit=optional --no-audit --no-fund >&2
}

# Where ensure_packages keeps the package tool's output, each run appended.
PACKAGE_LOG=build/package-installation.log

# Installs the named packages (by default all the builds need) that are
# missing when run as root, saying so in one line and keeping the package
# tool's output in PACKAGE_LOG, whose last lines it shows when the
# installation fails; otherwise names the packages and exits.
ensure_packages() {
  local missing
  if (($# == 0)); then
    set -- "${REQUIRED_PACKAGES[@]}"
  fi
  missing="$(missing_packages "$@")"
  [[ -z "${missing// /}" ]] && return 0
  if [[ "$(id -u)" -eq 0 ]]; then
    echo "=== installing ${missing} (the package tool's output goes to ${PACKAGE_LOG})" >&2
    mkdir -p "$(dirname "${PACKAGE_LOG}")"
    if ! {
      apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends ${missing}
    } >>"${PACKAGE_LOG}" 2>&1 </dev/null; then
      echo "installing ${missing} failed; the last lines of ${PACKAGE_LOG}:" >&2
      tail -n 15 "${PACKAGE_LOG}" >&2
      exit 1
    fi
  else
    echo "missing packages: ${missing}" >&2
    echo "install them with: sudo apt-get install ${missing}" >&2
    exit 1
  fi
}

# One Wine prefix inside the build tree and one persistent wineserver, so
# every Windows test program starts in well under a second. The server and
# the prefix's background programs get no inherited descriptors: they
# outlive this script and must not hold its output open.
start_wine() {
  export WINEPREFIX="${PWD}/build/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export PATH="${WINE_DIR}:${PATH}"
  mkdir -p "${WINEPREFIX}"
  # Fails harmlessly when a server for this prefix is running already.
  "${WINE_DIR}/wineserver" -p </dev/null >/dev/null 2>&1 || true
  # wineboot also starts the prefix's services here, detached; otherwise the
  # first test program would start them holding CTest's output pipe, and
  # CTest would wait on it for ever.
  local boot=()
  if [[ ! -f "${WINEPREFIX}/system.reg" ]]; then
    echo "=== creating the Wine prefix"
    boot=(--init)
  fi
  "${WINE_DIR}/wine64" wineboot "${boot[@]}" </dev/null >/dev/null 2>&1 || true
}

# Ends the server (and with it the prefix's background programs).
stop_wine() {
  "${WINE_DIR}/wineserver" -k </dev/null >/dev/null 2>&1 || true
}

# Writes ARCHIVE (.zip or .tar.gz) of FOLDER inside BASE, the same bytes
# for the same files: SOURCE_DATE_EPOCH's time, entries sorted, modes and
# owners fixed.
write_archive() { # archive base folder
  rm -f "$1"
  if [[ $1 == *.zip ]]; then
    /usr/bin/python3 scripts/lib/reproducible_zip.py "$1" "$2" "$3"
  else
    tar --create --format=gnu --sort=name --mtime="@${SOURCE_DATE_EPOCH}" --owner=0 --group=0 \
      --numeric-owner --directory="$2" "$3" | gzip -9 -n >"$1"
  fi
}

# dist/SHA256SUMS: the checksums of the named archives in dist/, which
# `sha256sum -c SHA256SUMS` there verifies.
write_archive_checksums() { # archive...
  (cd dist && sha256sum -- "$@" >SHA256SUMS)
}
