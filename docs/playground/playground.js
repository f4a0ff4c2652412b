// The playground of the function reference. Each line of the text area goes
// through the library's own string functions, compiled to WebAssembly and
// carried in this page; the page calls UF12CallFunction with invocation
// records built in the module's memory, as a report engine does, and shows
// each result as the host program ufhost prints it. A result that is a
// valid value but not what the text says is marked "look again" with the
// reason, told from what the library's own readers took from the text
// (the module's DTSTextReadings) and beginning with its cause in the
// reference's words; under the table the page names the formula that
// reads the date of the most lines and the function for their time, or,
// for a column of times alone, the formula that joins a date in front.
//
// Lines come from the text area or from the page's address:
// functions.html?try=TEXT&try=TEXT opens with those texts. Lines pasted
// from a spreadsheet (cells separated by tabs) are read as columns, one of
// which is chosen.
"use strict";

(function () {
  // The library's functions, from its functions table (kFunctionTable,
  // which the build writes into the page), each with the prototype its
  // catalog entry gives the host.
  const kFunctions = kFunctionTable.map((row) =>
    Object.freeze({ ...row, prototype: `${row.kind} ${row.name} (${row.argument})` }));
  // The host's records, from host_records.js.
  const layout = kHostRecords;
  const kResultTextUnits = layout.UF_STRING_RESULT_UNITS; // terminator included
  const kInvocationBytes = layout.UF_INVOCATION_SIZE;
  const kNodeBytes = layout.UF_ARGUMENT_SIZE;
  const kStatusNames = { 0: "UFStatusOk", 6: "UFStatusArgumentMissing", 7: "UFStatusNoMemCalc" };
  // What DTSTextReadings writes, one 32-bit value each, in its order: the
  // date scan of DTSToDateW (fields read, their values, where it ended and
  // where its year ended), the time scan of DTSToSecondsW from position 11
  // (likewise, and where its seconds ended), and the six fixed fields of
  // DTSToDateTimeW. An end counts units from the text's start.
  const kReadingNames = [
    "dateRead", "year", "month", "day", "dateEnd", "yearEnd",
    "timeRead", "hours", "minutes", "seconds", "hundredths", "timeEnd", "clockEnd",
    "fixedYear", "fixedMonth", "fixedDay", "fixedHours", "fixedMinutes", "fixedSeconds",
  ];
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
        return { text: `${date.text}, ${time.text}`, invalid: date.invalid || time.invalid, parts: [date, time] };
      }
      case "Number":
        return formatNumber(value.number);
      default:
        return { text: quoteText(value.text), invalid: false, wraps: true };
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
      this.readingsBuffer = this.allocate(4 * kReadingNames.length);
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

    // Calls function `entry` of the table with one argument node whose
    // value `storeArgument` writes; gives the status and the result read
    // as the entry's type.
    call(entry, storeArgument) {
      let view = this.view();
      const result = this.invocation + layout.UF_INVOCATION_RESULT_AREA;
      if (entry.kind === "String") {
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
        text: entry.kind === "String" ? this.readText(this.output, kResultTextUnits) : "",
      };
    }

    // Calls each of `entries` on `text`, placed once for all of them, and
    // gives their outcomes with what the library's readers took from it.
    callWithText(entries, text) {
      const address = this.placeText(text);
      const outcomes = entries.map((entry) => this.call(entry, (view, value) => this.storeAddress(view, value, address)));
      if (this.exports.DTSTextReadings(address, this.readingsBuffer) !== 0) {
        throw new Error("the module's memory is full");
      }
      const values = new Int32Array(this.exports.memory.buffer, this.readingsBuffer, kReadingNames.length);
      const readings = {};
      kReadingNames.forEach((name, i) => (readings[name] = values[i]));
      return { outcomes: outcomes, readings: readings };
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
    return formatValue(entry.kind, outcome);
  }

  function cell(tag, content) {
    const element = document.createElement(tag);
    element.textContent = content;
    return element;
  }

  const kMarkupEscapes = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" };
  const kMarkup = /[&<>"]/;
  const escapeMarkup = (text) =>
    kMarkup.test(text) ? text.replace(/[&<>"]/g, (character) => kMarkupEscapes[character]) : text;

  // The marks: a value the library gives for what it cannot read, and a
  // valid value that is not what the text says. Each carries its reason.
  const kInvalid = "invalid";
  const kLookAgain = "look-again";
  const kMarkWords = { [kInvalid]: "Invalid", [kLookAgain]: "Look again" };

  // What the library's readers took from a line, and what follows from it.
  // The date part is what the date scan read; where it ends decides where
  // the fixed-position functions find their fields.
  const kScanSpace = /^[ \t\n\v\f\r]$/;
  const isScanSpace = (unit) => unit !== undefined && kScanSpace.test(unit);
  const kDateLayoutUnits = 10; // "YYYY/MM/DD"
  const kTimePartStart = 11;
  // What the reference's recipe for a time alone joins in front of it, so
  // that the time stands at position 11.
  const kDatePrefix = "0000/00/00 ";
  const kMonthNames = ["January", "February", "March", "April", "May", "June", "July", "August", "September",
                       "October", "November", "December"];

  const yearWritten = (year) => (year < 0 ? "-" + padded(-year, 4) : padded(year, 4));
  const dateWritten = (year, month, day) => `${yearWritten(year)}-${padded(month, 2)}-${padded(day, 2)}`;

  // The causes the marks name, in the reference's words and order
  // (kCauseTable, which the build takes from the reference's table of
  // what a mark names). A reason begins with its cause.
  const kCauseOrder = kCauseTable.map((row) => row.id);
  const kCauseWords = Object.fromEntries(kCauseTable.map((row) => [row.id, row.words]));

  function because(cause, detail) {
    if (!(cause in kCauseWords)) {
      throw new Error(`the reference names no cause "${cause}"`);
    }
    return `${kCauseWords[cause]}: ${detail}`;
  }

  // What may stand after a time that the time scan leaves: digits of the
  // hundredths beyond two, white space, the AM or PM of a 12-hour clock.
  const kMeridiem = /^[0-9]*[ \t]*([AaPp])\.?[Mm]\.?(?![A-Za-z])/;
  const kTimeTail = /^[0-9]*[ \t\n\v\f\r]*([AaPp]\.?[Mm]\.?)?[ \t\n\v\f\r]*$/;
  // A date of three numbers whose first has one or two digits, with the
  // last of three or four digits (the year last) or of one or two.
  const kDayFirst = /^[ \t\n\v\f\r]*[0-9]{1,2}[/.-][0-9]{1,2}[/.-][0-9]{3,4}(?![0-9])/;
  const kShortYearFirst = /^[ \t\n\v\f\r]*[0-9]{1,2}[/.-][0-9]{1,2}[/.-][0-9]{1,2}(?![0-9])/;
  const kOtherDigit = /(?![0-9])\p{Nd}/u;
  // A field of the text that holds both digits and letters, such as 0a.
  const lettered = (line) =>
    line.split(/[/.:\-T \t\n\v\f\r]+/).find((field) => /[0-9]/.test(field) && /[A-Za-z]/.test(field));

  // `prefixed` is what the readers took from the line with kDatePrefix in
  // front, or null where the line is itself so made.
  function lineFacts(line, readings, prefixed) {
    const r = readings;
    const next = line[r.dateEnd];
    // The scan read a whole date when all three fields were read and what
    // follows is the end, white space or the T of an ISO date-time.
    const wholeDate = r.dateRead === 3 && (next === undefined || isScanSpace(next) || next === "T");
    let rest = line.slice(r.dateEnd);
    if (rest !== "" && (isScanSpace(rest[0]) || rest[0] === "T")) {
      rest = rest.slice(1);
    }
    const hasTime = wholeDate && /[^ \t\n\v\f\r]/.test(rest);
    const shift = wholeDate ? r.dateEnd - kDateLayoutUnits : 0;
    const yearText = line.slice(0, r.yearEnd).replace(/^[ \t\n\v\f\r]+/, "");
    const yearDigits = r.dateRead >= 1 ? (yearText.match(/[0-9]/g) || []).length : 0;
    const empty = !/[^ \t\n\v\f\r]/.test(line);
    const leadingSpace = !empty && isScanSpace(line[0]);
    const field = lettered(line);
    // A time alone: no whole date, and with a date joined in front the
    // time scan reads hours and minutes and leaves no more than an AM or
    // PM and white space.
    const timeOnly = prefixed !== null && !wholeDate && prefixed.timeRead >= 2 &&
      kTimeTail.test((kDatePrefix + line).slice(prefixed.timeEnd));
    const clock = prefixed !== null && timeOnly ? prefixed : r;
    const meridiem = clock.timeRead >= 2 ? kMeridiem.exec((timeOnly ? kDatePrefix + line : line).slice(clock.timeEnd))
                                         : null;
    const holds = {
      "empty": empty,
      "digits": kOtherDigit.test(line),
      "leading-space": leadingSpace,
      "time-only": timeOnly,
      "twelve-hour": meridiem !== null,
      "day-first": yearDigits > 0 && yearDigits <= 2 && kDayFirst.test(line),
      "two-digit-year": yearDigits > 0 && yearDigits <= 2 && kShortYearFirst.test(line),
      "five-digit-year": yearDigits === 4 && /[0-9]/.test(line[r.yearEnd] || ""),
      "letter": field !== undefined,
      "dashes": r.dateRead === 1 && yearDigits === 4 && next === "-",
      "missing-zero": shift < 0 && !leadingSpace,
      "longer-date": shift > 0 && !leadingSpace,
      "year-zero": /^[ \t\n\v\f\r]*[+-]?0000/.test(line),
      "no-date": r.dateRead === 0,
    };
    const held = kCauseOrder.filter((cause) => holds[cause]);
    return {
      wholeDate: wholeDate,
      hasTime: hasTime,
      shift: shift,
      yearText: yearText,
      yearDigits: yearDigits,
      timeOnly: timeOnly,
      meridiem: meridiem === null ? null : meridiem[1].toUpperCase() === "P" ? "PM" : "AM",
      meridiemText: meridiem === null ? "" : meridiem[0].replace(/^[0-9]*[ \t]*/, ""),
      field: field,
      has: (cause) => holds[cause] === true,
      // The first of `causes` that holds for the line, in the table's
      // order, else `fallback`.
      cause: (fallback, ...causes) => held.find((cause) => causes.includes(cause)) || fallback,
    };
  }

  // Why an invalid date or time is invalid, from the fields the function read.
  // The scan's fields are named by their values, the fixed fields by
  // their positions too.
  function scannedDateReason(year, month, day) {
    if (month < 1 || month > 12) {
      return `there is no month ${month}`;
    }
    return `${kMonthNames[month - 1]} ${yearWritten(year)} has no day ${day}`;
  }

  function fixedDateReason(year, month, day) {
    if (month < 1 || month > 12) {
      return `the month at positions 5 and 6 reads as ${month}`;
    }
    return `the day at positions 8 and 9 reads as ${day}, which ${kMonthNames[month - 1]} ${yearWritten(year)} ` +
      "does not have";
  }

  function fixedTimeReason(hours, minutes, seconds) {
    const fields = [["hours", hours, 23, "11 and 12"], ["minutes", minutes, 59, "14 and 15"],
                    ["seconds", seconds, 59, "17 and 18"]];
    const [name, value, most, at] = fields.find(([, value, most]) => value < 0 || value > most) || fields[0];
    return `the ${name} at positions ${at} read as ${value}, outside 0 to ${most}`;
  }

  // A 12-hour clock's hours that differ from the day's: 1 to 11 PM, 12 AM.
  function meridiemReasons(facts, hours) {
    const wrong = facts.meridiem === "PM" ? hours >= 1 && hours <= 11 : facts.meridiem === "AM" && hours === 12;
    if (!wrong) {
      return [];
    }
    const dayHours = facts.meridiem === "PM" ? hours + 12 : 0;
    return [because("twelve-hour", `the function reads the hours as ${hours} and leaves ` +
                    `${quoteText(facts.meridiemText)} unread, where the day's hours are ${dayHours}`)];
  }

  // The marks of one line's values: for each function's name, the mark
  // and reasons of its value (a DateTime has one for its date and one for
  // its time). Only a valid value can get a look-again mark.
  function markLine(line, readings, shown, prefixed) {
    const r = readings;
    const facts = lineFacts(line, r, prefixed);
    // A reason that names a letter in a field quotes the field.
    const said = (cause, detail) =>
      because(cause, cause === "letter" ? `${quoteText(facts.field)} in the text; ${detail}` : detail);
    const date = shown.DTSToDateW;
    const dateTime = shown.DTSToDateTimeW;
    const fixedDate = dateTime.parts[0];
    const fixedTime = dateTime.parts[1];
    const marks = {
      DTSToDateW: { reasons: [] },
      DTSToTimeStringW: { reasons: [] },
      DTSToSecondsW: { reasons: [] },
      DTSToDateTimeWDate: { reasons: [] },
      DTSToDateTimeWTime: { reasons: [] },
      DTSToTimeFieldW: { reasons: [] },
    };
    const scannedMonth = r.dateRead >= 2 ? r.month : 1;
    const scannedDay = r.dateRead >= 3 ? r.day : 1;
    const shiftCause = facts.cause("longer-date", "leading-space", "missing-zero");

    // The date by the scan of DTSToDateW.
    const scanDateReasons = [];
    if (r.dateRead === 0) {
      scanDateReasons.push(said(facts.cause("no-date", "empty", "digits"),
                                   "DTSToDateW gives 1 January of the year 1 for a text it cannot read"));
    } else if (r.dateRead < 3) {
      const filled = r.dateRead === 1 ? "the month and the day are" : "the day is";
      scanDateReasons.push(said(
        facts.cause("other-character", "time-only", "day-first", "five-digit-year", "letter", "dashes", "digits"),
        `the scan stopped after the ${r.dateRead === 1 ? "year" : "month"}, before ` +
          `${quoteText(line.slice(r.dateEnd, r.dateEnd + 10))} at position ${r.dateEnd}: ${filled} filled in`));
    } else if (!facts.wholeDate) {
      scanDateReasons.push(said(
        facts.cause("other-character", "time-only", "day-first", "letter", "digits"),
        `the scan left ${quoteText(line.slice(r.dateEnd, r.dateEnd + 10))} at position ${r.dateEnd} unread`));
    } else if (facts.yearDigits <= 2 && line.length > r.yearEnd) {
      scanDateReasons.push(said(facts.cause("two-digit-year", "day-first"),
                                   `the year reads as ${r.year}, from ${quoteText(facts.yearText)}`));
    }
    // The fixed date fields of DTSToDateTimeW.
    const fixedDateReasons = [];
    if (facts.shift !== 0 && !fixedDate.invalid && fixedDate.text !== date.text) {
      fixedDateReasons.push(said(shiftCause, "the date is not at positions 0 to 9, where DTSToDateTimeW reads it"));
    }
    if ((line.slice(0, 4).match(/[0-9]/g) || []).length <= 2 && Math.abs(r.fixedYear) < 100 && line.length > 4) {
      fixedDateReasons.push(said(
        facts.cause("other-character", "digits", "leading-space", "time-only", "day-first", "two-digit-year",
                    "letter"),
        `the year reads as ${r.fixedYear}, from ${quoteText(line.slice(0, 4))}`));
    }
    // What a date read as written still does not say: a year 0 that holds
    // no date, the day count before the year 1, the ten days that never were.
    const dateCaveats = (year, month, day) => {
      if (facts.has("year-zero") && year === 0) {
        return [said("year-zero", "the year 0 counts as the year -1, a valid date, not the lack of one")];
      }
      if (year < 1) {
        return [said("before-year-one", `the year ${year} has the library's own leap years (-4, -8, ...), ` +
                        "and its day numbers are a day off the astronomers' in three years of every four")];
      }
      return year === 1582 && month === 10 && day >= 5 && day <= 14
        ? [said("october-1582", `${dateWritten(year, month, day)} is one of 5 to 14 October 1582, ` +
                   "the ten days that never were, and counts as the date ten days later")]
        : [];
    };
    if (r.dateRead >= 1 && !date.invalid && scanDateReasons.length === 0) {
      scanDateReasons.push(...dateCaveats(r.year, scannedMonth, scannedDay));
    }
    if (!fixedDate.invalid && fixedDateReasons.length === 0) {
      fixedDateReasons.push(...dateCaveats(r.fixedYear, r.fixedMonth, r.fixedDay));
    }
    // Two valid dates of the same text that differ, with no other reason
    // for either.
    if (!date.invalid && !fixedDate.invalid && date.text !== fixedDate.text &&
        scanDateReasons.length === 0 && fixedDateReasons.length === 0) {
      const both = said("two-dates", `DTSToDateW gives ${date.text} and DTSToDateTimeW ${fixedDate.text}`);
      scanDateReasons.push(both);
      fixedDateReasons.push(both);
    }
    const goodScanDate = !date.invalid && scanDateReasons.length === 0;
    const goodFixedDate = !fixedDate.invalid && fixedDateReasons.length === 0;
    if (!date.invalid && scanDateReasons.length > 0) {
      marks.DTSToDateW.reasons = scanDateReasons.concat(
        goodFixedDate ? ["use DTSToDateTimeW, which reads this date"] : []
      );
    }
    if (!fixedDate.invalid && fixedDateReasons.length > 0) {
      marks.DTSToDateTimeWDate.reasons = fixedDateReasons.concat(goodScanDate ? ["use DTSToDateW, which reads this date"] : []);
    }

    // The time: a time alone stands before position 11, where every time
    // function reads; where the date part is off its positions, every
    // function that reads from position 11 reads something else than the
    // time.
    const timeAt11 = facts.timeOnly
      ? said("time-only", "this function reads from position 11, " +
                (line.length > kTimePartStart ? `where the text holds ${quoteText(line.slice(kTimePartStart))}`
                                              : "past the end of this text") +
                `; join ${quoteText(kDatePrefix)} in front of the text, as the formula under the table does`)
      : facts.hasTime
        ? said(shiftCause, "the time does not start at position 11, where this function reads it; " +
                  "no function reads this time: write the date zero-padded")
        : said(shiftCause, "the text has no time, but its date runs on to position 11, where this function " +
                  `reads ${quoteText(line.slice(kTimePartStart))} of the date`);
    const timeOff = facts.timeOnly || (facts.shift !== 0 && (facts.hasTime || r.dateEnd > kTimePartStart));
    const timeFieldInvalid = shown.DTSToTimeFieldW.invalid;
    const scanTimeReasons = [];
    const fixedTimeReasons = [];
    if (timeOff) {
      marks.DTSToTimeStringW.reasons.push(timeAt11);
      scanTimeReasons.push(timeAt11);
      fixedTimeReasons.push(timeAt11);
    } else {
      const stop = line[r.timeEnd];
      if (r.timeRead >= 1 && r.timeRead < 4 && stop !== undefined && !isScanSpace(stop)) {
        scanTimeReasons.push(said(facts.cause("other-character", "letter"),
          `the scan stopped before ${quoteText(line.slice(r.timeEnd, r.timeEnd + 10))} at position ${r.timeEnd}`
        ));
      }
      if (r.timeRead === 4 && r.hundredths > 0 && r.hundredths < 10 &&
          (line.slice(r.clockEnd, r.timeEnd).match(/[0-9]/g) || []).length === 1) {
        scanTimeReasons.push(said("hundredths",
          `.${r.hundredths} counts as ${r.hundredths} hundredths (0.0${r.hundredths} s), ` +
            `not ${r.hundredths}0; write two digits`
        ));
      }
      if (timeFieldInvalid && r.timeRead >= 1) {
        scanTimeReasons.push(said("no-such-time",
          `DTSToSecondsW checks nothing: ${quoteText(line.slice(kTimePartStart, r.timeEnd))} is no time of the ` +
            "day; use DTSToTimeFieldW, which checks it"
        ));
      }
      const scannedClock = [r.hours, r.minutes, r.seconds];
      const fixedClock = [r.fixedHours, r.fixedMinutes, r.fixedSeconds];
      if (!timeFieldInvalid && r.timeRead >= 1 && scanTimeReasons.length === 0 &&
          scannedClock.some((value, i) => value !== fixedClock[i])) {
        fixedTimeReasons.push(said("missing-zero",
          "the time is off the fixed positions 11, 14 and 17; DTSToSecondsW reads this time"));
      }
      if (r.timeRead >= 1) {
        scanTimeReasons.push(...meridiemReasons(facts, r.hours));
      }
      if (fixedTimeReasons.length === 0) {
        fixedTimeReasons.push(...meridiemReasons(facts, r.fixedHours));
      }
    }
    marks.DTSToSecondsW.reasons = scanTimeReasons;
    if (!timeFieldInvalid) {
      marks.DTSToTimeFieldW.reasons = fixedTimeReasons;
    }
    if (!fixedTime.invalid) {
      marks.DTSToDateTimeWTime.reasons = fixedTimeReasons;
    }

    // The invalid values' reasons, from the fields each function read.
    if (date.invalid) {
      marks.DTSToDateW.invalid = said(facts.cause("no-such-date", "letter", "digits"),
                                         scannedDateReason(r.year, scannedMonth, scannedDay));
    }
    if (fixedDate.invalid) {
      marks.DTSToDateTimeWDate.invalid = said(
        facts.cause("no-such-date", "empty", "leading-space", "time-only", "day-first", "two-digit-year",
                    "five-digit-year", "letter", "missing-zero", "longer-date", "no-date"),
        fixedDateReason(r.fixedYear, r.fixedMonth, r.fixedDay));
    }
    const timeInvalid = () => said(facts.cause("no-such-time", "leading-space", "time-only", "letter",
                                                  "missing-zero", "longer-date"),
                                      fixedTimeReason(r.fixedHours, r.fixedMinutes, r.fixedSeconds));
    if (fixedTime.invalid) {
      marks.DTSToDateTimeWTime.invalid = timeInvalid();
    }
    if (timeFieldInvalid) {
      marks.DTSToTimeFieldW.invalid = timeInvalid();
    }
    return { marks: marks, facts: facts };
  }

  // One part's mark: invalid, look again, or none, with its reason.
  function partMark(part) {
    if (part.invalid !== undefined) {
      return { mark: kInvalid, reason: part.invalid };
    }
    if (part.reasons.length > 0) {
      return { mark: kLookAgain, reason: part.reasons.join("; ") };
    }
    return { mark: null, reason: "" };
  }

  // The strongest of some marks: invalid, else look again, else none.
  function strongestMark(marks) {
    return marks.some((marked) => marked.mark === kInvalid) ? kInvalid
         : marks.some((marked) => marked.mark === kLookAgain) ? kLookAgain : null;
  }

  // The marks of each shown value of a line, in the order of `names`; a
  // function the marks know nothing of shows its value unmarked.
  function cellMarks(names, marks) {
    return names.map((name) => {
      if (marks[name] === undefined && name !== "DTSToDateTimeW") {
        return { mark: null, reason: "" };
      }
      if (name !== "DTSToDateTimeW") {
        return partMark(marks[name]);
      }
      const parts = [partMark(marks.DTSToDateTimeWDate), partMark(marks.DTSToDateTimeWTime)];
      const mark = strongestMark(parts);
      // Each part names its own mark where it differs from the cell's.
      const reasons = [["date", parts[0]], ["time", parts[1]]]
        .filter(([, part]) => part.mark !== null)
        .map(([what, part], i) =>
          `${i === 0 ? "the" : "The"} ${what}${part.mark === mark ? "" : ` (${kMarkWords[part.mark].toLowerCase()})`}` +
          `: ${part.reason}`);
      return { mark: mark, reason: reasons.join(". ") };
    });
  }

  // A value as cell content: each part (a Date, a Time) kept on one line,
  // a String wrapped anywhere.
  function valueMarkup(shown) {
    if (shown.parts === undefined) {
      return `<span class="value ${shown.wraps ? "text" : "part"}">${escapeMarkup(shown.text)}</span>`;
    }
    return '<span class="value">' +
      shown.parts.map((part) => '<span class="part">' + escapeMarkup(part.text) + "</span>").join(", ") + "</span>";
  }

  function cellMarkup(label, shown, marked) {
    const labelled = ` data-label="${escapeMarkup(label)}"`;
    if (marked.mark === null) {
      return `<td${labelled}>${valueMarkup(shown)}</td>`;
    }
    return `<td${labelled} data-mark="${marked.mark}">${valueMarkup(shown)}` +
      `<span class="mark">${kMarkWords[marked.mark]}: ${escapeMarkup(marked.reason)}.</span></td>`;
  }

  // A table row as markup: the line's own cell, then one cell for each
  // shown value with its mark; the row carries the strongest of them.
  function rowMarkup(first, labels, values, marks) {
    const mark = strongestMark(marks);
    let markup = mark === null ? "<tr>" : `<tr data-row-mark="${mark}">`;
    markup += `<th scope="row">${escapeMarkup(first)}</th>`;
    values.forEach((shown, i) => (markup += cellMarkup(labels[i], shown, marks[i])));
    return { markup: markup + "</tr>", mark: mark };
  }

  function addHeadings(table, entries) {
    const row = table.tHead.rows[0];
    for (const entry of entries) {
      const heading = cell("th", entry.name);
      heading.title = entry.prototype;
      heading.scope = "col";
      row.appendChild(heading);
    }
  }

  // The lines of the text area; the empty line after a closing line break
  // is no line of its own. A line may end in CR LF.
  function linesOf(text) {
    if (text === "") {
      return [];
    }
    const lines = text.split(/\r\n|\n|\r/);
    if (lines[lines.length - 1] === "") {
      lines.pop();
    }
    return lines;
  }

  // Lines copied from a spreadsheet hold their cells separated by tabs,
  // as many in each row: then one column is read, at first the first. A
  // line with a tab of its own is read whole, and so is any column where
  // the reader chooses so.
  const kWholeLines = -1;

  function updateColumnChoice(elements, lines, chosenByReader) {
    const counts = lines.filter((line) => line !== "").map((line) => line.split("\t").length);
    const columns = counts.reduce((most, count) => Math.max(most, count), 1);
    const choice = elements.column;
    elements.columnChoice.hidden = columns < 2;
    if (columns < 2) {
      return lines;
    }
    const first = lines.find((line) => line !== "").split("\t");
    const options = [`<option value="${kWholeLines}">the whole lines</option>`];
    for (let i = 0; i < columns; ++i) {
      const heading = first[i] === undefined || first[i].trim() === "" ? "" : `: ${first[i].slice(0, 24)}`;
      options.push(`<option value="${i}">column ${i + 1}${escapeMarkup(heading)}</option>`);
    }
    const sheet = counts.every((count) => count === columns);
    const wanted = chosenByReader ? Number(choice.value) : sheet ? 0 : kWholeLines;
    const markup = options.join("");
    if (choice.innerHTML !== markup) {
      choice.innerHTML = markup;
    }
    const chosen = Math.min(wanted, columns - 1);
    choice.value = String(chosen);
    return chosen === kWholeLines ? lines : lines.map((line) => line.split("\t")[chosen] || "");
  }

  // The formulas the page tries, the single functions first: for the date
  // of every line, for the time of every line that holds one after its
  // date, and for a column of times alone, read by the reference's recipe
  // with kDatePrefix joined in front. `use` tells which function's part a
  // line takes; `parts` names the parts that can read a line.
  const kJoined = `, with ${quoteText(kDatePrefix)} joined in front of the text`;
  const single = (part, words) => ({ part: part, words: words, use: () => part });
  const formulaSet = (what, singles, mixed) =>
    ({ what: what, parts: singles.map((formula) => formula.part), formulas: singles.concat(mixed) });
  const kDateFormulas = formulaSet(
    "date", [single("scan", "DTSToDateW(text)"), single("fixed", "DateTimeToDate(DTSToDateTimeW(text))")], [
      {
        words: "DTSToDateW(text) where the text, after any white space, begins with a year of one to four " +
          "characters (a sign counted) and a /; else DateTimeToDate(DTSToDateTimeW(text))",
        use: (line) => (/^[ \t\n\v\f\r]*([0-9]{1,4}|[+-][0-9]{1,3})\//.test(line) ? "scan" : "fixed"),
      },
      {
        words: "DateTimeToDate(DTSToDateTimeW(text)) where the text begins with a zero-padded date (four digits, " +
          "a separator, two digits, a separator, two digits: 2024/03/15, 2024-03-15); else DTSToDateW(text)",
        use: (line) => (/^[0-9]{4}[^0-9][0-9]{2}[^0-9][0-9]{2}/.test(line) ? "fixed" : "scan"),
      },
    ]);
  const kTimeFormulas = formulaSet(
    "time", [single("field", "DTSToTimeFieldW(text)"),
             single("seconds", "DTSToSecondsW(text), in hundredths of a second, unchecked")], []);
  const kRecipeFormulas = {
    ...kTimeFormulas,
    formulas: kTimeFormulas.formulas.map((formula) => ({ ...formula, words: formula.words + kJoined })),
  };
  // The formula of each part alone.
  const kPartFormulas = Object.fromEntries(
    kDateFormulas.formulas.concat(kTimeFormulas.formulas).filter((formula) => formula.part !== undefined)
      .map((formula) => [formula.part, formula.words]));

  // A part that reads its line: a valid value without a mark.
  const readsWell = (part) => !part.shown.invalid && part.marked.mark === null;

  // The formula of `set` that reads the most of `lines` (a value that is
  // -1 is not read); of those, the one that gives more lines what their
  // text says (the value of a part that reads it, or -1 where none does);
  // of those, the simplest. `partsOf` gives a line's parts.
  function chooseFormula(lines, set, partsOf) {
    let best = null;
    set.formulas.forEach((formula, order) => {
      let read = 0;
      let said = 0;
      const results = lines.map((line) => {
        const parts = partsOf(line);
        const reading = set.parts.find((name) => readsWell(parts[name]));
        const taken = parts[formula.use(line.text)];
        const good = readsWell(taken);
        const right = good || (reading === undefined && taken.shown.invalid);
        read += good ? 1 : 0;
        said += right ? 1 : 0;
        return { line: line, taken: taken, right: right, reading: reading };
      });
      if (best === null || read > best.read || (read === best.read && said > best.said)) {
        best = { set: set, formula: formula, order: order, read: read, said: said, results: results };
      }
    });
    return best;
  }

  // A formula's result for a line as the table shows it: where another
  // part reads the line, the mark names its formula.
  function formulaMark(result, set) {
    if (result.right || result.reading === undefined) {
      return result.taken.marked;
    }
    const words = kPartFormulas[result.reading] + (set === kRecipeFormulas ? kJoined : "");
    return { mark: kLookAgain, reason: `another formula reads this line's ${set.what}: ${words}` };
  }

  // Whether most lines that are not empty hold a time alone.
  function isTimeColumn(lines) {
    const filled = lines.filter((line) => !line.facts.has("empty"));
    return filled.length > 0 && 2 * filled.filter((line) => line.facts.timeOnly).length > filled.length;
  }

  const counted = (count, one, more) => `${count} ${count === 1 ? one : more}`;

  function formulaTold(chosen, count) {
    const what = chosen.set.what;
    const all = chosen.read === count;
    if (chosen.set === kRecipeFormulas) {
      return "The lines hold times without a date, and the time functions read from position 11: this formula " +
        `joins a date in front of each text and reads the time of ${chosen.read} of the ${count}` +
        (all ? ":" : "; the others are marked:");
    }
    if (!all) {
      return `No formula reads the ${what} of every line; this one reads ${chosen.read} of the ${count}, ` +
        "the others are marked:";
    }
    return chosen.order < chosen.set.parts.length
      ? `One function reads the ${what} of all ${counted(count, "line", "lines")}:`
      : `No single function reads the ${what} of all ${count} lines; this formula does:`;
  }

  // The time of the lines that hold one after their date, by the best
  // time formula, in words.
  function timeAdvice(lines) {
    const timed = lines.filter((line) => line.facts.hasTime);
    if (timed.length === 0) {
      return "No line holds a time after its date.";
    }
    const chosen = chooseFormula(timed, kTimeFormulas, (line) => line.parts);
    return `The time: ${chosen.formula.words} reads the time of ${chosen.read} of the ` +
      `${counted(timed.length, "line", "lines")} that hold one after the date.`;
  }

  function showFormula(elements, lines, timeColumn) {
    elements.formulaTable.tBodies[0].innerHTML = "";
    const set = timeColumn ? kRecipeFormulas : kDateFormulas;
    elements.formulaHeading.textContent = `${timeColumn ? "Time" : "Date"} by the formula`;
    if (lines.length === 0) {
      elements.formulaText.textContent = "Paste some lines to see which formula reads all of them.";
      elements.formulaWords.textContent = "";
      elements.formulaNote.textContent = "";
      return null;
    }
    const chosen = chooseFormula(lines, set, (line) => (timeColumn ? line.recipe.parts : line.parts));
    const noValue = chosen.results.filter((result) => result.reading === undefined && result.taken.shown.invalid);
    const kept = chosen.results.filter((result) => result.reading === undefined && !result.taken.shown.invalid &&
                                                   result.taken.marked.mark !== null);
    let tail = "";
    if (noValue.length > 0) {
      tail += ` ${counted(noValue.length, "line holds", "lines hold")} no valid ${set.what} that a function ` +
        "reads: the formula gives the invalid value -1 for them, which a report can test for.";
    }
    if (kept.length > 0) {
      tail += ` ${counted(kept.length, "line's value reads", "lines' values read")} no better with any ` +
        `function and ${kept.length === 1 ? "keeps its" : "keep their"} look-again mark.`;
    }
    if (!timeColumn) {
      tail += " " + timeAdvice(lines);
    }
    elements.formulaText.textContent = formulaTold(chosen, lines.length);
    elements.formulaWords.textContent = chosen.formula.words;
    elements.formulaNote.textContent = tail.trim();
    chosen.marks = chosen.results.map((result) => formulaMark(result, set));
    const rows = chosen.results.map((result, i) =>
      rowMarkup(quoteText(result.line.text), [elements.formulaHeading.textContent], [result.taken.shown],
                [chosen.marks[i]]).markup);
    elements.formulaTable.tBodies[0].innerHTML = rows.join("");
    elements.formulaTable.dataset.formula = String(chosen.order);
    elements.formulaTable.dataset.read = String(chosen.read);
    return chosen;
  }

  // The results as tab-separated text, a row for each line: the line, each
  // function's value with its mark and reason, and the formula's value with
  // its own, as a spreadsheet takes them back (a tab or a line break in a
  // cell as a space).
  function resultsAsTabs(names, lines, chosen, formulaHeading) {
    const row = (cells) => cells.map((text) => text.replace(/[\t\r\n]/g, " ")).join("\t");
    const marked = (shown, mark) => [shown.text, mark.mark === null ? "" : kMarkWords[mark.mark], mark.reason];
    const headings = (name) => [name, `${name} mark`, `${name} reason`];
    const rows = [row(["Text", ...names.flatMap(headings), ...(chosen === null ? [] : headings(formulaHeading))])];
    lines.forEach((line, i) => {
      const formula = chosen === null ? [] : marked(chosen.results[i].taken.shown, chosen.marks[i]);
      rows.push(row([line.text, ...line.values.flatMap((shown, j) => marked(shown, line.marks[j])), ...formula]));
    });
    return rows.join("\r\n") + "\r\n";
  }

  // What a line gives: each function's value and mark, the facts of the
  // line, and the parts the formulas choose from. `alone` reads the line
  // also with a date joined in front, to tell a time alone.
  function readLine(library, entries, names, text, alone) {
    const { outcomes, readings } = library.callWithText(entries, text);
    const prefixed = alone ? library.callWithText([], kDatePrefix + text).readings : null;
    const values = entries.map((entry, i) => outcomeText(entry, outcomes[i]));
    const shown = {};
    names.forEach((name, i) => (shown[name] = values[i]));
    const { marks, facts } = markLine(text, readings, shown, prefixed);
    const part = (value, marksName) => ({ shown: value, marked: partMark(marks[marksName]) });
    return {
      text: text,
      values: values,
      marks: cellMarks(names, marks),
      facts: facts,
      parts: {
        scan: part(shown.DTSToDateW, "DTSToDateW"),
        fixed: part(shown.DTSToDateTimeW.parts[0], "DTSToDateTimeWDate"),
        field: part(shown.DTSToTimeFieldW, "DTSToTimeFieldW"),
        seconds: part(shown.DTSToSecondsW, "DTSToSecondsW"),
      },
    };
  }

  // A line of a time column read with kDatePrefix joined in front. A line
  // that holds no time alone then reads as midnight, which is marked.
  function readRecipe(library, entries, names, line) {
    const recipe = readLine(library, entries, names, kDatePrefix + line.text, false);
    if (!line.facts.timeOnly) {
      const noTime = { mark: kLookAgain, reason: because(line.facts.cause("no-time", "empty"),
                                                         "with a date in front the text reads as midnight") };
      for (const part of [recipe.parts.field, recipe.parts.seconds]) {
        part.marked = part.shown.invalid ? part.marked : noTime;
      }
    }
    return recipe;
  }

  function showTexts(library, entries, elements, state, chosenByReader) {
    const started = performance.now();
    const texts = updateColumnChoice(elements, linesOf(elements.lines.value), chosenByReader);
    const names = entries.map((entry) => entry.name);
    const lines = texts.map((text) => readLine(library, entries, names, text, true));
    const timeColumn = isTimeColumn(lines);
    if (timeColumn) {
      lines.forEach((line) => (line.recipe = readRecipe(library, entries, names, line)));
    }
    elements.results.tBodies[0].innerHTML =
      lines.map((line) => rowMarkup(quoteText(line.text), names, line.values, line.marks).markup).join("");
    const chosen = showFormula(elements, lines, timeColumn);
    state.tabs = resultsAsTabs(names, lines, chosen, elements.formulaHeading.textContent);
    const elapsed = performance.now() - started;
    elements.results.dataset.lines = String(lines.length);
    elements.results.dataset.timeColumn = String(timeColumn);
    elements.results.dataset.updateMs = elapsed.toFixed(2);
    const unread = chosen === null ? 0 : chosen.results.filter((result) => result.reading === undefined).length;
    const marked = lines.filter((line) => line.marks.some((mark) => mark.mark !== null)).length;
    elements.status.textContent =
      `${counted(lines.length, "line", "lines")}: ${unread} with no ${timeColumn ? "time" : "date"} that a ` +
      `function reads without a mark, ${marked} with a value marked invalid or to look at again`;
    fitTables(elements);
  }

  // Copies the results as tab-separated text; where the page may not use
  // the clipboard's interface (a page opened from a file, in some
  // browsers), through a selected text.
  async function copyResults(elements, state) {
    try {
      await navigator.clipboard.writeText(state.tabs);
    } catch (error) {
      const holder = document.createElement("textarea");
      holder.value = state.tabs;
      holder.setAttribute("readonly", "");
      holder.className = "playground-offscreen";
      document.body.appendChild(holder);
      holder.select();
      const copied = document.execCommand("copy");
      holder.remove();
      if (!copied) {
        elements.copyStatus.textContent = "The browser did not let the page copy; select the table instead.";
        return;
      }
    }
    const rows = state.tabs.split("\r\n").length - 2;
    elements.copyStatus.textContent = `Copied ${rows} ${rows === 1 ? "row" : "rows"} as tab-separated text.`;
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

  const kDateTimeReasons = {
    Date: "the DateTime's day number is no day of the calendar (0 to 13689324)",
    Time: "the DateTime's seconds are no time of the day (0 to 86399)",
  };

  function showDateTime(library, entries, elements) {
    const day = readInt32(elements.day);
    const seconds = readInt32(elements.seconds);
    const names = entries.map((entry) => entry.name);
    let row;
    if (day === null || seconds === null) {
      const wrong = { text: "whole numbers from -2147483648 to 2147483647", invalid: true };
      row = rowMarkup("", ["DateTime"], [wrong], [{ mark: kInvalid, reason: "the two fields take whole numbers" }]);
    } else {
      const values = entries.map((entry) => outcomeText(entry, library.callWithDateTime(entry, day, seconds)));
      const marks = entries.map((entry, i) =>
        values[i].invalid ? { mark: kInvalid, reason: kDateTimeReasons[entry.kind] } : { mark: null, reason: "" }
      );
      row = rowMarkup(`DateTime(${day}, ${seconds})`, names, values, marks);
    }
    elements.dateTime.tBodies[0].innerHTML = row.markup;
    fitTables(elements);
  }

  // A table whose rows do not fit its box stacks them as cards.
  function fitTables(elements) {
    for (const table of [elements.results, elements.formulaTable, elements.dateTime]) {
      table.classList.remove("playground-cards");
      if (table.getBoundingClientRect().width > table.parentElement.clientWidth) {
        table.classList.add("playground-cards");
      }
    }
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
      columnChoice: document.getElementById("playground-column-choice"),
      column: document.getElementById("playground-column"),
      status: document.getElementById("playground-status"),
      results: document.getElementById("playground-results"),
      copy: document.getElementById("playground-copy"),
      copyStatus: document.getElementById("playground-copy-status"),
      formulaText: document.getElementById("playground-formula-text"),
      formulaWords: document.getElementById("playground-formula-words"),
      formulaNote: document.getElementById("playground-formula-note"),
      formulaTable: document.getElementById("playground-formula-results"),
      formulaHeading: document.getElementById("playground-formula-heading"),
      day: document.getElementById("playground-day"),
      seconds: document.getElementById("playground-seconds"),
      dateTime: document.getElementById("playground-datetime"),
    };
    const { instance } = await WebAssembly.instantiate(decodeModule(moduleElement.textContent), {});
    const library = new Library(instance);
    const textEntries = kFunctions.filter((entry) => entry.argument === "String");
    const dateTimeEntries = kFunctions.filter((entry) => entry.argument === "dateTime");
    addHeadings(elements.results, textEntries);
    addHeadings(elements.dateTime, dateTimeEntries);

    const state = { tabs: "" };
    const update = () => showTexts(library, textEntries, elements, state, false);
    const tried = new URLSearchParams(window.location.search).getAll("try");
    elements.lines.value = (tried.length > 0 ? tried : kDefaultLines).join("\n");
    elements.lines.addEventListener("input", update);
    elements.column.addEventListener("change", () => showTexts(library, textEntries, elements, state, true));
    elements.copy.addEventListener("click", () => copyResults(elements, state));
    for (const input of [elements.day, elements.seconds]) {
      input.addEventListener("input", () => showDateTime(library, dateTimeEntries, elements));
    }
    update();
    showDateTime(library, dateTimeEntries, elements);
    // The width the page last laid itself out for stands in data-laid-out.
    const measure = () => {
      const width = document.documentElement.clientWidth;
      document.documentElement.style.setProperty("--playground-page-width", `${width}px`);
      fitTables(elements);
      control.dataset.laidOut = String(width);
    };
    control.hidden = false;
    measure();
    window.addEventListener("resize", measure);
    if (tried.length > 0) {
      document.getElementById("playground").scrollIntoView();
    }
    control.dataset.ready = "true";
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
