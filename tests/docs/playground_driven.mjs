// The playground of functions.html in Chromium driven as a person uses it
// (puppeteer-core): the keyboard reaches the text box, a column of 30 lines
// with CR LF line ends is pasted into it, and every value, mark and reason
// is checked against ufhost and the lines' expected marks; the formula for
// the whole column, a spreadsheet's two columns and the copy of the
// results; no width from 320 px up scrolls the page sideways, and on a
// narrow screen every mark lies within it; axe-core finds no serious or
// critical violation; screenshots of the playground at 390 and 1280 px.
//
//   node playground_driven.mjs --page functions.html --ufhost ufhost
//        --chromium chromium --functions function_table.inc
//        --cases designer_column.json --screenshots DIR
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { mkdirSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { parseArgs } from "node:util";

const require = createRequire(import.meta.url);
let puppeteer;
let axeSource;
try {
  puppeteer = require("puppeteer-core");
  axeSource = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
} catch (error) {
  console.log(`FAILED: the test packages are not installed (npm ci --prefix tests): ${error.message}`);
  process.exit(1);
}

const { values: args } = parseArgs({
  options: {
    page: { type: "string" },
    ufhost: { type: "string" },
    chromium: { type: "string" },
    functions: { type: "string" },
    cases: { type: "string" },
    screenshots: { type: "string" },
  },
});
// The string functions, from the rows of the library's functions table:
// DTSTRING_FUNCTION(index, name, kind, argument, computation, stringId, word)
const kFunctions = [...readFileSync(args.functions, "utf8").matchAll(/^DTSTRING_FUNCTION\(\d+, (\w+), \w+, (\w+),/gm)]
  .filter((row) => row[2] === "String").map((row) => row[1]);
const kWidths = [320, 360, 390, 600, 768, 960, 1024, 1280, 1920];
const kMaxTabs = 400;
const cases = JSON.parse(readFileSync(args.cases, "utf8"));
const lines = cases.lines.map((entry) => entry.text);

// Every wait is for its condition, up to a deadline that grows with
// DTSTRING_TEST_TIME_SCALE (default 1) for a slower or busier machine; a
// wait that ends without its condition is a failure of its own.
const kTimeScale = Number(process.env.DTSTRING_TEST_TIME_SCALE) || 1;
const kDeadlineMs = 60000 * kTimeScale;

let failures = 0;
function check(what, ok, detail = "") {
  if (!ok) {
    ++failures;
    console.log(`failed: ${what}${detail ? "\n  " + detail : ""}`);
  }
}

const spaced = (text) => text.replace(/\s+/g, " ");
// A formula's string literal for a text of printable ASCII.
const literal = (text) => '"' + text.replace(/[\\"]/g, (c) => "\\" + c) + '"';

function ufhostLines(formulas) {
  const output = execFileSync(args.ufhost, ["-"], { input: formulas.join("\n") + "\n", encoding: "utf8" });
  const printed = output.split("\n").slice(0, -1);
  if (printed.length !== formulas.length) {
    throw new Error(`ufhost printed ${printed.length} lines for ${formulas.length} formulas`);
  }
  return printed;
}

// The page over HTTP on the loopback address, so that the page's origin
// may be granted the clipboard.
const page = readFileSync(args.page);
const server = createServer((request, response) => {
  response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
  response.end(page);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const launchArgs = ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-sync"];
if (process.getuid && process.getuid() === 0) {
  launchArgs.push("--no-sandbox"); // Chromium refuses to run as root otherwise
}
const browser = await puppeteer.launch({ executablePath: args.chromium, headless: true, args: launchArgs });
await browser.defaultBrowserContext().overridePermissions(origin, ["clipboard-read", "clipboard-write",
                                                                   "clipboard-sanitized-write"]);

const ready = (tab) => tab.waitForSelector("#playground-control[data-ready]", { timeout: kDeadlineMs });

async function waitUntil(what, waiting) {
  try {
    await waiting;
    return true;
  } catch (error) {
    check(what, false, error.message);
    return false;
  }
}

// Waits until the results show a row for each of `texts`, in order, as
// their quoted texts.
const showsRows = (tab, texts) =>
  waitUntil(`the results show the ${texts.length} lines`,
            tab.waitForFunction((wanted) => {
              const shown = [...document.querySelectorAll("#playground-results tbody th")].map((th) => th.textContent);
              return shown.join("\n") === wanted.join("\n");
            }, { timeout: kDeadlineMs }, texts.map(literal)));

// Waits until the window's scroll position holds still over two frames.
const scrollSettles = (tab) =>
  tab.waitForFunction(() => new Promise((resolve) => {
    const y = window.scrollY;
    requestAnimationFrame(() => requestAnimationFrame(() => resolve(window.scrollY === y)));
  }), { timeout: kDeadlineMs });

// Every result row as the page shows it: the text, and each cell's value,
// mark and reason.
const shownRows = (tab, table) =>
  tab.$$eval(`#${table} tbody tr`, (rows) =>
    rows.map((row) => ({
      text: row.querySelector("th").textContent,
      mark: row.dataset.rowMark || null,
      cells: [...row.querySelectorAll("td")].map((cell) => ({
        value: cell.querySelector(".value").textContent,
        mark: cell.dataset.mark || null,
        reason: cell.querySelector(".mark") ? cell.querySelector(".mark").textContent : "",
        name: cell.innerText,
      })),
    }))
  );

async function pressTabUntil(tab, selector) {
  for (let presses = 1; presses <= kMaxTabs; ++presses) {
    await tab.keyboard.press("Tab");
    if (await tab.evaluate((s) => document.activeElement === document.querySelector(s), selector)) {
      return presses;
    }
  }
  return 0;
}

async function paste(tab, text) {
  await tab.evaluate((t) => navigator.clipboard.writeText(t), text);
  await tab.keyboard.down("Control");
  await tab.keyboard.press("KeyA");
  await tab.keyboard.press("KeyV");
  await tab.keyboard.up("Control");
}

const expected = ufhostLines(lines.flatMap((text) => kFunctions.map((name) => `${name}(${literal(text)})`)));
const started = Date.now();
try {
  // The designer's column, pasted with the keyboard at a desktop's width.
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1280, height: 900 });
  await tab.goto(origin + "/functions.html");
  await ready(tab);
  const tabs = await pressTabUntil(tab, "#playground-lines");
  check("the keyboard reaches the text box", tabs > 0);
  await paste(tab, lines.join("\r\n") + "\r\n");
  await showsRows(tab, lines);
  const rows = await shownRows(tab, "playground-results");
  check("the page shows a row for each pasted line", rows.length === lines.length, `${rows.length} rows`);
  rows.forEach((row, number) => {
    const wanted = cases.lines[number];
    check(`row ${number + 1} shows its text`, row.text === literal(wanted.text), `${row.text}`);
    row.cells.forEach((shown, i) => {
      const name = kFunctions[i];
      const line = expected[number * kFunctions.length + i];
      check(`${name}(${literal(wanted.text)}) shows what ufhost prints`, shown.value === line,
            `page ${JSON.stringify(shown.value)}, ufhost ${JSON.stringify(line)}`);
      const mark = wanted.marks[name] || null;
      const markName = mark === null ? null : mark.mark;
      const reason = mark === null ? "" : mark.reason;
      check(`${name}(${literal(wanted.text)}) is marked ${markName}`, shown.mark === markName,
            `page ${shown.mark}: ${shown.reason}`);
      check(`${name}(${literal(wanted.text)}) gives its reason`, shown.reason === reason,
            `page ${JSON.stringify(shown.reason)}\n  wanted ${JSON.stringify(reason)}`);
      check(`${name}(${literal(wanted.text)}) names its mark and reason to a screen reader`,
            shown.mark === null || spaced(shown.name).includes(spaced(shown.reason)));
    });
  });

  // The formula for the whole column: which function each line's date
  // comes from, and that value as ufhost prints it.
  const formula = await tab.$eval("#playground-formula-results", (table) => ({
    read: Number(table.dataset.read),
    words: document.getElementById("playground-formula-words").textContent,
  }));
  check("the formula reads every line", formula.read === lines.length, `${formula.read} of ${lines.length}`);
  check("the formula is the one for a mixed column", formula.words === cases.formula, formula.words);
  const formulaRows = await shownRows(tab, "playground-formula-results");
  const formulaLines = ufhostLines(
    cases.lines.map((entry) =>
      entry.formulaUses === "DTSToDateW"
        ? `DTSToDateW(${literal(entry.text)})`
        : `DateTimeToDate(DTSToDateTimeW(${literal(entry.text)}))`
    )
  );
  formulaRows.forEach((row, number) =>
    check(`the formula's date of ${literal(lines[number])}`, row.cells[0].value === formulaLines[number],
          `page ${row.cells[0].value}, ufhost ${formulaLines[number]}`)
  );

  // The results copied as tab-separated text.
  await tab.click("#playground-copy");
  await waitUntil("the copy reports itself",
                  tab.waitForFunction(() => document.getElementById("playground-copy-status").textContent !== "",
                                      { timeout: kDeadlineMs }));
  const copied = await tab.evaluate(() => navigator.clipboard.readText());
  const copiedRows = copied.split("\r\n").slice(0, -1).map((row) => row.split("\t"));
  check("the copy holds a heading and a row for each line", copiedRows.length === lines.length + 1,
        `${copiedRows.length} rows`);
  check("the copy's heading names the functions", copiedRows[0].join(",") === ["Text", ...kFunctions].join(","));
  check("the copy holds each line and its values",
        copiedRows.slice(1).every((row, number) =>
          row[0] === lines[number] && row.slice(1).join("|") ===
            expected.slice(number * kFunctions.length, (number + 1) * kFunctions.length).join("|")));

  // Keyboard only: past the box, the results, the copy button and the
  // formula's results; each results region brings its last row on screen.
  for (const region of ["#playground-results", "#playground-formula-results"]) {
    const container = `.playground-scroll:has(> ${region})`;
    check(`the keyboard reaches ${region}`, (await pressTabUntil(tab, container)) > 0);
    let seen = false;
    for (let presses = 0; presses < 60 && !seen; ++presses) {
      seen = await tab.$eval(`${region} tbody tr:last-child`, (row) => {
        const box = row.getBoundingClientRect();
        return box.top >= 0 && box.bottom <= window.innerHeight;
      });
      if (!seen) {
        await tab.keyboard.press("PageDown");
        await scrollSettles(tab); // the scroll may be animated
      }
    }
    check(`the keyboard brings the last row of ${region} on screen`, seen);
  }

  // Rows of a spreadsheet: the second column read.
  await tab.focus("#playground-lines");
  await paste(tab, cases.spreadsheet.map((row) => row.join("\t")).join("\r\n") + "\r\n");
  await waitUntil("the column choice shows",
                  tab.waitForSelector("#playground-column-choice:not([hidden])", { timeout: kDeadlineMs }));
  await tab.select("#playground-column", "1");
  await showsRows(tab, cases.spreadsheet.map((row) => row[1]));

  // Every width: the page never scrolls sideways; on a narrow screen every
  // marked cell lies within it; on a wide one the results take the
  // window's width and no value wraps.
  await tab.focus("#playground-lines");
  await paste(tab, lines.join("\r\n") + "\r\n");
  await showsRows(tab, lines);
  for (const width of kWidths) {
    await tab.setViewport({ width: width, height: 900 });
    await waitUntil(`at ${width} px the page lays itself out for the window's width`,
                    tab.waitForFunction(() => document.getElementById("playground-control").dataset.laidOut ===
                                          String(document.documentElement.clientWidth), { timeout: kDeadlineMs }));
    const layout = await tab.evaluate(() => {
      const marks = [...document.querySelectorAll("#playground-results td[data-mark]")];
      const parts = [...document.querySelectorAll("#playground-results .part")];
      const lineHeight = parseFloat(getComputedStyle(parts[0]).lineHeight) || 20;
      return {
        scrollWidth: document.documentElement.scrollWidth,
        width: window.innerWidth,
        marksOutside: marks.filter((cell) => {
          const box = cell.getBoundingClientRect();
          return box.left < 0 || box.right > document.documentElement.clientWidth;
        }).length,
        wrapped: parts.filter((part) => part.getBoundingClientRect().height > 1.5 * lineHeight).length,
        resultsWidth: document.querySelector("#playground .playground-wide").getBoundingClientRect().width,
        textWidth: document.querySelector("#playground").getBoundingClientRect().width,
      };
    });
    check(`at ${width} px the page does not scroll sideways`, layout.scrollWidth <= layout.width,
          `scrollWidth ${layout.scrollWidth}`);
    if (width <= 390) {
      check(`at ${width} px every mark lies on the screen`, layout.marksOutside === 0,
            `${layout.marksOutside} marked cells beyond it`);
    }
    if (width >= 1280) {
      check(`at ${width} px the results are wider than the text column`, layout.resultsWidth > layout.textWidth,
            `${layout.resultsWidth} px in a column of ${layout.textWidth}`);
      check(`at ${width} px no date or time wraps`, layout.wrapped === 0, `${layout.wrapped} wrap`);
    }
  }

  // axe-core on the page at both widths, the marks shown.
  for (const width of [1280, 390]) {
    await tab.setViewport({ width: width, height: 900 });
    await tab.addScriptTag({ content: axeSource });
    const violations = await tab.evaluate(async () => {
      const results = await window.axe.run(document, { resultTypes: ["violations"] });
      return results.violations.map((v) => ({ id: v.id, impact: v.impact, help: v.help,
                                              nodes: v.nodes.slice(0, 3).map((n) => n.target.join(" ")) }));
    });
    for (const violation of violations) {
      const serious = violation.impact === "serious" || violation.impact === "critical";
      console.log(`axe at ${width} px: ${violation.impact} ${violation.id}: ${violation.help} (${violation.nodes})`);
      check(`axe at ${width} px: no ${violation.id}`, !serious);
    }
  }
  await tab.close();

  // Screenshots of the playground as a ?try= address opens it, the window
  // as a person sees it once the page has scrolled to the playground.
  mkdirSync(args.screenshots, { recursive: true });
  const address = origin + "/functions.html?" + lines.map((text) => "try=" + encodeURIComponent(text)).join("&");
  for (const [width, height] of [[390, 844], [1280, 1000]]) {
    const shot = await browser.newPage();
    await shot.setViewport({ width: width, height: height });
    await shot.goto(address);
    await ready(shot);
    await waitUntil(`at ${width} px the page scrolls to the playground`,
                    shot.waitForFunction(() => window.scrollY > 0, { timeout: kDeadlineMs }));
    const file = path.join(args.screenshots, `playground-${width}.png`);
    await shot.screenshot({ path: file });
    console.log(`screenshot: ${file}`);
    await shot.close();
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`${lines.length} pasted lines, ${lines.length * kFunctions.length} values and their marks, ` +
            `${kWidths.length} widths, axe at 2, in ${((Date.now() - started) / 1000).toFixed(1)} s: ` +
            `${failures} failures`);
process.exit(failures === 0 ? 0 : 1);
