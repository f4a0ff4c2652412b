#!/usr/bin/env python3
"""Renders the function reference in headless Chromium and checks it as a
reader meets it: on screen, every link of the contents and every other link
within the page leads to an element with that id, every heading has an id,
and the contents name every section; printed (PDF), no word lies beyond the
page's width, every character that the page shows stands in the print, and
every example stands there whole, none cut off; and printed by a browser
that runs no script, the reference reads as before and the playground
shows its note that it needs JavaScript.

    check_page.py functions.html
"""
import base64
import collections
import html as entities
import json
import pathlib
import re
import sys
import tempfile

from headless_chromium import chromium_command, run

TIMEOUT_SECONDS = 60

# Runs in the page once it has loaded and leaves its findings, as base64 of
# JSON, in an element that --dump-dom shows.
PAGE_SCRIPT = r"""
<script>
(function () {
  const target = (link) => document.getElementById(decodeURIComponent(link.getAttribute('href').slice(1)));
  const label = (element) => element.tagName.toLowerCase() + ' "' + element.textContent.trim() + '"';
  const problems = [];
  const heading = document.getElementById('contents');
  const list = heading && heading.nextElementSibling;
  const contents = list && list.tagName === 'UL' ? [...list.querySelectorAll('a')] : [];
  if (contents.length === 0) problems.push('no list of links follows the heading #contents');
  for (const link of contents) {
    if (!link.getAttribute('href').startsWith('#')) problems.push('contents: ' + link.getAttribute('href') + ' leads off the page');
  }
  for (const link of document.querySelectorAll('a[href^="#"]')) {
    if (!target(link)) problems.push('the link ' + link.getAttribute('href') + ' ("' + link.textContent + '") leads to no element');
  }
  const listed = new Set(contents.filter(target).map(target));
  for (const section of document.querySelectorAll('h1, h2, h3, h4, h5, h6')) {
    if (!section.id) problems.push(label(section) + ' has no id');
  }
  for (const section of document.querySelectorAll('h2')) {
    if (section !== heading && !listed.has(section)) problems.push('the contents do not list ' + label(section));
  }
  const examples = [...document.querySelectorAll('pre')].map((pre) => pre.textContent);
  // The text a reader sees, without the playground, which a page may
  // leave out of its printed form.
  const playground = document.getElementById('playground');
  const parent = playground && playground.parentNode;
  const place = playground && playground.nextSibling;
  if (playground) playground.remove();
  const text = document.body.innerText;
  if (playground) parent.insertBefore(playground, place);
  const result = JSON.stringify({links: contents.length, problems: problems, examples: examples, text: text});
  const out = document.createElement('div');
  out.id = 'page-check-result';
  out.textContent = btoa(unescape(encodeURIComponent(result)));
  document.body.appendChild(out);
})();
</script>
"""


def screen_findings(page, folder):
    """The page as Chromium builds it, with the checking script added."""
    checked = folder / "checked.html"
    checked.write_text(page.replace("</body>", PAGE_SCRIPT + "</body>"), encoding="utf-8")
    dom = run(chromium_command(folder / "screen-profile") + ["--dump-dom", checked.as_uri()], "chromium --dump-dom",
              TIMEOUT_SECONDS)
    found = re.search(r'<div id="page-check-result">([A-Za-z0-9+/=]+)</div>', dom)
    if not found:
        sys.exit("FAILED: the checking script left no result in the page")
    return json.loads(base64.b64decode(found.group(1)).decode("utf-8"))


def printed_words(html, profile, pdf, what):
    """Prints the page to PDF with the browser profile given and reads its
    words back with their boxes: (page, line, left, right, page width, text)
    for each, in the order that they stand in."""
    run(chromium_command(profile) + ["--no-pdf-header-footer", f"--print-to-pdf={pdf}", html.as_uri()], what,
        TIMEOUT_SECONDS)
    boxes = run(["pdftotext", "-bbox", str(pdf), "-"], "pdftotext -bbox", TIMEOUT_SECONDS)
    words = []
    pages = re.finditer(r'<page width="([0-9.]+)"[^>]*>(.*?)</page>', boxes, re.DOTALL)
    for number, page in enumerate(pages):
        width = float(page.group(1))
        for word in re.finditer(r'<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)"[^>]*>([^<]*)</word>',
                                page.group(2)):
            left, top, right = float(word.group(1)), float(word.group(2)), float(word.group(3))
            words.append((number, round(top), left, right, width, word.group(4)))
    return sorted(words)


def printed_text(words):
    return re.sub(r"\s+", "", entities.unescape("".join(word[-1] for word in words)))


def missing_characters(findings, printed):
    """The characters that the page shows on screen and the print lacks."""
    return collections.Counter(re.sub(r"\s+", "", findings["text"])) - collections.Counter(printed)


def print_problems(html, findings, folder):
    """Prints the page to PDF: a text cut off at the page's edge is left out
    of the PDF, so every character of the page must stand there as often as
    on screen."""
    words = printed_words(html, folder / "print-profile", folder / "functions.pdf", "chromium --print-to-pdf")
    problems = []
    for _, _, left, right, width, text in words:
        if left < 0 or right > width:
            problems.append(f"printed, {text!r} lies beyond the page ({left:.0f} to {right:.0f} of {width:.0f})")
    if not words:
        problems.append("the printed page holds no text")
    printed = printed_text(words)
    missing = missing_characters(findings, printed)
    if missing:
        problems.append(f"printed, {sum(missing.values())} characters of the page are cut off or missing: "
                        + "".join(sorted(missing.elements()))[:80])
    for example in findings["examples"]:
        if re.sub(r"\s+", "", example) not in printed:
            problems.append(f"printed, an example is cut off or missing: {example[:60]!r}...")
    return problems


def script_off_problems(html, findings, folder):
    """Prints the page with JavaScript blocked in the browser's profile (no
    command-line switch of headless Chromium turns scripts off): every
    character of the reference still stands in the print, and the
    playground's note says that it needs JavaScript."""
    profile = folder / "no-script-profile"
    (profile / "Default").mkdir(parents=True)
    blocked = {"profile": {"default_content_setting_values": {"javascript": 2}}}
    (profile / "Default" / "Preferences").write_text(json.dumps(blocked), encoding="utf-8")
    printed = printed_text(printed_words(html, profile, folder / "no-script.pdf",
                                         "chromium --print-to-pdf without JavaScript"))
    problems = []
    if "needsJavaScript" not in printed:
        problems.append("without JavaScript, the playground's note that it needs JavaScript is not shown")
    missing = missing_characters(findings, printed)
    if missing:
        problems.append(f"without JavaScript, {sum(missing.values())} characters of the page are missing: "
                        + "".join(sorted(missing.elements()))[:80])
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    html = pathlib.Path(sys.argv[1]).resolve()
    page = html.read_text(encoding="utf-8")
    with tempfile.TemporaryDirectory() as name:
        folder = pathlib.Path(name)
        findings = screen_findings(page, folder)
        problems = (findings["problems"] + print_problems(html, findings, folder)
                    + script_off_problems(html, findings, folder))
    for problem in problems:
        print(f"{html.name}: {problem}")
    if problems:
        print(f"FAILED: {len(problems)} problems")
        return 1
    print(f"{findings['links']} contents links resolve; {len(findings['examples'])} examples print whole")
    return 0


if __name__ == "__main__":
    sys.exit(main())
