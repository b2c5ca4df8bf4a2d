// Shared by the page's tests and benchmarks: Debian's Chromium driven headless,
// zefra.html from a file:// URL, the canvas read back as colour numbers, and the
// scripted runner's snapshots to hold them against.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const page_file = path.resolve(process.env.ZEFRA_HTML ?? path.join(root, 'build-web/zefra.html'));
export const page_url = pathToFileURL(page_file).href;
export const headless_runner = path.resolve(process.env.ZEFRA_HEADLESS ?? path.join(root, 'build/zefra-headless'));
export const font_8x8 = process.env.ZEFRA_FONT ?? '/usr/share/consolefonts/Uni2-VGA8.psf.gz';

export const width = 640;
export const height = 480;

// The 16 colours by number, as the screen shows them.
const palette = [
  [0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170],
  [170, 0, 0], [170, 0, 170], [170, 85, 0], [170, 170, 170],
  [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255],
  [255, 85, 85], [255, 85, 255], [255, 255, 85], [255, 255, 255],
];
const colour_of_rgb = new Map(palette.map(([r, g, b], i) => [(r << 16) | (g << 8) | b, i]));

// Every outside program has a bound: one that gives no answer within it fails the
// test with a message naming it and what it was asked.
const tool_seconds = Number(process.env.ZEFRA_TOOL_SECONDS ?? 30);
export function run_tool(tool, args, options = {}, waiting_for = `${tool} ${args.join(' ')}`) {
  try {
    return execFileSync(tool, args, { timeout: tool_seconds * 1000, killSignal: 'SIGKILL', ...options });
  } catch (e) {
    if (e.code === 'ETIMEDOUT' || e.signal === 'SIGKILL') {
      throw new Error(`${tool} gave no answer within ${tool_seconds} s (waiting for: ${waiting_for})`);
    }
    throw e;
  }
}

// A fresh profile for every browser, removed with it. A browser that does not start
// within ZEFRA_LAUNCH_SECONDS (30) fails the test, named.
export async function launch(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zefra-chromium-'));
  const executable = process.env.ZEFRA_CHROMIUM ?? '/usr/bin/chromium';
  const launch_seconds = Number(process.env.ZEFRA_LAUNCH_SECONDS ?? 30);
  let context;
  try {
    // headed: a Chromium window of 1200x900 at the top left of the X server's screen,
    // for the checks that send real key events to it.
    const headed = options.headed === true;
    const quiet = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
                   '--disable-sync'];
    context = await chromium.launchPersistentContext(profile, {
      executablePath: executable,
      headless: !headed,
      args: headed ? [...quiet, '--window-size=1200,900', '--window-position=0,0']
                   : ['--headless', '--disable-gpu', ...quiet, ...(options.args ?? [])],
      viewport: headed ? null : options.viewport ?? { width: 1280, height: 960 },
      // touch: a touch screen (page.touchscreen); scale: the devicePixelRatio.
      ...(options.touch ? { hasTouch: true } : {}),
      ...(options.scale ? { deviceScaleFactor: options.scale } : {}),
      acceptDownloads: true,
      timeout: launch_seconds * 1000,
    });
  } catch (e) {
    fs.rmSync(profile, { recursive: true, force: true });
    if (/Timeout/i.test(e.message)) {
      throw new Error(`Chromium gave no answer within ${launch_seconds} s (waiting for: ${executable} to start)`);
    }
    throw e;
  }
  // No step of a test waits longer than this for the page.
  context.setDefaultTimeout(launch_seconds * 1000);
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// A page with zefra.html loaded and the program started (its keys are the page's
// from then on); errors on the page are kept for the test to look at.
export async function open_page(context, url = page_url) {
  const page = context.pages()[0] && context.pages()[0].url() === 'about:blank'
    ? context.pages()[0] : await context.newPage();
  page.zefra_errors = [];
  page.on('pageerror', (e) => page.zefra_errors.push(e.message));
  await page.goto(url);
  await page.waitForSelector('body:not([data-zefra=loading])', { state: 'attached' });
  return page;
}

// The program's state on the page: loading, running, waiting (blocked for a key), ended.
export async function until_state(page, state, timeout = 10000) {
  await page.waitForSelector(`body[data-zefra=${state}]`, { state: 'attached', timeout });
}

// Runner tokens as the page's keys: the same names where they exist.
const key_names = {
  Esc: 'Escape', Enter: 'Enter', Space: 'Space', Backspace: 'Backspace', Tab: 'Tab',
  Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
  Home: 'Home', End: 'End', PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete',
};
export function page_keys(tokens) {
  const keys = [];
  for (const t of tokens) {
    if (t.startsWith('text:')) keys.push(...t.slice(5));
    else if (/^F\d+$/.test(t) || t.length === 1) keys.push(t);
    else if (key_names[t]) keys.push(key_names[t]);
    else throw new Error(`no page key for the token ${t}`);
  }
  return keys;
}

// Types runner tokens on the page, then waits until the program has taken them all
// and blocks for the next key. The page queues keys the program has not read yet,
// as a keyboard buffer does: the program sees them in order whenever it asks.
export async function type(page, tokens) {
  for (const key of page_keys(tokens)) await page.keyboard.press(key);
  await until_state(page, 'waiting');
}

