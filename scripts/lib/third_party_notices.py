#!/usr/bin/python3
"""Writes the notices of what the binaries of a package folder carry of
others' work (scripts/lib/components.py finds it from the build).

  third_party_notices.py package OUTPUT PACKAGE_FOLDER BUILD_FOLDER COMPONENTS_JSON
      THIRD-PARTY-NOTICES.txt for the package: a table of the components
      (version, SPDX licence, the shipped files that contain them), the
      shared libraries linked dynamically, what each component is and how
      each file holds it, then each licence text and copyright line that
      applies to them, once; COMPONENTS_JSON holds the same for the SBOM,
      each file's parts of each component, and the libraries each binary
      needs at load time.
  third_party_notices.py page INPUT OUTPUT BUILD_FOLDER
      functions.html with its own notice: the components of dtstring.wasm,
      which the page carries, in place of the placeholder
      <div id="third-party-notices"></div>.
"""

import html
import json
import pathlib
import sys

import components as found

PLACEHOLDER = '<div id="third-party-notices"></div>'


def table(rows):
    """A plain-text table with a header row, columns padded to their widest cell."""
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    lines = [" | ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip() for row in rows]
    lines.insert(1, "-+-".join("-" * width for width in widths))
    return "\n".join(lines) + "\n"


def packages(component):
    return ", ".join(f"{package} {version}" for package, version in sorted(component.packages.items()))


def described(component):
    return {"name": component.name, "version": component.version, "packages": component.packages,
            "license": component.row["license"],
            "files": {label: {"description": component.description(label), "parts": sorted(parts)}
                      for label, parts in sorted(component.parts.items())}}


def texts_by_source(components):
    """Each distinct notice text once, with the components it applies to, in the order first named."""
    texts = {}  # text -> (title, names)
    for component in components:
        for title, text in found.notice_texts(component):
            names = texts.setdefault(text, (title, []))[1]
            if component.name not in names:
                names.append(component.name)
    return {(title, text): names for text, (title, names) in texts.items()}


def package_notices(output, folder, build, components_json):
    static, dynamic, needs = found.package_components(folder, build)
    rows = [("Component", "Version", "Licence (SPDX)", "Debian package", "Contained in")]
    for component in static:
        rows.append((component.name, component.version, component.row["license"], packages(component),
                     ", ".join(sorted(component.files))))
    parts = [f"Third-party notices for {folder.name}\n\n"
             "The binaries of this package contain code of the components below, linked in\n"
             "statically or compiled in from their headers, as their link maps and debug\n"
             "information show. Each licence text and copyright line that applies to them\n"
             "follows the table, once.\n\n", table(rows)]
    if dynamic:
        rows = [("Linked dynamically, not shipped", "Version", "Licence (SPDX)", "Debian package", "Needed by")]
        for name, entry in sorted(dynamic.items()):
            rows.append((f"{name} ({', '.join(sorted(entry['sonames']))})", found.upstream_version(entry["version"]),
                         entry["row"]["license"], f"{entry['package']} {entry['version']}",
                         ", ".join(sorted(entry["files"]))))
        parts += ["\nThe system provides these shared libraries, which the Linux binaries load at run\n"
                  "time; the package carries none of them.\n\n", table(rows)]
    parts.append("\nWhat each component is, and how each file holds it:\n")
    for component in static:
        parts.append(f"  {component.name}: {component.row['what']}.\n")
        for label, held in sorted(component.parts.items()):
            parts.append(f"    {label}: {found.contained(held)}.\n")
    for (title, text), names in texts_by_source(static).items():
        parts.append("\n" + "=" * 78 + f"\n{', '.join(names)}: {title}\n" + "=" * 78 + "\n\n" + text.rstrip() + "\n")
    output.write_text("".join(parts), encoding="utf-8")
    components_json.write_text(json.dumps({
        "components": [described(component) for component in static],
        "dynamic": [{"name": name, "version": found.upstream_version(entry["version"]), "package": entry["package"],
                     "package_version": entry["version"], "license": entry["row"]["license"],
                     "sonames": sorted(entry["sonames"]), "files": sorted(entry["files"])}
                    for name, entry in sorted(dynamic.items())],
        "needs": needs, "tools": found.readers()}, indent=1) + "\n")


def page_notice(source, output, build):
    page = source.read_text(encoding="utf-8")
    if page.count(PLACEHOLDER) != 1:
        sys.exit(f"{source} holds {page.count(PLACEHOLDER)} notice placeholders, not one")
    static = {}
    found.binary_components(build / "dtstring.wasm", build, "dtstring.wasm", static)
    static = sorted(static.values(), key=lambda c: c.name)
    # Versions, package names and object names are code, which the page
    # lets break anywhere in a table: the table fits a narrow window.
    cells = "".join(f"<tr><td>{html.escape(c.name)}</td><td><code>{html.escape(c.version)}</code></td>"
                    f"<td><code>{html.escape(c.row['license'])}</code></td>"
                    f"<td><code>{html.escape(packages(c))}</code></td>"
                    f"<td><code>{html.escape(', '.join(sorted(c.parts['dtstring.wasm'])))}</code></td></tr>"
                    for c in static)
    texts = "".join(f"<p><strong>{html.escape(', '.join(names))}</strong>: {html.escape(title)}</p>"
                    f"<pre>{html.escape(text.rstrip())}</pre>"
                    for (title, text), names in texts_by_source(static).items())
    notice = ("<table><thead><tr><th>Component</th><th>Version</th><th>Licence (SPDX)</th>"
              f"<th>Debian package</th><th>Parts</th></tr></thead><tbody>{cells}</tbody></table>{texts}")
    output.write_text(page.replace(PLACEHOLDER, f'<div id="third-party-notices">{notice}</div>'), encoding="utf-8")


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "package":
        package_notices(*map(pathlib.Path, sys.argv[2:]))
    elif len(sys.argv) == 5 and sys.argv[1] == "page":
        page_notice(*map(pathlib.Path, sys.argv[2:]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
