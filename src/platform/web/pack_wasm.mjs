// Packs the program's code of zefra.html gzipped: emscripten writes it as base64 of
// the bare WebAssembly, which gzip makes some three times smaller. The page's shell
// unpacks it with the browser's own DecompressionStream before instantiating it.
//
//     node pack_wasm.mjs zefra.html
//
// rewrites the file in place: the code moves from emscripten's data URI, left empty,
// to the shell's marker.
import fs from 'node:fs';
import zlib from 'node:zlib';

const file = process.argv[2];
const html = fs.readFileSync(file, 'latin1');
const prefix = 'data:application/octet-stream;base64,';
const marker = '__ZEFRA_WASM_GZ__';
// The runtime names the prefix alone too; the code is the one followed by data.
const found = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]{64,})/.exec(html);
const start = found ? found.index : -1;
const end = found ? found[1].length : -1;
if (!found || html.indexOf(marker) < 0) {
  console.error(`${file}: no embedded code or no marker for it (packed already?)`);
  process.exit(1);
}
const code = Buffer.from(html.substr(start + prefix.length, end), 'base64');
if (code.readUInt32BE(0) !== 0x0061736d) {
  console.error(`${file}: the embedded data is no WebAssembly module`);
  process.exit(1);
}
const packed = zlib.gzipSync(code, { level: 9 }).toString('base64');
const out = html.slice(0, start + prefix.length) + html.slice(start + prefix.length + end);
fs.writeFileSync(file, out.replace(marker, packed), 'latin1');
