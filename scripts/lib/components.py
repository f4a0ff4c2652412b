"""The third-party components that the shipped binaries carry, found from
the build, for each binary apart: the objects and archive members of its
link map, the headers whose code its debug information has lines of (for
the WebAssembly module, that of its twin linked with its debug
information), and the shared libraries it needs (ELF NEEDED entries and
PE imports, linked dynamically).
Each file outside the sources is traced to the Debian package that
installed it (dpkg), and to a component by the table COMPONENTS below; a
file that no row matches fails the run, so that nothing is shipped
without its notice.

Each component names the licence texts that apply to it: the Debian
copyright file's stanzas (DEP-5) or excerpts of it, and the system's
common licences.
"""

import collections
import dataclasses
import functools
import os
import pathlib
import re
import subprocess

DEBIAN_DOCS = pathlib.Path("/usr/share/doc")
COMMON_LICENSES = pathlib.Path("/usr/share/common-licenses")

GCC_COPYRIGHT = {"excerpt": (r"^GCC is Copyright", r"Free Software Foundation, Inc\.$")}
GCC_EXCEPTION = {"excerpt": (r"^GCC RUNTIME LIBRARY EXCEPTION$", r"^requirements of the license of GCC\.$")}
GCC_LICENCE = "GPL-3.0-or-later WITH GCC-exception-3.1"
GCC_TEXTS = [GCC_COPYRIGHT, {"common": "GPL-3"}, GCC_EXCEPTION]
GLIBC_COPYRIGHT = {"excerpt": (r"^\* Most of the GNU C library is under the following copyright:$",
                               r"^    Copyright \(C\) .* Free Software Foundation, Inc\.$")}

