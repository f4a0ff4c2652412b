// The playground of the function reference. Each line of the text area goes
// through the library's own string functions, compiled to WebAssembly and
// carried in this page; the page calls UF12CallFunction with invocation
// records built in the module's memory, as a report engine does, and shows
// each result as the host program ufhost prints it.
//
// Lines come from the text area or from the page's address:
// functions.html?try=TEXT&try=TEXT opens with those texts.
"use strict";

(function () {
  // The host's records, from host_records.js.
  const layout = kHostRecords;
  const kResultTextUnits = layout.UF_STRING_RESULT_UNITS; // terminator included
  const kInvocationBytes = layout.UF_INVOCATION_SIZE;
  const kNodeBytes = layout.UF_ARGUMENT_SIZE;
  const kEntryBytes = layout.UF_CATALOG_ENTRY_SIZE;
  const kStatusNames = { 0: "UFStatusOk", 6: "UFStatusArgumentMissing", 7: "UFStatusNoMemCalc" };
  const kDefaultLines = [
    "2004/02/29 13:45:07.25",
    "2004-02-29",
    "2004/02/30 12:00:00",
    "1582/10/10",
    " 2004/2/9 8:05:00",
  ];

  // The host's calendar: the Julian calendar up to 4 October 1582, the
  // Gregorian from 15 October 1582; day 0 is 1 January -4713, and from the
  // year 1 on a day number is the Julian Day Number minus one. Years before
  // 1 are -1, -2, ... with the leap years -4, -8, ...
  const kLastDayNumber = 13689324; // 31 December 32767
  const kDayOfYearOne = 1721423; // 1 January 1
  const kGregorianStart = 2299161; // Julian Day Number of 15 October 1582
  const kNegativeYearOffset = 365;

  const div = (a, b) => Math.floor(a / b);

  function dateFromJulianDayNumber(gregorian, jdn) {
    let centuries = 0;
    let c = jdn + 32082;
    if (gregorian) {
      const a = jdn + 32044;
      centuries = div(4 * a + 3, 146097);
      c = a - div(146097 * centuries, 4);
    }
    const d = div(4 * c + 3, 1461);
    const e = c - div(1461 * d, 4);
    const m = div(5 * e + 2, 153);
    return {
      year: 100 * centuries + d - 4800 + div(m, 10),
      month: m + 3 - 12 * div(m, 10),
      day: e - div(153 * m + 2, 5) + 1,
    };
  }

  function dateFromDayNumber(dayNumber) {
    if (dayNumber < 0 || dayNumber > kLastDayNumber) {
      return null;
    }
    if (dayNumber < kDayOfYearOne) {
      return dateFromJulianDayNumber(false, dayNumber - kNegativeYearOffset);
    }
    const jdn = dayNumber + 1;
    return dateFromJulianDayNumber(jdn >= kGregorianStart, jdn);
  }

  // Values as ufhost prints them; `invalid` marks a value the library
  // gives for what it cannot read.
  const padded = (value, width) => String(value).padStart(width, "0");

  function formatDate(dayNumber) {
    const date = dateFromDayNumber(dayNumber);
    if (date === null) {
      return { text: `invalid date (${dayNumber})`, invalid: true };
    }
    const year = date.year < 0 ? "-" + padded(-date.year, 4) : padded(date.year, 4);
    return {
      text: `${year}-${padded(date.month, 2)}-${padded(date.day, 2)} (day ${dayNumber})`,
      invalid: false,
    };
  }

  function formatTime(seconds) {
    if (seconds < 0 || seconds > 86399) {
      return { text: `invalid time (${seconds})`, invalid: true };
    }
    const clock = [div(seconds, 3600), div(seconds, 60) % 60, seconds % 60];
    return { text: `${clock.map((part) => padded(part, 2)).join(":")} (${seconds} s)`, invalid: false };
  }

  // The library's Numbers are whole counts of hundredths, which String
  // writes without exponent below 10^21.
  function formatNumber(number) {
    return { text: Object.is(number, -0) ? "-0" : String(number), invalid: false };
  }

  const kSimpleEscapes = { '"': '\\"', "\\": "\\\\", "\t": "\\t", "\n": "\\n", "\r": "\\r" };
  const isHigh = (unit) => unit >= 0xd800 && unit <= 0xdbff;
  const isLow = (unit) => unit >= 0xdc00 && unit <= 0xdfff;

  // Quoted as a string literal of a formula: control characters and
  // unpaired surrogates as \uXXXX.
  const kPlainText = /^[ !#-[\]-~]*$/; // printable ASCII but " and \

  function quoteText(text) {
    if (kPlainText.test(text)) {
      return '"' + text + '"';
    }
    let quoted = '"';
    for (let i = 0; i < text.length; ++i) {
      const unit = text.charCodeAt(i);
      const character = text[i];
      if (character in kSimpleEscapes) {
        quoted += kSimpleEscapes[character];
      } else if (isHigh(unit) && i + 1 < text.length && isLow(text.charCodeAt(i + 1))) {
        quoted += text.substr(i++, 2);
      } else if (unit < 0x20 || unit === 0x7f || isHigh(unit) || isLow(unit)) {
        quoted += "\\u" + unit.toString(16).toUpperCase().padStart(4, "0");
      } else {
        quoted += character;
      }
    }
    return quoted + '"';
  }

  function formatValue(type, value) {
    switch (type) {
      case "Date":
        return formatDate(value.day);
      case "Time":
        return formatTime(value.day);
      case "DateTime": {
        const date = formatDate(value.day);
        const time = formatTime(value.seconds);
        return { text: `${date.text}, ${time.text}`, invalid: date.invalid || time.invalid };
      }
      case "Number":
        return formatNumber(value.number);
      default:
        return { text: quoteText(value.text), invalid: false };
    }
  }

  // The library in its WebAssembly module, called through its exports on
  // records laid out byte by byte in the module's memory. Addresses are 32
  // bits there and fill the low half of each 8-byte address field.
  class Library {
    constructor(instance) {
      this.exports = instance.exports;
      this.exports._initialize();
      this.exports.UFInitialize();
      this.invocation = this.allocate(kInvocationBytes);
      this.node = this.allocate(kNodeBytes);
      this.output = this.allocate(kResultTextUnits * 2);
      this.textBuffer = 0;
      this.textCapacity = 0;
      this.memoryView = null;
      // One invocation whose first argument is the one node, which ends the
      // list; a call writes only the result area.
      const view = this.view();
      for (let i = 0; i < kInvocationBytes; ++i) {
        view.setUint8(this.invocation + i, 0);
      }
      for (let i = 0; i < kNodeBytes; ++i) {
        view.setUint8(this.node + i, 0);
      }
      this.storeAddress(view, this.invocation + layout.UF_INVOCATION_FIRST_ARGUMENT, this.node);
      this.catalog = this.readCatalog();
    }

    allocate(bytes) {
      const address = this.exports.malloc(bytes);
      if (address === 0) {
        throw new Error("the module's memory is full");
      }
      return address;
    }

    // A view of the memory as it is now: an allocation may have grown it.
    view() {
      const buffer = this.exports.memory.buffer;
      if (this.memoryView === null || this.memoryView.buffer !== buffer) {
        this.memoryView = new DataView(buffer);
      }
      return this.memoryView;
    }

    storeAddress(view, at, address) {
      view.setUint32(at, address, true);
      view.setUint32(at + 4, 0, true);
    }

    // The units before the terminator, at most `limit`, as they stand
    // (a lone surrogate too). `address` is even, as malloc gives it.
    readText(address, limit) {
      const buffer = this.exports.memory.buffer;
      const units = new Uint16Array(buffer, address, Math.min(limit, (buffer.byteLength - address) >> 1));
      const end = units.indexOf(0);
      return String.fromCharCode.apply(null, end === -1 ? units : units.subarray(0, end));
    }

    // The catalog's entries up to the one with a null prototype, each as
    // "Type Name (Argument)" taken apart, with its index to call.
    readCatalog() {
      const header = this.exports.UF12GetFunctionDefinitions();
      const view = this.view();
      const entries = view.getUint32(header + layout.UF_CATALOG_ENTRIES, true);
      const functions = [];
      for (let entry = entries; ; entry += kEntryBytes) {
        const prototype = view.getUint32(entry + layout.UF_ENTRY_PROTOTYPE, true);
        if (prototype === 0) {
          break;
        }
        const text = this.readText(prototype, 200);
        const parts = /^(\w+) (\w+) \((\w+)\)$/.exec(text);
        if (parts !== null) {
          functions.push({
            prototype: text,
            type: parts[1],
            name: parts[2],
            argument: parts[3],
            index: view.getUint32(entry + layout.UF_ENTRY_FUNCTION_INDEX, true),
          });
        }
      }
      return functions;
    }

    // Places `text` with its terminator in the module's memory.
    placeText(text) {
      const bytes = 2 * (text.length + 1);
      if (bytes > this.textCapacity) {
        if (this.textBuffer !== 0) {
          this.exports.free(this.textBuffer);
        }
        this.textBuffer = this.allocate(bytes);
        this.textCapacity = bytes;
      }
      const units = new Uint16Array(this.exports.memory.buffer, this.textBuffer, text.length + 1);
      for (let i = 0; i < text.length; ++i) {
        units[i] = text.charCodeAt(i);
      }
      units[text.length] = 0;
      return this.textBuffer;
    }

    // Calls function `entry` of the catalog with one argument node whose
    // value `storeArgument` writes; gives the status and the result read
    // as the entry's type.
    call(entry, storeArgument) {
      let view = this.view();
      const result = this.invocation + layout.UF_INVOCATION_RESULT_AREA;
      if (entry.type === "String") {
        this.storeAddress(view, result, this.output);
      } else {
        view.setFloat64(result, 0, true);
      }
      storeArgument(view, this.node + layout.UF_ARGUMENT_VALUE);
      const status = this.exports.UF12CallFunction(entry.index, this.invocation);
      view = this.view();
      return {
        status: status,
        day: view.getInt32(result + layout.UF_VALUE_DAY, true),
        seconds: view.getInt32(result + layout.UF_VALUE_SECONDS, true),
        number: view.getFloat64(result, true),
        text: entry.type === "String" ? this.readText(this.output, kResultTextUnits) : "",
      };
    }

    // Calls each of `entries` on `text`, placed once for all of them.
    callWithText(entries, text) {
      const address = this.placeText(text);
      return entries.map((entry) => this.call(entry, (view, value) => this.storeAddress(view, value, address)));
    }

    callWithDateTime(entry, day, seconds) {
      return this.call(entry, (view, value) => {
        view.setInt32(value + layout.UF_VALUE_DAY, day, true);
        view.setInt32(value + layout.UF_VALUE_SECONDS, seconds, true);
      });
    }
  }

  function outcomeText(entry, outcome) {
    if (outcome.status !== 0) {
      return { text: kStatusNames[outcome.status] || `status ${outcome.status}`, invalid: true };
    }
    return formatValue(entry.type, outcome);
  }

  function cell(tag, content) {
    const element = document.createElement(tag);
    element.textContent = content;
    return element;
  }

  const kMarkupEscapes = { "&": "&amp;", "<": "&lt;", ">": "&gt;" };
  const kMarkup = /[&<>]/;
  const escapeMarkup = (text) =>
    kMarkup.test(text) ? text.replace(/[&<>]/g, (character) => kMarkupEscapes[character]) : text;

  // A table row as markup: the line's own cell, then one cell for each
  // shown value, marked when it is invalid; only marks carry a class.
  function rowMarkup(first, values) {
    const invalid = values.some((shown) => shown.invalid);
    let markup = invalid ? '<tr class="has-invalid">' : "<tr>";
    markup += "<td>" + escapeMarkup(first) + "</td>";
    for (const shown of values) {
      markup += (shown.invalid ? '<td class="invalid">' : "<td>") + escapeMarkup(shown.text) + "</td>";
    }
    return { markup: markup + "</tr>", invalid: invalid };
  }

  function addHeadings(table, entries) {
    const row = table.tHead.rows[0];
    for (const entry of entries) {
      const heading = cell("th", entry.name);
      heading.title = entry.prototype;
      row.appendChild(heading);
    }
  }

  // The lines of the text area; the empty line after a closing line break
  // is no line of its own.
  function linesOf(text) {
    if (text === "") {
      return [];
    }
    const lines = text.split("\n");
    if (lines[lines.length - 1] === "") {
      lines.pop();
    }
    return lines;
  }

  function showTexts(library, entries, elements) {
    const started = performance.now();
    const lines = linesOf(elements.lines.value);
    const rows = [];
    let invalidLines = 0;
    for (const line of lines) {
      const outcomes = library.callWithText(entries, line);
      const row = rowMarkup(
        quoteText(line),
        entries.map((entry, i) => outcomeText(entry, outcomes[i]))
      );
      rows.push(row.markup);
      invalidLines += row.invalid ? 1 : 0;
    }
    elements.results.tBodies[0].innerHTML = rows.join("");
    const elapsed = performance.now() - started;
    elements.results.dataset.lines = String(lines.length);
    elements.results.dataset.updateMs = elapsed.toFixed(2);
    elements.status.textContent =
      `${lines.length} ${lines.length === 1 ? "line" : "lines"}, ` +
      `${invalidLines} with an invalid value (marked)`;
  }

  // A whole number the host's Date and Time values can hold, or null.
  function readInt32(input) {
    const text = input.value.trim();
    if (!/^[+-]?[0-9]+$/.test(text)) {
      return null;
    }
    const value = Number(text);
    return value >= -2147483648 && value <= 2147483647 ? value : null;
  }

  function showDateTime(library, entries, elements) {
    const day = readInt32(elements.day);
    const seconds = readInt32(elements.seconds);
    const row =
      day === null || seconds === null
        ? rowMarkup("", [{ text: "whole numbers from -2147483648 to 2147483647", invalid: true }])
        : rowMarkup(
            `DateTime(${day}, ${seconds})`,
            entries.map((entry) => outcomeText(entry, library.callWithDateTime(entry, day, seconds)))
          );
    elements.dateTime.tBodies[0].innerHTML = row.markup;
  }

  function decodeModule(base64) {
    const binary = atob(base64.replace(/\s+/g, ""));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) {
      bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
  }

  async function start() {
    const control = document.getElementById("playground-control");
    const moduleElement = document.getElementById("dtstring-module");
    if (control === null || moduleElement === null || typeof WebAssembly !== "object") {
      return;
    }
    const elements = {
      lines: document.getElementById("playground-lines"),
      status: document.getElementById("playground-status"),
      results: document.getElementById("playground-results"),
      day: document.getElementById("playground-day"),
      seconds: document.getElementById("playground-seconds"),
      dateTime: document.getElementById("playground-datetime"),
    };
    const { instance } = await WebAssembly.instantiate(decodeModule(moduleElement.textContent), {});
    const library = new Library(instance);
    const textEntries = library.catalog.filter((entry) => entry.argument === "String");
    const dateTimeEntries = library.catalog.filter((entry) => entry.argument === "dateTime");
    addHeadings(elements.results, textEntries);
    addHeadings(elements.dateTime, dateTimeEntries);

    const tried = new URLSearchParams(window.location.search).getAll("try");
    elements.lines.value = (tried.length > 0 ? tried : kDefaultLines).join("\n");
    elements.lines.addEventListener("input", () => showTexts(library, textEntries, elements));
    for (const input of [elements.day, elements.seconds]) {
      input.addEventListener("input", () => showDateTime(library, dateTimeEntries, elements));
    }
    showTexts(library, textEntries, elements);
    showDateTime(library, dateTimeEntries, elements);
    control.hidden = false;
    if (tried.length > 0) {
      document.getElementById("playground").scrollIntoView();
    }
  }

  start().catch((error) => {
    const status = document.getElementById("playground-status");
    const control = document.getElementById("playground-control");
    if (status !== null && control !== null) {
      status.textContent = `The playground could not start: ${error.message}`;
      control.hidden = false;
    }
  });
})();
