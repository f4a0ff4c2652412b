#!/usr/bin/python3
"""The built files as a host's loader and a packager see them.

The library exports exactly its ten entry points and takes the locale
library's three operations by ordinal (Windows) or links it beside itself
(Linux); the locale library exports those three and nothing else; every
resource module in the build's bin folder carries no code; and an
installation holds the library, the resource modules, INSTALL.txt, the
licence, the self-contained function reference, tools/ufhost, the locale
library in locale-library/, the header and the example hosts and (Linux)
the valgrind suppression file, nothing more.

The entry points are the library's exports as its version script names
them, passed by the build as one comma-separated argument.

Usage: check_binaries.py pe|elf BUILD_DIR CMAKE ENTRY_POINT,...
"""

import pathlib
import re
import subprocess
import sys
import tempfile

LOCALE_ORDINALS = [50, 51, 53]
LOCALE_OPERATIONS = ["CloseResourceModule", "LoadResourceString", "OpenResourceModule"]


class Checks:
    """Counts the checks made and reports each one that fails."""

    def __init__(self):
        self.made = 0
        self.failed = 0

    def expect(self, description, expected, actual):
        self.made += 1
        if expected == actual:
            return
        self.failed += 1
        print(f"FAILED: {description}")
        print(f"  expected: {shown(expected)}")
        print(f"  actual:   {shown(actual)}")
        if isinstance(expected, list) and isinstance(actual, list) and expected and actual:
            missing = [item for item in expected if item not in actual]
            unexpected = [item for item in actual if item not in expected]
            if missing:
                print(f"  missing:    {shown(missing)}")
            if unexpected:
                print(f"  unexpected: {shown(unexpected)}")


def shown(value):
    if isinstance(value, list):
        return " ".join(str(item) for item in value) if value else "(nothing)"
    return str(value)


def check_pe(checks, bin_dir, modules, entry_points):
    import pefile

    def load(name):
        image = pefile.PE(str(bin_dir / name), fast_load=True)
        image.parse_data_directories(directories=[
            pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXPORT"],
            pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
        ])
        return image

    def exports(image):
        """Each exported function, by its name or, without one, as #ordinal."""
        symbols = image.DIRECTORY_ENTRY_EXPORT.symbols if hasattr(image, "DIRECTORY_ENTRY_EXPORT") else []
        return sorted(symbol.name.decode() if symbol.name else f"#{symbol.ordinal}" for symbol in symbols)

    def imports(image):
        """The imported DLLs (lowercase), each with its functions by name or as #ordinal."""
        found = {}
        for entry in getattr(image, "DIRECTORY_ENTRY_IMPORT", []):
            functions = found.setdefault(entry.dll.decode().lower(), [])
            for function in entry.imports:
                functions.append(f"#{function.ordinal}" if function.import_by_ordinal else function.name.decode())
        return {dll: sorted(functions) for dll, functions in found.items()}

    library = load("dtstring.dll")
    checks.expect("dtstring.dll exports the ten entry points by name, nothing else", entry_points,
                  exports(library))
    checks.expect("dtstring.dll imports from brennic-1-0.dll the ordinals 50, 51, 53 and no names",
                  [f"#{ordinal}" for ordinal in LOCALE_ORDINALS],
                  imports(library).get("brennic-1-0.dll", []))

    locale_exports = exports(load("brennic-1-0.dll"))
    checks.expect("brennic-1-0.dll exports no names", [],
                  [name for name in locale_exports if not name.startswith("#")])
    checks.expect("brennic-1-0.dll exports the ordinals 50, 51, 53", LOCALE_ORDINALS,
                  sorted(int(name[1:]) for name in locale_exports if name.startswith("#")))

    for name in modules:
        module = load(name)
        checks.expect(f"{name} has no entry point", "0x0", f"{module.OPTIONAL_HEADER.AddressOfEntryPoint:#x}")
        checks.expect(f"{name} imports nothing", [], sorted(imports(module)))
        checks.expect(f"{name} exports nothing", [], exports(module))