# One row per component: the Debian packages it comes from, the files (a
# path pattern, and for an archive a member pattern), its SPDX licence
# expression and the notice texts that apply. The first matching row wins.
COMPONENTS = [
    {"name": "libgcc", "packages": r"gcc-mingw-w64-x86-64-posix|libgcc-12-dev",
     "path": r"/libgcc(_eh)?\.a$|/crt(begin|end)S\.o$", "license": GCC_LICENCE, "texts": GCC_TEXTS,
     "what": "GCC's low-level runtime library and start-up code, which the GCC Runtime Library Exception "
             "permits linking into any program"},
    {"name": "GCC processor headers", "packages": r"libgcc-12-dev", "path": r"/include/([a-z0-9]+intrin|cpuid)\.h$",
     "license": GCC_LICENCE, "texts": GCC_TEXTS,
     "what": "GCC's processor headers (cpuid.h, the vector intrinsics), under the GCC Runtime Library Exception"},
    {"name": "clang headers", "packages": r"libclang-common-14-dev", "path": r"/lib/clang/[^/]+/include/",
     "license": "Apache-2.0 WITH LLVM-exception", "texts": [{"stanza": "*"}, {"common": "Apache-2.0"}],
     "what": "clang's processor headers (cpuid.h, the vector intrinsics)"},
    {"name": "libstdc++", "packages": r"g\+\+-mingw-w64-x86-64-posix|libstdc\+\+-12-dev",
     "path": r"/libstdc\+\+\.a$|/include/c\+\+/", "license": GCC_LICENCE, "texts": GCC_TEXTS,
     "what": "the GNU C++ library, under the GCC Runtime Library Exception"},
    {"name": "libc++", "packages": r"libc\+\+-14-dev-wasm32", "path": r"/include/wasm32-wasi/c\+\+/",
     "license": "Apache-2.0 WITH LLVM-exception", "texts": [{"stanza": "*"}, {"common": "Apache-2.0"}],
     "what": "the LLVM C++ library for WebAssembly, whose exception to the Apache License permits embedding it "
             "in compiled code"},
    {"name": "winpthreads", "packages": r"mingw-w64-x86-64-dev", "path": r"/lib(win)?pthread\.a$",
     "license": "MIT",
     "texts": [{"stanza": "mingw-w64-libraries/winpthreads/*"}],
     "what": "the mingw-w64 POSIX threads library"},
    {"name": "mingw-w64 gdtoa", "packages": r"mingw-w64-x86-64-dev",
     "path": r"/libmingwex\.a$",
     "member": r"_a-(dmisc|dtoa|g__fmt|g_dfmt|g_ffmt|g_xfmt|gdtoa|gethex|gmisc|hd_init|hexnan|misc|qnan|smisc|"
               r"strtodg|strtodnrp|strtof|strtopx|sum|ulp|mingw_pformat|mingw_pformatw)\.o$",
     "license": "LicenseRef-Lucent",
     "texts": [{"stanza": "mingw-w64-crt/gdtoa/*"}],
     "what": "the mingw-w64 runtime's number formatting (David M. Gay's gdtoa)"},
    {"name": "mingw-w64 runtime", "packages": r"mingw-w64-x86-64-dev|mingw-w64-common",
     "path": r"^/usr/(x86_64-w64-mingw32|share/mingw-w64)/", "license": "ZPL-2.1 AND LicenseRef-public-domain",
     "texts": [{"stanza": "*"}, {"stanza": "mingw-w64-crt/crt/*"}],
     "what": "the mingw-w64 C runtime: its start-up code, helpers, import libraries and headers"},
    {"name": "glibc headers", "packages": r"libc6-dev", "path": r"^/usr/include/", "license": "LGPL-2.1-or-later",
     "texts": [GLIBC_COPYRIGHT, {"common": "LGPL-2.1"}],
     "what": "the GNU C Library's headers"},
    {"name": "glibc start-up files", "packages": r"libc6-dev", "path": r"/(S?crt1|crt[in]|libc_nonshared)\.[oa]$",
     "license": "LGPL-2.1-or-later WITH GCC-exception-2.0",
     "texts": [GLIBC_COPYRIGHT, {"common": "LGPL-2.1"}, {"file": "glibc-startup-exception.txt"}],
     "what": "the GNU C Library's start-up objects, which its licence exception permits linking into "
             "any program"},
    {"name": "wasi-libc", "packages": r"wasi-libc", "path": r"/wasm32-wasi/(libc\.a|crt1-reactor\.o)$",
     "member": r"^(abort|sbrk|__wasilibc_\w+|__main_void|__original_main)\.o$|^$",
     "license": "CC0-1.0", "texts": [{"stanza": "*"}, {"common": "CC0-1.0"}],
     "what": "the WebAssembly C library's start-up code, heap growth and abort"},
    {"name": "wasi-libc dlmalloc", "packages": r"wasi-libc", "path": r"/wasm32-wasi/libc\.a$",
     "member": r"^dlmalloc\.o$", "license": "CC0-1.0", "texts": [{"stanza": "*"}, {"common": "CC0-1.0"}],
     "what": "Doug Lea's malloc in the WebAssembly C library"},
    {"name": "wasi-libc cloudlibc", "packages": r"wasi-libc", "path": r"/wasm32-wasi/libc\.a$",
     "member": r"^errno\.o$", "license": "BSD-2-Clause", "texts": [{"stanza": "libc-bottom-half/cloudlibc/*"}],
     "what": "cloudlibc's errno in the WebAssembly C library"},
    {"name": "wasi-libc musl", "packages": r"wasi-libc", "path": r"/wasm32-wasi/libc\.a$",
     "member": r"^(memcpy|memset|memmove|memcmp|strlen)\.o$", "license": "MIT",
     "texts": [{"stanza": "libc-top-half/musl/*"}],
     "what": "musl's string functions in the WebAssembly C library"},
    {"name": "utfcpp", "packages": r"libutfcpp-dev", "path": r"^/usr/include/utf8cpp/", "license": "BSL-1.0",
     "texts": [{"stanza": "*"}],
     "what": "UTF-8 and UTF-16 conversion in C++ headers"},
]

