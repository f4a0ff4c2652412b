// The library's WebAssembly module as the reference's playground loads it:
// what it imports and exports, its catalog with the English lines built
// in, the host's wrong inputs, and each string function on texts placed at
// odd addresses and against the end of the module's memory, where a read
// past the terminator traps; and the readings of texts that the
// playground's marks are made from. The entry points are the library's
// exports as its version script names them, passed by the build; the
// catalog is the function table's rows.
//
//   node module_test.mjs dtstring.wasm function_table.inc ENTRY_POINT,...
import { readFileSync } from "node:fs";
import { argv, exit } from "node:process";

const [modulePath, tablePath, entryPointList] = argv.slice(2);
const kEntryPoints = entryPointList.split(",");
const kTexts = [
  "", " ", "2004/02/29 13:45:07.25", "2004/02/29", "2004-02-29T13:45:07", " 2004/2/9 8:05", "2004/02/30",
  "\uFF12004/02/29", "12345678901234567890", "2004/02/29 13:45:07" + "x".repeat(600), "\t\n\v\f\r 7",
];

let failures = 0;
function expect(what, actual, expected) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a !== e) {
    console.log(`failed: ${what}\n  actual:   ${a}\n  expected: ${e}`);
    ++failures;
  }
}

const module = new WebAssembly.Module(readFileSync(modulePath));
expect("the module imports nothing", WebAssembly.Module.imports(module), []);
expect("the module exports the entry points, malloc, free, the playground's text readings and its memory",
       WebAssembly.Module.exports(module).map((e) => e.name).sort(),
       [...kEntryPoints, "DTSTextReadings", "_initialize", "free", "malloc", "memory"].sort());
const library = new WebAssembly.Instance(module, {}).exports;
library._initialize();
const view = () => new DataView(library.memory.buffer);
const address = (at) => view().getUint32(at, true); // the low half of an 8-byte field
const readText = (at) => {
  let text = "";
  for (let unit; at !== 0 && (unit = view().getUint16(at, true)) !== 0; at += 2) {
    text += String.fromCharCode(unit);
  }
  return text;
};

// The catalog: an entry for each row, then one with a null prototype. A
// row is DTSTRING_FUNCTION(index, name, kind, argument, computation,
// stringId, "word"): prototype "kind name (argument)", template
// "name (!)", English line "\tname (word)".
const kRows = [...readFileSync(tablePath, "utf8").matchAll(
  /^DTSTRING_FUNCTION\((\d+), (\w+), (\w+), (\w+), \w+, \d+, "(\w+)"\)$/gm)];
function catalog() {
  const entries = address(library.UF12GetFunctionDefinitions() + 2);
  const listed = [];
  for (let entry = entries; address(entry) !== 0; entry += 44) {
    listed.push([readText(address(entry)), readText(address(entry + 8)), readText(address(entry + 16)),
                 view().getUint32(entry + 32, true)]);
  }
  return listed;
}
const kCatalog = kRows.map(([, index, name, kind, argument, word]) =>
  [`${kind} ${name} (${argument})`, `${name} (!)`, `\t${name} (${word})`, Number(index)]);
expect("the version", library.UFGetVersion(), 0x0c00);
expect("the catalog before start-up, with empty lines", catalog(), kCatalog.map(([p, t, , i]) => [p, t, "", i]));
library.UFTerminate();
library.UFInitialize();
expect("the catalog after start-up, with the English lines", catalog(), kCatalog);
library.UFSetProductLocale(1031);
expect("the catalog for German, which the module has no lines for", catalog(), kCatalog);

// Records laid out as a host lays them out: the invocation (result area
// at 2, first argument at 30) and its node (next at 2, value at 16).
const invocation = library.malloc(64) + 1; // an odd address: records are read byte by byte
const node = library.malloc(64) + 3;
const output = library.malloc(1024);
const textBlock = library.malloc(4096);
function call(index, argument, outputBuffer) {
  const v = view();
  for (let i = 0; i < 38; ++i) v.setUint8(invocation + i, 0xa5);
  for (let i = 0; i < 24; ++i) v.setUint8(node + i, 0);
  v.setBigUint64(invocation + 30, BigInt(argument === null ? 0 : node), true);
  v.setBigUint64(invocation + 2, BigInt(outputBuffer), true);
  if (argument !== null) v.setBigUint64(node + 16, BigInt(argument), true);
  const status = library.UF12CallFunction(index, invocation);
  const bytes = [...new Uint8Array(library.memory.buffer, invocation, 38)];
  return { status, bytes, text: outputBuffer !== 0 ? readText(outputBuffer) : "" };
}
function placeText(text, at) {
  for (let i = 0; i < text.length; ++i) view().setUint16(at + 2 * i, text.charCodeAt(i), true);
  view().setUint16(at + 2 * text.length, 0, true);
  return at;
}
// The functions that take a text, each with an output buffer for a String
// result.
const kStringFunctions = kRows.filter(([, , , , argument]) => argument === "String")
  .map(([, index, , kind]) => [Number(index), kind === "String"]);