def check_elf(checks, bin_dir, modules, prefix, entry_points):
    from elftools.elf.dynamic import DynamicSection
    from elftools.elf.elffile import ELFFile
    from elftools.elf.sections import SymbolTableSection

    def inspect(path, what):
        if not path.is_file():
            return f"no file {path}"
        with open(path, "rb") as file:
            return what(ELFFile(file))

    def defined(elf):
        """The dynamic symbols the file defines, as nm -D --defined-only lists them."""
        names = []
        for section in elf.iter_sections():
            if isinstance(section, SymbolTableSection) and section["sh_type"] == "SHT_DYNSYM":
                names += [symbol.name for symbol in section.iter_symbols()
                          if symbol.name and symbol["st_shndx"] != "SHN_UNDEF"]
        return sorted(names)

    def dynamic(tag, field):
        """The values of one tag of the dynamic section, e.g. DT_NEEDED."""
        def read(elf):
            values = []
            for section in elf.iter_sections():
                if isinstance(section, DynamicSection):
                    values += [getattr(entry, field) for entry in section.iter_tags() if entry.entry.d_tag == tag]
            return sorted(values)
        return read

    def executable_segments(elf):
        return [f"LOAD at {segment['p_vaddr']:#x}" for segment in elf.iter_segments()
                if segment["p_type"] == "PT_LOAD" and segment["p_flags"] & 0x1]  # PF_X

    needed = dynamic("DT_NEEDED", "needed")
    runpath = dynamic("DT_RUNPATH", "runpath")
    library = bin_dir / "libdtstring.so"
    checks.expect("libdtstring.so defines exactly the ten entry points", entry_points, inspect(library, defined))
    checks.expect("libbrennic-1-0.so defines exactly its three operations", LOCALE_OPERATIONS,
                  inspect(bin_dir / "libbrennic-1-0.so", defined))
    checks.expect("libdtstring.so needs libbrennic-1-0.so and the C library only",
                  ["libbrennic-1-0.so", "libc.so.6"], inspect(library, needed))
    checks.expect("libdtstring.so looks beside itself (RUNPATH)", ["$ORIGIN"], inspect(library, runpath))

    for name in modules:
        path = bin_dir / name
        checks.expect(f"{name} needs nothing", [], inspect(path, needed))
        checks.expect(f"{name} has no executable segment", [], inspect(path, executable_segments))
        checks.expect(f"{name} defines no symbols", [], inspect(path, defined))

    checks.expect("the installed libdtstring.so looks beside itself (RUNPATH)", ["$ORIGIN"],
                  inspect(prefix / "libdtstring.so", runpath))


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("pe", "elf") or not sys.argv[4]:
        sys.exit(__doc__.strip().splitlines()[-1])
    file_format, build_dir, cmake = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3]
    entry_points = sorted(sys.argv[4].split(","))
    bin_dir = build_dir / "bin"
    if file_format == "pe":
        library, locale_library, ufhost, suffix = "dtstring.dll", "brennic-1-0.dll", "ufhost.exe", ".dll"
        platform_files = []
    else:
        library, locale_library, ufhost, suffix = "libdtstring.so", "libbrennic-1-0.so", "ufhost", ".so"
        platform_files = ["dtstring.supp"]
    modules = sorted(path.name for path in bin_dir.glob(f"mirzel*{suffix}"))

    missing = [name for name in (library, locale_library, f"mirzel1031{suffix}") if not (bin_dir / name).is_file()]
    if missing:
        sys.exit(f"FAILED: not built in {bin_dir}: {' '.join(missing)}")

    checks = Checks()
    with tempfile.TemporaryDirectory() as folder:
        prefix = pathlib.Path(folder)
        install = subprocess.run([cmake, "--install", str(build_dir), "--prefix", folder],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if install.returncode != 0:
            print(install.stdout)
            sys.exit(f"FAILED: cmake --install {build_dir} exited with {install.returncode}")
        checks.expect("an installation holds the library, every resource module, INSTALL.txt, LICENSE, "
                      "functions.html, tools/ufhost, the locale library in locale-library/, the header "
                      "include/dtstring.h, the example hosts in examples/ and (Linux) the valgrind "
                      "suppression file",
                      sorted(["INSTALL.txt", "LICENSE", "functions.html", library, f"locale-library/{locale_library}",
                              f"tools/{ufhost}", "include/dtstring.h", "examples/host.c", "examples/host.py",
                              "examples/Host.cs"]
                             + modules + platform_files),
                      sorted(path.relative_to(prefix).as_posix() for path in prefix.rglob("*") if path.is_file()))
        html = prefix / "functions.html"
        page = html.read_text(encoding="utf-8", errors="replace") if html.is_file() else ""
        # Its scripts and the module they run are inline; nothing names a
        # source elsewhere or fetches one.
        checks.expect("the installed functions.html loads nothing from elsewhere", [],
                      re.findall(r"<script[^>]*\ssrc=|<(?:link|img|iframe|object)[ >]|@import|url\(|"
                                 r"fetch\(|XMLHttpRequest|import\(", page, re.IGNORECASE))
        checks.expect("the installed functions.html holds the playground and the library's module",
                      [True, True], ['id="playground-control"' in page, 'id="dtstring-module"' in page])
        if file_format == "pe":
            check_pe(checks, bin_dir, modules, entry_points)
        else:
            check_elf(checks, bin_dir, modules, prefix, entry_points)

    if checks.failed:
        print(f"{checks.failed} of {checks.made} checks failed")
        return 1
    print(f"all {checks.made} checks passed; resource modules: {' '.join(modules)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
