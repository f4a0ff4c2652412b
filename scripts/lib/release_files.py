#!/usr/bin/python3
"""Writes the files of a package folder that describe the others: the SBOM
and the per-file manifest.

  release_files.py sbom FOLDER COMPONENTS_JSON VERSION COMMIT
      FOLDER/sbom.cdx.json, a CycloneDX 1.5 JSON bill of materials: every
      shipped file with its SHA-256, and inside each the third-party
      components it contains (version, SPDX licence, Debian package), the
      shared libraries it needs from the system as excluded components,
      and the release itself with its version and commit. Its time is
      SOURCE_DATE_EPOCH and its serial number is made from the package's
      name and commit, so that it is the same bytes in every build.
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
import sys
import urllib.parse
import uuid

SBOM = "sbom.cdx.json"
MANIFEST = "SHA256SUMS.txt"
COMMIT_PROPERTY = "dtstring:commit"


def sha256(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def shipped_files(folder, *left_out):
    return sorted(path.relative_to(folder).as_posix() for path in folder.rglob("*")
                  if path.is_file() and path.relative_to(folder).as_posix() not in left_out)


def purl(package, version):
    return f"pkg:deb/debian/{package}@{urllib.parse.quote(version, safe='')}?arch=amd64"


def library(component, ref, scope="required"):
    package, version = sorted(component["packages"].items())[0] if "packages" in component else \
        (component["package"], component["package_version"])
    entry = {"type": "library", "bom-ref": ref, "name": component["name"], "version": component["version"],
             "scope": scope, "licenses": [{"expression": component["license"]}], "purl": purl(package, version)}
    if "description" in component:
        entry["description"] = component["description"]
    packages = component.get("packages", {package: version})
    entry["properties"] = [{"name": "debian:package", "value": f"{name} {packages[name]}"} for name in sorted(packages)]
    if "parts" in component:
        entry["properties"] += [{"name": "dtstring:linked-part", "value": part} for part in component["parts"]]
    return entry


def write_sbom(folder, components_json, version, commit):
    found = json.loads(components_json.read_text())
    name = folder.name
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    files, dependencies = [], []
    excluded = {entry["name"]: library(entry, f"system:{entry['name']}", "excluded") for entry in found["dynamic"]}
    for path in shipped_files(folder, SBOM, MANIFEST):
        ref = f"file:{path}"
        inside = [library(component, f"{ref}#{component['name']}") for component in found["components"]
                  if any(label == path or label.startswith(path + " (") for label in component["files"])]
        entry = {"type": "file", "bom-ref": ref, "name": path,
                 "hashes": [{"alg": "SHA-256", "content": sha256(folder / path)}]}
        if inside:
            entry["components"] = inside
        files.append(entry)
        needs = sorted(f"system:{entry['name']}" for entry in found["dynamic"] if path in entry["files"])
        dependencies.append({"ref": ref, "dependsOn": [component["bom-ref"] for component in inside] + needs})
    release = {"type": "application", "bom-ref": name, "name": "dtstring", "version": version,
               "description": "Date Time String User Function Library",
               "licenses": [{"license": {"id": "MIT"}}],
               "properties": [{"name": COMMIT_PROPERTY, "value": commit}, {"name": "dtstring:package", "value": name}]}
    dependencies.insert(0, {"ref": name, "dependsOn": [entry["bom-ref"] for entry in files]})
    for entry in excluded.values():
        dependencies.append({"ref": entry["bom-ref"], "dependsOn": []})
    for entry in files:
        for component in entry.get("components", []):
            dependencies.append({"ref": component["bom-ref"], "dependsOn": []})
    bom = {"bomFormat": "CycloneDX", "specVersion": "1.5",
           "serialNumber": uuid.uuid5(uuid.NAMESPACE_URL, f"dtstring:{name}:{commit}").urn, "version": 1,
           "metadata": {"timestamp": datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc)
                        .strftime("%Y-%m-%dT%H:%M:%SZ"), "component": release},
           "components": files + sorted(excluded.values(), key=lambda entry: entry["name"]),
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
