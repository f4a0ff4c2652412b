#!/usr/bin/env python3
"""Checks the Markdown pages as their readers follow them.

    check_markdown.py reference FUNCTION_TABLE REFERENCE
        Every row of the function table has its section "## NAME" in the
        reference, in catalog order, its row in the summary with the
        argument and result the row names, and its link in the contents;
        the summary lists no function that has no row.

    check_markdown.py links PAGE [RENDERED=EMBEDDED ...]
        Every relative link of PAGE, and of every Markdown page that it
        links to and so on, leads to a file or folder that exists and, with
        a "#fragment", to a heading or an id of that page; the ids of an
        EMBEDDED HTML file count as the ids of the page RENDERED, which
        carries it once it is rendered.

Each problem is printed on a line of its own, naming the page and what is
missing; the exit status is 1 when there is one.
"""
import pathlib
import re
import sys
import urllib.parse

from function_table import read_rows

LINK = re.compile(r"\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)|^\[[^\]]+\]:\s+(\S+)", re.MULTILINE)


def without_code(text):
    """The page without its code blocks and code spans, whose brackets are
    no links."""
    text = re.sub(r"^(```|~~~).*?^\1", "", text, flags=re.MULTILINE | re.DOTALL)
    return re.sub(r"`[^`\n]*`", "", text)


def slug(heading):
    """The fragment a heading is reached by, as GitHub and cmark-gfm make
    it: lower case, punctuation dropped, spaces as hyphens."""
    words = re.sub(r"[`*_]|\[([^\]]*)\]\([^)]*\)", r"\1", heading).strip().lower()
    return re.sub(r"[^\w\- ]", "", words).replace(" ", "-")


def anchors(text):
    """The fragments of a page: its headings' (a repeated heading's with
    -1, -2, ... behind) and its elements' ids."""
    found, seen = set(), {}
    for heading in re.findall(r"^#{1,6}\s+(.*?)\s*#*\s*$", without_code(text), re.MULTILINE):
        base = slug(heading)
        found.add(base if base not in seen else f"{base}-{seen[base]}")
        seen[base] = seen.get(base, 0) + 1
    found.update(re.findall(r"""\bid=["']([^"']+)["']""", text))
    return found


def sections(text):
    """The page's "## " sections: heading, then the lines under it."""
    parts = re.split(r"^## (.*)$", without_code(text), flags=re.MULTILINE)
    return {parts[i].strip(): parts[i + 1] for i in range(1, len(parts) - 1, 2)}


def check_reference(table, reference):
    rows = read_rows(table)
    text = pathlib.Path(reference).read_text(encoding="utf-8")
    page = pathlib.Path(reference).name
    problems = []
    if not rows:
        problems.append(f"{table}: no rows")
    headings = [h.strip() for h in re.findall(r"^## (.*)$", without_code(text), re.MULTILINE)]
    parts = sections(text)
    summary = {
        name: (takes.strip(), gives.strip())
        for name, takes, gives in re.findall(r"^\| \[(\w+)\]\(#\w+\) \|([^|]*)\|([^|]*)\|", parts.get("Summary", ""),
                                             re.MULTILINE)
    }
    contents = set(re.findall(r"\[(\w+)\]\(#(\w+)\)", parts.get("Contents", "")))
    placed = []
    for _, name, kind, argument in rows:
        where = f"for the row {name} of the function table"
        if name in headings:
            placed.append(headings.index(name))
        else:
            problems.append(f"{page}: no section \"## {name}\" {where}")
        if name not in summary:
            problems.append(f"{page}: no row of the summary {where}")
        elif summary[name][0].lower() != argument.lower() or not summary[name][1].startswith(kind):
            problems.append(f"{page}: the summary's row of {name} does not say it takes {argument} and gives {kind}")
        if (name, slug(name)) not in contents:
            problems.append(f"{page}: no link to {name} in the contents {where}")
    if placed != sorted(placed):
        problems.append(f"{page}: the functions' sections are not in catalog order")
    names = {name for _, name, _, _ in rows}
    problems += [f"{page}: the summary lists {name}, which no row of the function table has"
                 for name in summary if name not in names]
    return problems


def check_links(first, *embedded):
    extra = {}
    for pair in embedded:
        rendered, html = pair.split("=", 1)
        extra[pathlib.Path(rendered).resolve()] = anchors(pathlib.Path(html).read_text(encoding="utf-8"))
    problems, pending, done = [], [pathlib.Path(first).resolve()], set()
    while pending:
        page = pending.pop()
        if page in done:
            continue
        done.add(page)
        text = page.read_text(encoding="utf-8")
        for inline, defined in LINK.findall(without_code(text)):
            link = inline or defined
            parsed = urllib.parse.urlsplit(link)
            if parsed.scheme or link.startswith(("//", "?")):
                continue
            path = urllib.parse.unquote(parsed.path)
            target = (page.parent / path).resolve() if path else page
            if not target.exists():
                problems.append(f"{page.name}: the link {link} leads to no file")
                continue
            if target.suffix == ".md":
                pending.append(target)
                fragment = urllib.parse.unquote(parsed.fragment)
                known = anchors(target.read_text(encoding="utf-8")) | extra.get(target, set())
                if fragment and fragment not in known:
                    problems.append(f"{page.name}: the link {link} leads to no heading of {target.name}")
    return problems


def main():
    checks = {"reference": (check_reference, 2), "links": (check_links, 1)}
    if len(sys.argv) < 2 or sys.argv[1] not in checks or len(sys.argv) < 2 + checks[sys.argv[1]][1]:
        sys.exit(__doc__)
    check, _ = checks[sys.argv[1]]
    problems = check(*sys.argv[2:])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