# Shared libraries a binary needs at run time: the system's, named apart.
DYNAMIC = [
    {"name": "glibc", "soname": r"^(libc|libm|libdl|libpthread|ld-linux-x86-64)\.so", "license": "LGPL-2.1-or-later"},
    {"name": "libstdc++", "soname": r"^libstdc\+\+\.so", "license": GCC_LICENCE},
    {"name": "libgcc_s", "soname": r"^libgcc_s\.so", "license": GCC_LICENCE},
]

# Inputs of a GNU ld map: loaded objects, and archives that gave members.
GNU_MAP_INPUT = re.compile(r"^LOAD (/\S+\.o)$|^(/\S+\.a)\((\S+)\)$", re.MULTILINE)
# An input section of a wasm-ld map: archive(member) or object.
WASM_MAP_INPUT = re.compile(r"\s(/\S+?\.a)\(([^)]+)\):\(|\s(/\S+?\.o):\(")
# The Lib:Object column of lld's link.exe-style map.
# (after the section:offset, the symbol, its address and its flags), in
# which lld names the resources "internal .obj file created from .res files".
PE_MAP_LINE = re.compile(r"^ [0-9a-f]{4}:[0-9a-f]{8}\s+\S+\s+[0-9a-f]{16}(?:\s+[fi])*\s+(.+?)\s*$", re.MULTILINE)
# The partitions of the library's own code that gcc's link-time optimiser
# writes to temporary files and links.
LTO_PARTITION = re.compile(r"\.(ltrans\d*\.ltrans|debug\.temp)\.o$")
PDB_FILE = re.compile(r"^\s*- \(.*?\) (.*)$", re.MULTILINE)
# In llvm-dwarfdump's print of a line table: its folders, its files (name
# and folder) and the file column of its rows, each by index.
DWARF_FOLDER = re.compile(r'^include_directories\[\s*(\d+)\] = "(.*)"$', re.MULTILINE)
DWARF_FILE = re.compile(r'^file_names\[\s*(\d+)\]:\s+name: "(.*)"\s+dir_index: (\d+)$', re.MULTILINE)
DWARF_ROW = re.compile(r"^0x[0-9a-f]+\s+\d+\s+\d+\s+(\d+)\s", re.MULTILINE)
# A part that was linked in (an object or archive member), not a header.
LINKED_PART = re.compile(r"\.(o|obj)\)?$")
# How a binary holds a component, by whether its parts of it are linked
# objects and whether they are headers.
CONTAINED = {(True, False): "linked in statically", (False, True): "compiled in from its headers",
             (True, True): "linked in statically and compiled in from its headers"}
# The Debian packages of what reads the binaries here: pyelftools, pefile,
# llvm-dwarfdump and llvm-pdbutil, dpkg-query.
READERS = ["python3-pyelftools", "python3-pefile", "llvm-14", "dpkg"]
ELF_MAGIC = b"\x7fELF"
WASM_MAGIC = b"\0asm"


@dataclasses.dataclass(frozen=True)
class Input:
    path: str  # as installed
    member: str = ""  # for an archive


def run(*command):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True).stdout


def gnu_map_inputs(text):
    for loaded, archive, member in GNU_MAP_INPUT.findall(text):
        yield Input(loaded) if loaded else Input(archive, member)


def wasm_map_inputs(text):
    for archive, member, loaded in WASM_MAP_INPUT.findall(text):
        yield Input(loaded) if loaded else Input(archive, member)


def pe_map_inputs(text, folders, build):
    """lld names a library without folder or ending and an object alone; both
    are found again in the build or in the link's library folders."""
    found = set()
    built = {path.name for path in build.rglob("*")}
    for entry in set(PE_MAP_LINE.findall(text)):
        if entry.startswith(("<", "internal .obj file")) or entry.endswith(".obj"):
            continue
        library, _, member = entry.rpartition(":")
        name = library + ".a" if library else entry
        if name in built:
            continue  # the build's own
        paths = [folder / name for folder in folders if (folder / name).is_file()]
        if not paths:
            raise SystemExit(f"the link map names {entry}, which is in none of {', '.join(map(str, folders))}")
        found.add(Input(str(paths[0]), member if library else ""))
    return found


