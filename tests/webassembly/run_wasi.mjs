// Runs a WebAssembly program built for wasm32-wasi under Node's WASI and
// exits with its status.
//
//   node run_wasi.mjs PROGRAM.wasm
import { readFile } from "node:fs/promises";
import { argv, exit } from "node:process";
import { WASI } from "node:wasi";

const [program] = argv.slice(2);
if (!program) {
  console.error("usage: node run_wasi.mjs PROGRAM.wasm");
  exit(2);
}
const wasi = new WASI({ version: "preview1", args: [program] });
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
exit(wasi.start(instance));
