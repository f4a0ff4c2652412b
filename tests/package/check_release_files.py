#!/usr/bin/python3
"""Checks the files of an unpacked package that describe the others
against the package and the build it came from:

- SHA256SUMS.txt lists every file but itself, with its SHA-256;
- sbom.cdx.json lists every file but itself and the manifest, with its
  SHA-256, names the release's version and COMMIT, the library as a
  library, its supplier, the author of the data and the tools that made
  it; inside each file the components that the file's link map and debug
  information show, each with that file's parts of it (each linked part
  named in the file's own link map); and for each library that a binary
  needs at load time (its NEEDED entries, its imports) a dependency on a
  component that provides it;
- THIRD-PARTY-NOTICES.txt's table holds those components and no other,
  and its licence texts name no component outside them.

The components are found again from BUILD's link maps by
scripts/lib/components.py, the module scripts/package writes them with.
Prints one line per problem; exits non-zero when there is one.

Usage: check_release_files.py PACKAGE_FOLDER BUILD_FOLDER VERSION COMMIT
"""

import hashlib
import json
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts" / "lib"))
import components  # noqa: E402

problems = []


def file_hashes(folder):
    """Each file of FOLDER by its path there, with its SHA-256."""
    return {path.relative_to(folder).as_posix(): hashlib.sha256(path.read_bytes()).hexdigest()
            for path in folder.rglob("*") if path.is_file()}


def check_manifest(folder, hashes):
    listed = {}
    for line in (folder / "SHA256SUMS.txt").read_text().splitlines():
        digest, _, path = line.partition("  ")
        listed[path] = digest
    files = set(hashes)
    if set(listed) != files - {"SHA256SUMS.txt"}:
        problems.append(f"SHA256SUMS.txt lists {sorted(set(listed) ^ (files - {'SHA256SUMS.txt'}))} wrongly")
    for path, digest in listed.items():
        if path in files and hashes[path] != digest:
            problems.append(f"SHA256SUMS.txt: {path} has another SHA-256")


def properties(entry, name):
    return [item["value"] for item in entry.get("properties", []) if item["name"] == name]


def check_metadata(metadata, version, commit):
    release = metadata["component"]
    if release.get("version") != version or properties(release, "dtstring:commit") != [commit]:
        problems.append(f"the SBOM names {release.get('version')} {properties(release, 'dtstring:commit')}, "
                        f"not {version} {commit}")
    if release.get("type") != "library":
        problems.append(f"the SBOM types the library {release.get('type')}")
    tools = metadata.get("tools", {}).get("components", [])
    if not metadata.get("supplier", {}).get("name") or not metadata.get("authors") or not tools \
            or not all(tool.get("version") for tool in tools) or not metadata.get("timestamp"):
        problems.append("the SBOM's metadata lacks its supplier, authors, timestamp or the tools (with their "
                        "versions) that made it")


def check_parts(path, entry, found, link_map):
    """The SBOM's parts of each component inside the file PATH are those that
    its link map and debug information show, and each linked part is in its
    own link map."""
    for inside in entry.get("components", []):
        component = next((c for c in found if c.name == inside["name"]), None)
        label = next((label for label in (component.files if component else [])
                      if label == path or label.startswith(path + " (")), None)
        listed = set(properties(inside, "dtstring:linked-part"))
        if label is None:
            continue  # named by the check of the components inside
        if listed != component.parts[label]:
            problems.append(f"the SBOM's parts of {inside['name']} in {path} are not those of its link map and "
                            f"debug information: {sorted(listed ^ component.parts[label])}")
        for part in sorted(filter(components.LINKED_PART.search, listed)):
            linked = part.rpartition("(")[2].rstrip(")")
            if linked not in link_map:
                problems.append(f"the SBOM claims {part} in {path}, which its link map does not name")


def check_dependencies(folder, bom, listed):
    """Each library that a shipped binary needs at load time is a dependency
    of its file: a shipped file of that name, or a component that names it."""
    provides = {entry["bom-ref"]: {entry["name"].rpartition("/")[2], *properties(entry, "dtstring:soname")}
                for entry in bom["components"]}
    depends = {entry["ref"]: entry.get("dependsOn", []) for entry in bom["dependencies"]}
    for path in listed:
        magic = (folder / path).read_bytes()[:4]
        if magic != components.ELF_MAGIC and magic[:2] != b"MZ":
            continue
        provided = set().union(*(provides.get(ref, set()) for ref in depends.get(f"file:{path}", [])))
        for library in components.linked_libraries(folder / path):
            if library not in provided:
                problems.append(f"the SBOM has no dependency of {path} on {library}, which it needs")


def check_sbom(folder, hashes, found, version, commit, build):
    bom = json.loads((folder / "sbom.cdx.json").read_text(encoding="utf-8"))
    check_metadata(bom["metadata"], version, commit)
    files = set(hashes)
    listed = {entry["name"]: entry for entry in bom["components"] if entry["type"] == "file"}
    if set(listed) != files - {"sbom.cdx.json", "SHA256SUMS.txt"}:
        problems.append(f"the SBOM lists {sorted(set(listed) ^ (files - {'sbom.cdx.json', 'SHA256SUMS.txt'}))} wrongly")
    for path, entry in listed.items():
        if path in files and entry["hashes"] != [{"alg": "SHA-256", "content": hashes[path]}]:
            problems.append(f"the SBOM's SHA-256 of {path} is not the file's")
        expected = {component.name for component in found
                    if any(label == path or label.startswith(path + " (") for label in component.files)}
        inside = {component["name"] for component in entry.get("components", [])}
        if inside != expected:
            problems.append(f"the SBOM puts {sorted(inside)} inside {path}, its link map shows {sorted(expected)}")
        if "components" in entry:
            link_map = build / "link-maps" / ("dtstring.wasm" if path.endswith(".html") else path.rpartition("/")[2])
            check_parts(path, entry, found, link_map.with_name(link_map.name + ".map").read_text(errors="replace"))
    check_dependencies(folder, bom, listed)


def check_notices(folder, found):
    text = (folder / "THIRD-PARTY-NOTICES.txt").read_text(encoding="utf-8")
    table = text.split("\n\n")[2].splitlines()[2:]
    named = {row.split(" | ")[0].strip() for row in table}
    derived = {component.name for component in found}
    if named != derived:
        problems.append(f"THIRD-PARTY-NOTICES.txt's table holds {sorted(named)}, the link maps show {sorted(derived)}")
    for heading in re.findall(r"^={78}\n(.*?): ", text, re.MULTILINE):
        for name in heading.split(", "):
            if name not in derived:
                problems.append(f"THIRD-PARTY-NOTICES.txt carries a licence text of {name}, which no binary contains")
    for component in found:
        if "GCC-exception-3.1" in component.row["license"] and "GCC RUNTIME LIBRARY EXCEPTION" not in text:
            problems.append(f"THIRD-PARTY-NOTICES.txt does not name the exception that permits linking {component.name}")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip().splitlines()[-1])
    folder, build = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    found, _, _ = components.package_components(folder, build)
    hashes = file_hashes(folder)
    check_manifest(folder, hashes)
    check_sbom(folder, hashes, found, sys.argv[3], sys.argv[4], build)
    check_notices(folder, found)
    for problem in problems:
        print(f"FAILED: {folder.name}: {problem}")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