def elf_code_files(binary):
    """The files that the binary's DWARF line rows name: those it has code of."""
    from elftools.elf.elffile import ELFFile

    files = set()
    with open(binary, "rb") as file:
        elf = ELFFile(file)
        if not elf.has_dwarf_info():
            return files
        dwarf = elf.get_dwarf_info()
        for unit in dwarf.iter_CUs():
            program = dwarf.line_program_for_CU(unit)
            if program is None:
                continue
            folders = list(program["include_directory"])
            entries = program["file_entry"]
            first = 0
            if program.header.version < 5:  # before DWARF 5, folder 0 is the compilation folder, files count from 1
                folders.insert(0, unit.get_top_DIE().attributes["DW_AT_comp_dir"].value)
                first = 1
            used = {entry.state.file - first for entry in program.get_entries() if entry.state is not None}
            for index in used:
                if 0 <= index < len(entries):
                    entry = entries[index]
                    folder = folders[entry.dir_index] if entry.dir_index < len(folders) else b""
                    files.add(os.path.join(folder, entry.name).decode("utf-8", "replace"))
    return files


def wasm_code_files(module):
    """The files that the line rows of a WebAssembly module's DWARF name."""
    files = set()
    for table in run("llvm-dwarfdump-14", "--debug-line", str(module)).split("debug_line[")[1:]:
        folders = dict(DWARF_FOLDER.findall(table))
        entries = {index: (name, folder) for index, name, folder in DWARF_FILE.findall(table)}
        for index in set(DWARF_ROW.findall(table)):
            name, folder = entries[index]
            files.add(os.path.join(folders.get(folder, ""), name))
    return files


def wasm_debug_module(module):
    """The twin of MODULE linked with its debug information (cmake/webassembly.cmake)."""
    return module.with_name(module.stem + ".debug.wasm")


def pe_code_files(pdb):
    """The source files of a PDB file's line information."""
    return set(PDB_FILE.findall(run("llvm-pdbutil-14", "dump", "--modules", "--files", str(pdb))))


def binary_inputs(binary, build):
    """What the built BINARY (in BUILD/bin, or the WebAssembly module) is made of, outside the sources."""
    maps = build / "link-maps"
    link_map = maps / (binary.name + ".map")
    if not binary.is_file() or not link_map.is_file():
        raise SystemExit(f"{binary.name}: no built binary with a link map in {build}; every shipped binary is "
                         "linked with one (cmake/licensing.cmake)")
    magic = binary.read_bytes()[:4]
    text = link_map.read_text(errors="replace")
    if magic == WASM_MAGIC:
        debug_module = wasm_debug_module(binary)
        if not debug_module.is_file():
            raise SystemExit(f"{binary.name}: no {debug_module.name} beside it")
        inputs = set(wasm_map_inputs(text)) | {Input(path) for path in wasm_code_files(debug_module)}
    elif magic == ELF_MAGIC:
        inputs = set(gnu_map_inputs(text)) | {Input(path) for path in elf_code_files(binary)}
    else:
        folders = [pathlib.Path(line) for line in (maps / "library-folders.txt").read_text().split()]
        pdb = binary.with_suffix(".pdb")
        inputs = pe_map_inputs(text, folders, build) | {Input(path) for path in pe_code_files(pdb)}
    source = pathlib.Path(__file__).resolve().parents[2]
    kept = set()
    for found in inputs:
        if found.path.startswith("/") and not found.path.startswith(str(source) + "/") \
                and not found.path.startswith(str(build.resolve()) + "/") and not LTO_PARTITION.search(found.path):
            kept.add(Input(os.path.realpath(found.path), found.member))
    return kept


def needed_libraries(binary):
    from elftools.elf.elffile import ELFFile

    with open(binary, "rb") as file:
        section = ELFFile(file).get_section_by_name(".dynamic")
        return [tag.needed for tag in section.iter_tags() if tag.entry.d_tag == "DT_NEEDED"] if section else []