// The canvas as 640x480 colour numbers; a pixel of any other colour is a failure.
export async function canvas_colours(page) {
  const rgba = Buffer.from(await page.evaluate(() => {
    const c = document.getElementById('screen');
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(s);
  }), 'base64');
  return colours_of_rgb(rgba, 4);
}

// A PNG: palette (the runner's: one colour number per pixel, packed 4 to a byte or
// one a byte), RGB or RGBA (a browser's, 8 bits), as bytes per pixel row by row.
export function read_png(file) {
  const data = fs.readFileSync(file);
  let at = 8, w = 0, h = 0, channels = 0, depth = 8;
  const idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const type = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      w = body.readUInt32BE(0);
      h = body.readUInt32BE(4);
      depth = body[8];
      channels = { 3: 1, 2: 3, 6: 4 }[body[9]];
      const depth_ok = depth === 8 || (channels === 1 && [1, 2, 4].includes(depth));
      if (!depth_ok || !channels || body[12] !== 0) throw new Error(`${file}: not a plain PNG`);
    } else if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  // The filters work on bytes, a whole pixel back or a whole byte for packed ones.
  const bpp = depth === 8 ? channels : 1;
  const stride = Math.ceil((w * channels * depth) / 8);
  const bytes = new Uint8Array(stride * h);
  for (let y = 0; y < h; y++) {
    const filter = raw[y * (stride + 1)];
    const row = y * stride;
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= bpp ? bytes[row + x - bpp] : 0;
      const b = y > 0 ? bytes[row - stride + x] : 0;
      const c = x >= bpp && y > 0 ? bytes[row - stride + x - bpp] : 0;
      let p;
      switch (filter) {
        case 0: p = v; break;
        case 1: p = v + a; break;
        case 2: p = v + b; break;
        case 3: p = v + ((a + b) >> 1); break;
        case 4: {
          const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
          p = v + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
          break;
        }
        default: throw new Error(`${file}: PNG filter ${filter}`);
      }
      bytes[row + x] = p & 255;
    }
  }
  if (depth === 8) return { width: w, height: h, channels, data: bytes };
  // Packed indices, the leftmost pixel in the high bits.
  const out = new Uint8Array(w * h);
  const per_byte = 8 / depth, mask = (1 << depth) - 1;
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) {
      const byte = bytes[y * stride + Math.floor(x / per_byte)];
      out[y * w + x] = (byte >> (8 - depth * (1 + (x % per_byte)))) & mask;
    }
  return { width: w, height: h, channels, data: out };
}

// RGB or RGBA pixels as colour numbers; a pixel of another colour is a failure.
export function colours_of_rgb(data, channels) {
  const out = new Uint8Array(data.length / channels);
  for (let i = 0; i < out.length; i++) {
    const at = channels * i;
    const c = colour_of_rgb.get((data[at] << 16) | (data[at + 1] << 8) | data[at + 2]);
    if (c === undefined || (channels === 4 && data[at + 3] !== 255)) {
      throw new Error(`pixel ${i} is (${[...data.subarray(at, at + channels)]}), no colour of the screen`);
    }
    out[i] = c;
  }
  return out;
}

// The runner's screens after the tokens: snaps[i] is taken where `snap` stands in
// the token list. A 640x400 text screen comes back in the page's form, between
// black bands 40 rows high.
export function headless_screens(tokens) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zefra-headless-'));
  try {
    let n = 0;
    const args = tokens.map((t) => (t === 'snap' ? `snap:${path.join(dir, `s${n++}.png`)}` : t));
    run_tool(headless_runner, args, { cwd: root, stdio: ['ignore', 'ignore', 'pipe'] });
    const screens = [];
    for (let i = 0; i < n; i++) {
      const png = read_png(path.join(dir, `s${i}.png`));
      const screen = new Uint8Array(width * height);
      screen.set(png.data, ((height - png.height) >> 1) * width);
      screens.push(screen);
    }
    return screens;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Where two screens differ: the count and the first pixel, for the message.
export function difference(a, b) {
  let count = 0, first = -1;
  for (let i = 0; i < a.length; i++) {
    if (a[i] !== b[i]) {
      if (first < 0) first = i;
      count++;
    }
  }
  return count === 0 ? null
    : `${count} pixels differ, the first at (${first % width}, ${Math.floor(first / width)}): ${a[first]} here, ${b[first]} expected`;
}

// The two values of F3's time panel (real, model) from the canvas, read by the
// end-to-end suite's glyph reader, and the page's clock (ms) when it was read.
export async function panel_values(page) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zefra-panel-'));
  try {
    const png = path.join(dir, 'panel.png');
    const { url, at } = await page.evaluate(() => ({
      at: performance.now(), url: document.getElementById('screen').toDataURL('image/png'),
    }));
    fs.writeFileSync(png, Buffer.from(url.split(',')[1], 'base64'));
    const out = run_tool('python3', [path.join(root, 'tests/support/panel_values.py'), png, font_8x8]).toString();
    const [real, model] = out.trim().split(/\s+/).map(Number);
    return { real, model, at };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
