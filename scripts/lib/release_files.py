#!/usr/bin/python3
"""Writes the files of a package folder that describe the others: the SBOM
and the per-file manifest.

  release_files.py sbom FOLDER COMPONENTS_JSON VERSION COMMIT
      FOLDER/sbom.cdx.json, a CycloneDX 1.5 JSON bill of materials: every
      shipped file with its SHA-256, and inside each the third-party
      components it contains (version, SPDX licence, Debian package,
      Debian as their supplier, how the file holds each and the file's
      parts of it), the shared libraries that the system provides as
      excluded components, a dependency for each library a binary needs
      at load time, and in its metadata the release itself with its
      version and commit, its supplier and the author of the data, and
      the tools that read the binaries. Its time is SOURCE_DATE_EPOCH and
      its serial number is made from the package's name and commit, so
      that it is the same bytes in every build.
  release_files.py rehash FOLDER
      the SBOM's file hashes made again from the files, after they were
      signed, and its version counted up.
  release_files.py manifest FOLDER
      FOLDER/SHA256SUMS.txt: the SHA-256 of every file but itself, in the
      format of `sha256sum -c`, by path.
"""

import datetime
import hashlib
import json
import os
import pathlib
import re
import sys
import urllib.parse
import uuid

SBOM = "sbom.cdx.json"
MANIFEST = "SHA256SUMS.txt"
COMMIT_PROPERTY = "dtstring:commit"
PART_PROPERTY = "dtstring:linked-part"
SONAME_PROPERTY = "dtstring:soname"
# The maker's name, as the Windows binaries' version information gives it.
VERSION_INFORMATION = pathlib.Path(__file__).resolve().parents[2] / "resources" / "version_information.rc.in"
COMPANY_NAME = re.compile(r'^\s*VALUE "CompanyName", "(.+)"$', re.MULTILINE)