def imported_libraries(binary):
    """The DLLs a PE binary imports from, by name or by ordinal."""
    import pefile

    image = pefile.PE(str(binary), fast_load=True)
    image.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"]])
    return [entry.dll.decode("ascii") for entry in getattr(image, "DIRECTORY_ENTRY_IMPORT", [])]


def linked_libraries(binary):
    """The shared libraries a binary needs at load time: its NEEDED entries or its imports."""
    return needed_libraries(binary) if binary.read_bytes()[:4] == ELF_MAGIC else imported_libraries(binary)


_owners = {}


def owner(path):
    """The Debian package that installed PATH, and its version."""
    if path not in _owners:
        result = subprocess.run(["dpkg-query", "-S", path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                text=True)
        package = result.stdout.partition(": ")[0].split(", ")[0].split(":")[0] if result.returncode == 0 else ""
        if not package:
            # /lib is /usr/lib on a merged system: dpkg knows one of the two.
            alternative = re.sub(r"^/usr/lib/", "/lib/", path)
            if alternative != path:
                _owners[path] = owner(alternative)
                return _owners[path]
            raise SystemExit(f"{path} comes from no Debian package")
        version = run("dpkg-query", "-W", "-f=${Version}", package)
        _owners[path] = (package, version)
    return _owners[path]


def readers():
    """The packages of what reads the binaries, with their versions."""
    return [{"package": package, "version": run("dpkg-query", "-W", "-f=${Version}", package)} for package in READERS]


def upstream_version(version):
    """A Debian version without its epoch and Debian revision."""
    return re.sub(r"^\d+:", "", version).rsplit("-", 1)[0]


def component_of(found, package):
    for row in COMPONENTS:
        if re.fullmatch(row["packages"], package) and re.search(row["path"], found.path) \
                and ("member" not in row or re.search(row["member"], found.member)):
            return row
    member = f"({found.member})" if found.member else ""
    raise SystemExit(f"no component in scripts/lib/components.py for {found.path}{member} of {package}")


def contained(parts):
    """How a binary whose PARTS of a component are these holds it."""
    linked = [bool(LINKED_PART.search(part)) for part in parts]
    return CONTAINED[any(linked), not all(linked)]


@dataclasses.dataclass
class Component:
    row: dict
    packages: dict = dataclasses.field(default_factory=dict)  # Debian package -> version
    # Each shipped file that contains it -> its objects, archive members and headers there.
    parts: dict = dataclasses.field(default_factory=dict)

    @property
    def name(self):
        return self.row["name"]

    @property
    def files(self):
        return sorted(self.parts)

    def description(self, label):
        """What the component is, and how the shipped file LABEL holds it."""
        return f"{self.row['what']}; {contained(self.parts[label])}"

    @property
    def version(self):
        return upstream_version(next(iter(sorted(self.packages.values()))))

    def add(self, item, package, version, label):
        self.packages[package] = version
        part = os.path.basename(item.path) + (f"({item.member})" if item.member else "")
        self.parts.setdefault(label, set()).add(part)


def binary_components(binary, build, label, found):
    """Adds what BINARY carries to FOUND, {name: Component}, as contained in the shipped file LABEL."""
    for item in binary_inputs(binary, build):
        package, version = owner(item.path)
        row = component_of(item, package)
        found.setdefault(row["name"], Component(row)).add(item, package, version, label)


def package_components(folder, build):
    """The static components of the package FOLDER built in BUILD, sorted by name; the
    system's shared libraries its ELF binaries need, {name: {row, package, version, files,
    sonames}}; and the libraries each binary needs at load time, {shipped file: [name]}."""
    found = {}
    dynamic = {}
    needs = {}
    for shipped in sorted(path for path in folder.rglob("*") if path.is_file()):
        relative = shipped.relative_to(folder).as_posix()
        magic = shipped.read_bytes()[:4]
        if shipped.name == "functions.html":
            binary_components(build / "dtstring.wasm", build, f"{relative} (dtstring.wasm)", found)
        elif magic == ELF_MAGIC or magic[:2] == b"MZ":
            binary_components(build / "bin" / shipped.name, build, relative, found)
            needs[relative] = linked_libraries(build / "bin" / shipped.name)
        if magic == ELF_MAGIC:
            for needed in needs[relative]:
                row = next((row for row in DYNAMIC if re.search(row["soname"], needed)), None)
                if row is None:
                    continue  # the package's own libraries
                package, version = owner(resolve_library(needed))
                entry = dynamic.setdefault(row["name"], {"row": row, "package": package, "version": version,
                                                         "files": set(), "sonames": set()})
                entry["files"].add(relative)
                entry["sonames"].add(needed)
    return sorted(found.values(), key=lambda c: c.name), dynamic, needs


@functools.cache
def resolve_library(soname):
    """The installed file of a shared library, by its soname, as the system's loader cache has it."""
    for line in run("/sbin/ldconfig", "-p").splitlines():
        name, _, path = line.strip().partition(" => ")
        if name.split(" ")[0] == soname and "x86-64" in name:
            return os.path.realpath(path)
    raise SystemExit(f"no {soname} in the loader cache")


def dep5_stanzas(text):
    """A DEP-5 copyright file's paragraphs, each a dict of field to value."""
    stanzas = []
    for block in re.split(r"\n\s*\n", text):
        fields = collections.OrderedDict()
        current = None
        for line in block.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and current:
                fields[current] += "\n" + line
            elif ":" in line:
                current, _, value = line.partition(":")
                fields[current] = value.strip()
        if fields:
            stanzas.append(fields)
    return stanzas


def unfold(value):
    """A DEP-5 field's continuation lines as plain text: one space dropped, "." for an empty line."""
    lines = []
    for line in value.splitlines():
        line = line[1:] if line.startswith(" ") else line
        lines.append("" if line.strip() == "." else line)
    return "\n".join(lines).strip("\n")


def notice_texts(component):
    """The notice of a component: [(title, text)], from the copyright file of its package."""
    # The packages of one component are built from one source and carry
    # the same copyright file.
    package = sorted(component.packages)[0]
    copyright_file = DEBIAN_DOCS / package / "copyright"
    if not copyright_file.is_file():
        raise SystemExit(f"package {package} has no copyright file")
    text = copyright_file.read_text(encoding="utf-8", errors="replace")
    stanzas = dep5_stanzas(text) if text.startswith("Format:") else []
    texts = []
    for source in component.row["texts"]:
        if "common" in source:
            texts.append((f"{source['common']} ({COMMON_LICENSES / source['common']})",
                          (COMMON_LICENSES / source["common"]).read_text()))
        elif "file" in source:
            path = pathlib.Path(__file__).parent / "licenses" / source["file"]
            texts.append((path.stem, path.read_text()))
        elif "excerpt" in source:
            start, end = source["excerpt"]
            lines = text.splitlines()
            begin = next((i for i, line in enumerate(lines) if re.search(start, line)), None)
            stop = next((i for i in range(begin or 0, len(lines)) if re.search(end, lines[i])), None)
            if begin is None or stop is None:
                raise SystemExit(f"{copyright_file}: no text from /{start}/ to /{end}/")
            texts.append((f"from {copyright_file}", "\n".join(lines[begin:stop + 1])))
        else:
            stanza = next((s for s in stanzas if s.get("Files", "").split()[:1] == [source["stanza"]]), None)
            if stanza is None:
                raise SystemExit(f"{copyright_file}: no stanza Files: {source['stanza']}")
            licence, _, body = stanza["License"].partition("\n")
            if not body.strip():
                body = next((s["License"].partition("\n")[2] for s in stanzas
                             if "Files" not in s and s.get("License", "").split("\n")[0] == licence), "")
            files = " ".join(stanza["Files"].split())
            texts.append((f"{copyright_file}, Files: {files}",
                          f"Copyright: {unfold(stanza.get('Copyright', ''))}\nLicense: {licence}\n\n{unfold(body)}"))
    return texts
