// The playground of functions.html in Chromium driven as a person uses it
// (puppeteer-core), with a designer's column of texts (the fixture
// designer_column.tsv: a column of dates and date-times as a spreadsheet
// exports them, and beside it a column of times). The keyboard reaches the
// text box; the first column is pasted with CR LF line ends, and every
// value is checked against ufhost, every mark and the cause each reason
// names against the lines' expected marks (designer_column.json, the
// causes in the reference's words), the formula chosen, its value of each
// line and its marks, and the columns of the copied text. Then both
// columns are pasted as a spreadsheet's rows and the time column chosen:
// its values, marks, the formula for a column of times and its values.
// At every 10 px from 320 to 1920, for both, no value or mark of the
// results, the formula's and the DateTime tables lies outside the window
// and no box's content is cut; axe-core finds no serious or critical
// violation; screenshots of the playground at 390 and 1280 px.
//
//   node playground_driven.mjs --page functions.html --ufhost ufhost
//        --chromium chromium --functions function_table.inc
//        --reference functions.md --column designer_column.tsv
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
    reference: { type: "string" },
    column: { type: "string" },
    cases: { type: "string" },
    screenshots: { type: "string" },
  },
});
// The string functions, from the rows of the library's functions table:
// DTSTRING_FUNCTION(index, name, kind, argument, computation, stringId, word)
const kFunctions = [...readFileSync(args.functions, "utf8").matchAll(/^DTSTRING_FUNCTION\(\d+, (\w+), \w+, (\w+),/gm)]
  .filter((row) => row[2] === "String").map((row) => row[1]);
// The causes a reason names, by their ids in the reference's table.
const kCauses = Object.fromEntries(
  [...readFileSync(args.reference, "utf8").matchAll(/<span id="cause-([a-z0-9-]+)">([^<]+)<\/span>/g)]
    .map((cause) => [cause[1], cause[2]]));
const kMarkWords = { invalid: "Invalid", "look-again": "Look again" };
const kDatePrefix = "0000/00/00 "; // the reference's recipe for a time alone
const kWidths = Array.from({ length: (1920 - 320) / 10 + 1 }, (_, i) => 320 + 10 * i);
const kMaxTabs = 400;
const cases = JSON.parse(readFileSync(args.cases, "utf8"));
const sheet = readFileSync(args.column, "utf8").split("\r\n").slice(0, -1).map((row) => row.split("\t"));
const lines = sheet.map((row) => row[0]);
const times = sheet.map((row) => row[1]);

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
// A text as the page's first column shows it, and as a formula's string
// literal, where every unit beyond ASCII is a \u escape.
const shownText = (text) => '"' + text.replace(/[\\"]/g, (c) => "\\" + c) + '"';
const literal = (text) =>
  shownText(text).replace(/[^ -~]/g, (c) => "\\u" + c.charCodeAt(0).toString(16).toUpperCase().padStart(4, "0"));

function ufhostLines(formulas) {
  const output = execFileSync(args.ufhost, ["-"], { input: formulas.join("\n") + "\n", encoding: "utf8" });
  const printed = output.split("\n").slice(0, -1);
  if (printed.length !== formulas.length) {
    throw new Error(`ufhost printed ${printed.length} lines for ${formulas.length} formulas`);
  }
  return printed;
}

// Checks a shown mark and reason against an expected [mark, cause, ...]
// (or none): each cause's words stand in the reason, in order; an entry
// that is no cause is a name the reason must hold.
function checkMark(what, shown, wanted) {
  const mark = wanted === null || wanted === undefined ? null : wanted[0];
  check(`${what} is marked ${mark}`, shown.mark === mark, `page ${shown.mark}: ${shown.reason}`);
  if (mark === null) {
    check(`${what} gives no reason`, shown.reason === "", shown.reason);
    return;
  }
  check(`${what}'s reason begins with its mark`, shown.reason.startsWith(`${kMarkWords[mark]}: `), shown.reason);
  let from = 0;
  for (const cause of wanted.slice(1)) {
    const words = cause in kCauses ? `${kCauses[cause]}: ` : cause;
    const at = shown.reason.indexOf(words, from);
    check(`${what}'s reason names ${JSON.stringify(words)}`, at !== -1, shown.reason);
    from = at === -1 ? from : at + words.length;
  }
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
            }, { timeout: kDeadlineMs }, texts.map(shownText)));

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

// The results of `texts` against ufhost and the expected marks
// (`marksOf` gives a line's), and the copied text's columns.
async function checkResults(tab, texts, marksOf, what) {
  const expected = ufhostLines(texts.flatMap((text) => kFunctions.map((name) => `${name}(${literal(text)})`)));
  const rows = await shownRows(tab, "playground-results");
  check(`${what}: a row for each pasted line`, rows.length === texts.length, `${rows.length} rows`);
  rows.forEach((row, number) => {
    const text = texts[number];
    row.cells.forEach((shown, i) => {
      const name = kFunctions[i];
      const call = `${what}: ${name}(${literal(text)})`;
      check(`${call} shows what ufhost prints`, shown.value === expected[number * kFunctions.length + i],
            `page ${JSON.stringify(shown.value)}, ufhost ${JSON.stringify(expected[number * kFunctions.length + i])}`);
      checkMark(call, shown, marksOf(cases.lines[number])[name]);
      check(`${call} names its mark and reason to a screen reader`,
            shown.mark === null || spaced(shown.name).includes(spaced(shown.reason)));
    });
  });
  return { rows: rows, expected: expected };
}

// The formula's table: its words, the lines it reads, each line's value
// against ufhost's for the formula and each line's mark.
async function checkFormula(tab, words, read, formulaOf, markOf, what) {
  const formula = await tab.$eval("#playground-formula-results", (table) => ({
    read: Number(table.dataset.read),
    words: document.getElementById("playground-formula-words").textContent,
    note: document.getElementById("playground-formula-note").textContent,
  }));
  check(`${what}: the formula chosen`, formula.words === words, formula.words);
  check(`${what}: the formula reads ${read} lines`, formula.read === read, `${formula.read}`);
  const rows = await shownRows(tab, "playground-formula-results");
  const values = ufhostLines(cases.lines.map(formulaOf));
  rows.forEach((row, number) => {
    check(`${what}: the formula's value of ${literal(row.text)}`, row.cells[0].value === values[number],
          `page ${row.cells[0].value}, ufhost ${values[number]}`);
    checkMark(`${what}: the formula's value of ${row.text}`, row.cells[0], markOf(cases.lines[number]));
  });
  return { note: formula.note, rows: rows };
}

// The copy: a heading, then for each line its text, each function's
// value, mark and reason, and the formula's value, mark and reason, as
// the page shows them.
async function checkCopy(tab, texts, results, formula, what) {
  await tab.evaluate(() => (document.getElementById("playground-copy-status").textContent = ""));
  await tab.click("#playground-copy");
  await waitUntil("the copy reports itself",
                  tab.waitForFunction(() => document.getElementById("playground-copy-status").textContent !== "",
                                      { timeout: kDeadlineMs }));
  const copied = await tab.evaluate(() => navigator.clipboard.readText());
  const copiedRows = copied.split("\r\n").slice(0, -1).map((row) => row.split("\t"));
  const heading = await tab.$eval("#playground-formula-heading", (cell) => cell.textContent);
  const columns = (name) => [name, `${name} mark`, `${name} reason`];
  check(`${what}: the copy holds a heading and a row for each line`, copiedRows.length === texts.length + 1,
        `${copiedRows.length} rows`);
  check(`${what}: the copy's heading names its columns`,
        copiedRows[0].join("|") === ["Text", ...kFunctions.flatMap(columns), ...columns(heading)].join("|"),
        copiedRows[0].join("|"));
  const asCopied = (cell) =>
    [cell.value, cell.mark === null ? "" : kMarkWords[cell.mark],
     cell.mark === null ? "" : cell.reason.slice(kMarkWords[cell.mark].length + 2, -1)];
  copiedRows.slice(1).forEach((row, number) => {
    const wanted = [texts[number], ...results.rows[number].cells.flatMap(asCopied),
                    ...asCopied(formula.rows[number].cells[0])];
    check(`${what}: the copy of ${literal(texts[number])}`, row.join("|") === wanted.join("|"),
          `copied ${JSON.stringify(row)}\n  shown ${JSON.stringify(wanted)}`);
  });
}

// Every 10 px: the page never scrolls sideways, every value and mark of
// the three tables lies in the window, and no box's content is cut; on a
// wide window the results take more than the text column and no date or
// time wraps.
async function checkWidths(tab, what) {
  for (const width of kWidths) {
    await tab.setViewport({ width: width, height: 900 });
    await waitUntil(`at ${width} px the page lays itself out for the window's width`,
                    tab.waitForFunction(() => document.getElementById("playground-control").dataset.laidOut ===
                                          String(document.documentElement.clientWidth), { timeout: kDeadlineMs }));
    const layout = await tab.evaluate(() => {
      const window_ = document.documentElement.clientWidth;
      const tables = ["#playground-results", "#playground-formula-results", "#playground-datetime"];
      const shown = [...document.querySelectorAll(tables.map((t) => `${t} .value, ${t} .mark, ${t} tbody th`).join())];
      const outside = shown.filter((element) => {
        const box = element.getBoundingClientRect();
        return box.left < -0.5 || box.right > window_ + 0.5;
      });
      const cut = [...document.querySelectorAll("#playground .playground-scroll, #playground tbody td, #playground tbody th")]
        .filter((box) => box.scrollWidth > box.clientWidth + 1);
      // The reference's own tables break lines only where the text lets
      // them (white space, a hyphen, a name's capitals), and fit.
      const broken = [...document.querySelectorAll(".reference-table tbody td")].filter((cell) => {
        const style = getComputedStyle(cell);
        const box = cell.getBoundingClientRect();
        return style.overflowWrap !== "normal" || style.wordBreak !== "normal" ||
          cell.scrollWidth > cell.clientWidth + 1 || box.left < -0.5 || box.right > window_ + 0.5;
      });
      const parts = [...document.querySelectorAll("#playground-results .part")];
      const lineHeight = parseFloat(getComputedStyle(parts[0]).lineHeight) || 20;
      const name = (element) => `${element.tagName.toLowerCase()}.${element.className} "${element.textContent.slice(0, 40)}"`;
      return {
        scrollWidth: document.documentElement.scrollWidth,
        width: window.innerWidth,
        outside: outside.map(name),
        cut: cut.map(name),
        broken: broken.map(name),
        wrapped: parts.filter((part) => part.getBoundingClientRect().height > 1.5 * lineHeight).length,
        resultsWidth: document.querySelector("#playground .playground-wide").getBoundingClientRect().width,
        textWidth: document.querySelector("#playground").getBoundingClientRect().width,
      };
    });
    check(`${what}: at ${width} px the page does not scroll sideways`, layout.scrollWidth <= layout.width,
          `scrollWidth ${layout.scrollWidth}`);
    check(`${what}: at ${width} px every value and mark lies in the window`, layout.outside.length === 0,
          `${layout.outside.length} beyond it, first ${layout.outside[0]}`);
    check(`${what}: at ${width} px no box's content is cut`, layout.cut.length === 0,
          `${layout.cut.length} cut, first ${layout.cut[0]}`);
    check(`${what}: at ${width} px the reference's tables fit and break no word`, layout.broken.length === 0,
          `${layout.broken.length} cells, first ${layout.broken[0]}`);
    if (width >= 1280) {
      check(`${what}: at ${width} px the results are wider than the text column`,
            layout.resultsWidth > layout.textWidth, `${layout.resultsWidth} px in a column of ${layout.textWidth}`);
      check(`${what}: at ${width} px no date or time wraps`, layout.wrapped === 0, `${layout.wrapped} wrap`);
    }
  }
  await tab.setViewport({ width: 1280, height: 900 });
}

// Columns whose formulas tie on the lines they read: the tie goes to the
// formula that gives more lines what their text says (-1 where no
// function reads a date), then to the simpler one. Formulas by their
// order on the page: the two single functions, then the two mixed ones.
const kTies = [
  { lines: ["2024/3/5", "N/A"], formula: 2 }, // DTSToDateW reads as many, but gives N/A a date
  { lines: ["2024-03-05", "N/A"], formula: 1 }, // the mixed formula does the same as DTSToDateTimeW
  { lines: ["2024/03/05"], formula: 0 }, // every formula reads it
];

const started = Date.now();
try {
  check("the fixture's texts are the column's", cases.lines.map((entry) => `${entry.text}\t${entry.time}`).join("\n") ===
        sheet.map((row) => row.join("\t")).join("\n"));
  // The designer's column, pasted with the keyboard at a desktop's width.
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1280, height: 900 });
  await tab.goto(origin + "/functions.html");
  await ready(tab);
  const tabs = await pressTabUntil(tab, "#playground-lines");
  check("the keyboard reaches the text box", tabs > 0);
  await paste(tab, lines.join("\r\n") + "\r\n");
  await showsRows(tab, lines);
  const dates = await checkResults(tab, lines, (entry) => entry.marks, "the column");
  const dateFormula = await checkFormula(
    tab, cases.dateFormula, cases.dateRead,
    (entry) => entry.formulaUses === "DTSToDateW" ? `DTSToDateW(${literal(entry.text)})`
                                                   : `DateTimeToDate(DTSToDateTimeW(${literal(entry.text)}))`,
    (entry) => entry.formula, "the column");
  check("the column: the time's function is named", dateFormula.note.includes(cases.timeAdvice), dateFormula.note);
  await checkCopy(tab, lines, dates, dateFormula, "the column");
  for (const tie of kTies) {
    await tab.focus("#playground-lines");
    await paste(tab, tie.lines.join("\r\n"));
    await showsRows(tab, tie.lines);
    const chosen = await tab.$eval("#playground-formula-results", (table) => Number(table.dataset.formula));
    check(`the formula for ${tie.lines.map(literal).join(", ")} is the page's formula ${tie.formula}`,
          chosen === tie.formula, `formula ${chosen}`);
  }
  await tab.focus("#playground-lines");
  await paste(tab, lines.join("\r\n") + "\r\n");
  await showsRows(tab, lines);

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
  await checkWidths(tab, "the column");

  // Both columns as a spreadsheet's rows, the time column chosen.
  await tab.focus("#playground-lines");
  await paste(tab, sheet.map((row) => row.join("\t")).join("\r\n") + "\r\n");
  await waitUntil("the column choice shows",
                  tab.waitForSelector("#playground-column-choice:not([hidden])", { timeout: kDeadlineMs }));
  await showsRows(tab, lines);
  await tab.select("#playground-column", "1");
  await showsRows(tab, times);
  check("the time column is told from its texts",
        await tab.$eval("#playground-results", (table) => table.dataset.timeColumn === "true"));
  const timed = await checkResults(tab, times, (entry) => entry.timeMarks, "the time column");
  const timeFormula = await checkFormula(tab, cases.timeFormula, cases.timeRead,
                                         (entry) => `DTSToTimeFieldW(${literal(kDatePrefix + entry.time)})`,
                                         (entry) => entry.timeFormula, "the time column");
  await checkCopy(tab, times, timed, timeFormula, "the time column");
  await checkWidths(tab, "the time column");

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
console.log(`${lines.length} lines as one column and as a time column, ${2 * lines.length * kFunctions.length} ` +
            `values and their marks, ${kWidths.length} widths each, axe at 2, in ` +
            `${((Date.now() - started) / 1000).toFixed(1)} s: ${failures} failures`);
process.exit(failures === 0 ? 0 : 1);