const results = (at) => kStringFunctions.map(([index, writesText]) => call(index, at, writesText ? output : 0));

for (const text of kTexts) {
  const reference = results(placeText(text, textBlock));
  expect(`${JSON.stringify(text)} at an odd address`, results(placeText(text, textBlock + 1)), reference);
  const end = library.memory.buffer.byteLength - 2 * (text.length + 1);
  expect(`${JSON.stringify(text)} against the end of the memory`, results(placeText(text, end)), reference);
}

// What a host may get wrong.
const date = placeText("2004/02/29", textBlock);
expect("an index past the catalog", call(kRows.length, date, 0).status, 6);
expect("no invocation", library.UF12CallFunction(0, 0), 6);
expect("no argument node", call(0, null, 0).status, 6);
expect("a String result without an output buffer", call(1, date, 0).status, 6);
expect("a null text reads as the empty text", call(0, 0, 0), call(0, placeText("", textBlock), 0));
expect("a memory-calculation request", library.UF12CallMemCalcFunction(0, 0), 7);
const errorInfo = library.malloc(8) + 1; // message index at 2
const message = (index) => {
  view().setUint16(errorInfo + 2, index, true);
  return readText(library.UF12ErrorRecovery(errorInfo));
};
expect("messages 0, 1 and the one past the lines", [message(0), message(1), message(kRows.length + 1)],
       ["No Error.", kCatalog[0][2], ""]);

// The playground's readings of a text: how many fields each scan read
// and where it ended, where zeros that a shorter start of the text would
// read alike end a field too, and the fixed fields.
const kReadingCount = 19;
const readingsAt = library.malloc(4 * kReadingCount);
function readings(text) {
  const status = library.DTSTextReadings(placeText(text, textBlock), readingsAt);
  const values = [...new Int32Array(library.memory.buffer, readingsAt, kReadingCount)];
  return { status, date: values.slice(0, 6), time: values.slice(6, 13), fixed: values.slice(13) };
}
// text: [fields read, year, month, day, end, year's end], [fields read,
// hours, minutes, seconds, hundredths, end, seconds' end], fixed fields
const kReadings = [
  ["2004/02/29 13:45:07.25", [3, 2004, 2, 29, 10, 4], [4, 13, 45, 7, 25, 22, 19], [2004, 2, 29, 13, 45, 7]],
  ["0000/00/00 00:00:00.00", [3, 0, 0, 0, 10, 4], [4, 0, 0, 0, 0, 22, 19], [0, 0, 0, 0, 0, 0]],
  ["2024/06/30 12:00", [3, 2024, 6, 30, 10, 4], [2, 12, 0, 0, 0, 16, 16], [2024, 6, 30, 12, 0, 0]],
  ["  2024/3/5", [3, 2024, 3, 5, 10, 6], [0, 0, 0, 0, 0, 10, 10], [20, 4, 0, 0, 0, 0]],
  ["2024-03-15", [1, 2024, 0, 0, 4, 4], [0, 0, 0, 0, 0, 10, 10], [2024, 3, 15, 0, 0, 0]],
  ["99999/01/01", [1, 9999, 0, 0, 4, 4], [0, 0, 0, 0, 0, 11, 11], [9999, 0, 0, 0, 0, 0]],
  ["2004/02/29 13:45:07.5", [3, 2004, 2, 29, 10, 4], [4, 13, 45, 7, 5, 21, 19], [2004, 2, 29, 13, 45, 7]],
  ["", [0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0]],
];
for (const [text, date, time, fixed] of kReadings) {
  expect(`the readings of ${JSON.stringify(text)}`, readings(text), { status: 0, date, time, fixed });
}

library.UFTerminate();
console.log(failures === 0 ? "all checks passed" : `${failures} checks failed`);
exit(failures === 0 ? 0 : 1);