def sha256(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def shipped_files(folder, *left_out):
    return sorted(path.relative_to(folder).as_posix() for path in folder.rglob("*")
                  if path.is_file() and path.relative_to(folder).as_posix() not in left_out)


def purl(package, version):
    return f"pkg:deb/debian/{package}@{urllib.parse.quote(version, safe='')}?arch=amd64"


def debian_component(kind, ref, name, packages, **fields):
    """A component of Debian's PACKAGES {package: version}, named by the first of them."""
    package, version = sorted(packages.items())[0]
    entry = {"type": kind, "bom-ref": ref, "supplier": {"name": "Debian"}, "name": name, **fields,
             "purl": purl(package, version)}
    entry["properties"] = [{"name": "debian:package", "value": f"{each} {packages[each]}"} for each in sorted(packages)]
    return entry


def contained_component(component, label, ref):
    """COMPONENT as the shipped file LABEL holds it: how, and with which parts."""
    held = component["files"][label]
    entry = debian_component("library", ref, component["name"], component["packages"], version=component["version"],
                             scope="required", licenses=[{"expression": component["license"]}],
                             description=held["description"])
    entry["properties"] += [{"name": PART_PROPERTY, "value": part} for part in held["parts"]]
    return entry


def system_components(found, shipped):
    """The shared libraries that the system provides, {library file name: component}: the
    Debian ones that the Linux binaries need, and the DLLs that the Windows binaries import
    and the package does not ship (SHIPPED, its files' names)."""
    provided = {}
    for entry in found["dynamic"]:
        component = debian_component("library", f"system:{entry['name']}", entry["name"],
                                     {entry["package"]: entry["package_version"]}, version=entry["version"],
                                     scope="excluded", licenses=[{"expression": entry["license"]}])
        component["properties"] += [{"name": SONAME_PROPERTY, "value": soname} for soname in entry["sonames"]]
        provided.update((soname, component) for soname in entry["sonames"])
    for name in sorted({name for names in found["needs"].values() for name in names} - provided.keys() - shipped):
        if name.lower().endswith(".dll"):
            provided[name] = {"type": "library", "bom-ref": f"system:{name}", "name": name, "scope": "excluded",
                              "description": "a library of Windows, which the system provides"}
    return provided


def tools(found, version):
    """The tools that made the SBOM: the release's own scripts and the readers of the binaries."""
    return {"components": [{"type": "application", "name": "dtstring scripts/package", "version": version,
                            "description": "finds each binary's parts in its link map and debug information"}] +
            [debian_component("application", f"tool:{tool['package']}", tool["package"],
                              {tool["package"]: tool["version"]}, version=tool["version"])
             for tool in found["tools"]]}


def write_sbom(folder, components_json, version, commit):
    found = json.loads(components_json.read_text())
    name = folder.name
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    maker = {"name": COMPANY_NAME.search(VERSION_INFORMATION.read_text()).group(1)}
    shipped = shipped_files(folder, SBOM, MANIFEST)
    system = system_components(found, {os.path.basename(path) for path in shipped})
    # What provides each library a binary needs: a shipped file of its name, else the system.
    provided = {**{name: entry["bom-ref"] for name, entry in system.items()},
                **{os.path.basename(path): f"file:{path}" for path in shipped}}
    files, dependencies = [], []
    for path in shipped:
        ref = f"file:{path}"
        inside = [contained_component(component, label, f"{ref}#{component['name']}")
                  for component in found["components"] for label in component["files"]
                  if label == path or label.startswith(path + " (")]
        entry = {"type": "file", "bom-ref": ref, "supplier": maker, "name": path,
                 "hashes": [{"alg": "SHA-256", "content": sha256(folder / path)}]}
        if inside:
            entry["components"] = inside
        files.append(entry)
        missing = [library for library in found["needs"].get(path, []) if library not in provided]
        if missing:
            sys.exit(f"{path} needs {', '.join(missing)}, which neither the package nor a known system library holds")
        needs = sorted({provided[library] for library in found["needs"].get(path, [])})
        dependencies.append({"ref": ref, "dependsOn": [component["bom-ref"] for component in inside] + needs})
    release = {"type": "library", "bom-ref": name, "supplier": maker, "name": "dtstring", "version": version,
               "description": "Date Time String User Function Library",
               "licenses": [{"license": {"id": "MIT"}}],
               "properties": [{"name": COMMIT_PROPERTY, "value": commit}, {"name": "dtstring:package", "value": name}]}
    dependencies.insert(0, {"ref": name, "dependsOn": [entry["bom-ref"] for entry in files]})
    excluded = sorted({entry["bom-ref"]: entry for entry in system.values()}.values(), key=lambda entry: entry["name"])
    for entry in excluded:
        dependencies.append({"ref": entry["bom-ref"], "dependsOn": []})
    for entry in files:
        for component in entry.get("components", []):
            dependencies.append({"ref": component["bom-ref"], "dependsOn": []})
    bom = {"bomFormat": "CycloneDX", "specVersion": "1.5",
           "serialNumber": uuid.uuid5(uuid.NAMESPACE_URL, f"dtstring:{name}:{commit}").urn, "version": 1,
           "metadata": {"timestamp": datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc)
                        .strftime("%Y-%m-%dT%H:%M:%SZ"), "tools": tools(found, version), "authors": [maker],
                        "component": release, "supplier": maker},
           "components": files + excluded,
           "dependencies": dependencies}
    (folder / SBOM).write_text(json.dumps(bom, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")


def rehash(folder):
    bom = json.loads((folder / SBOM).read_text(encoding="utf-8"))
    for entry in bom["components"]:
        if entry["type"] == "file":
            entry["hashes"] = [{"alg": "SHA-256", "content": sha256(folder / entry["name"])}]
    bom["version"] += 1
    (folder / SBOM).write_text(json.dumps(bom, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")


def write_manifest(folder):
    lines = [f"{sha256(folder / path)}  {path}\n" for path in shipped_files(folder, MANIFEST)]
    (folder / MANIFEST).write_text("".join(lines), encoding="utf-8")


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "sbom":
        write_sbom(pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3]), sys.argv[4], sys.argv[5])
    elif len(sys.argv) == 3 and sys.argv[1] == "rehash":
        rehash(pathlib.Path(sys.argv[2]))
    elif len(sys.argv) == 3 and sys.argv[1] == "manifest":
        write_manifest(pathlib.Path(sys.argv[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
