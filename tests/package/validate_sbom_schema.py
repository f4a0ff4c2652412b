#!/usr/bin/python3
"""Validates CycloneDX 1.5 JSON bills of materials against the CycloneDX
1.5 JSON schema with Debian's python3-jsonschema: a validator apart from
the CycloneDX library's own, on the schema files that library ships
(with the SPDX licence ids and the signature schema they refer to).
Prints one line per file, with each error, and exits non-zero when any
is invalid.

Usage: validate_sbom_schema.py FILE...
"""

import json
import pathlib
import sys

import jsonschema

SCHEMAS = pathlib.Path(__file__).resolve().parents[1] / "node_modules" / "@cyclonedx" / "cyclonedx-library" / "res" \
    / "schema"
BOM_SCHEMA = "bom-1.5.SNAPSHOT.schema.json"
REFERRED = ["spdx.SNAPSHOT.schema.json", "jsf-0.82.SNAPSHOT.schema.json"]


def validator():
    schema = json.loads((SCHEMAS / BOM_SCHEMA).read_text(encoding="utf-8"))
    # The schema refers to the others by their file names, which resolve
    # against its $id.
    base = schema["$id"].rpartition("/")[0]
    store = {f"{base}/{name}": json.loads((SCHEMAS / name).read_text(encoding="utf-8")) for name in REFERRED}
    resolver = jsonschema.RefResolver.from_schema(schema, store=store)
    return jsonschema.Draft7Validator(schema, resolver=resolver, format_checker=jsonschema.FormatChecker())


def main(files):
    if not files:
        sys.exit(__doc__.strip().splitlines()[-1])
    check = validator()
    invalid = 0
    for file in files:
        errors = sorted(check.iter_errors(json.loads(pathlib.Path(file).read_text(encoding="utf-8"))),
                        key=lambda error: list(error.absolute_path))
        if errors:
            invalid += 1
            print(f"INVALID: {file}")
            for error in errors:
                print(f"  at /{'/'.join(map(str, error.absolute_path))}: {error.message}")
        else:
            print(f"valid: {file}")
    sys.exit(1 if invalid else 0)


if __name__ == "__main__":
    main(sys.argv[1:])
