// Files opened on the page (chosen or dropped): of any size, the page stays alive and
// says in its language why it opens none, as the runner says it of --params; a
// picture or a table the readers take starts its set.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  canvas_colours, difference, headless_runner, headless_screens, launch, open_page, page_url,
  root, run_tool, type,
} from './lib.mjs';

const set = ['--param', 'k1=12', '--param', 'mu=0,4'];
const set_address = '?k1=12&k2=20&m=1&Xs0=0&Xp0=0&Xu=0.6&Vu=2&Tu=1&mu=0.4';

// The line beside the canvas once it names `file`.
async function problem_of(page, file) {
  await page.waitForFunction((name) => document.getElementById('set-problem').textContent.includes(name), file);
  return page.locator('#set-problem').textContent();
}

// The program still takes keys and draws what the runner draws.
async function still_running(page) {
  await type(page, ['F2']);
  const [expected] = headless_screens(['Space', 'F2', 'snap']);
  assert.equal(difference(await canvas_colours(page), expected), null);
  await type(page, ['Esc']);
  assert.deepEqual(page.zefra_errors, []);
  assert.equal(page.url(), page_url);
}

// The bytes with the PNG chunk that starts with `type + key` made again by `change`
// (its data in, the new type and data out; null: left out).
function rechunked(bytes, type, key, change) {
  const at = bytes.indexOf(type + key, 8, 'latin1') - 4;
  const length = bytes.readUInt32BE(at);
  const replaced = change(bytes.subarray(at + 8, at + 8 + length));
  if (replaced === null) return Buffer.concat([bytes.subarray(0, at), bytes.subarray(at + 12 + length)]);
  const [new_type, data] = replaced;
  const body = Buffer.concat([Buffer.from(new_type, 'latin1'), data]);
  const head = Buffer.alloc(4), crc = Buffer.alloc(4);
  head.writeUInt32BE(data.length);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([bytes.subarray(0, at), head, body, crc, bytes.subarray(at + 12 + length)]);
}

function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xEDB88320 & -(c & 1));
  }
  return ~c >>> 0;
}

describe('files opened on the page', () => {
  let browser, dir, shot;
  before(async () => {
    browser = await launch();
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zefra-files-'));
    shot = path.join(dir, 'shot.png');
    run_tool(headless_runner, [...set, 'Space', 'snap:' + shot], { cwd: root, stdio: ['ignore', 'ignore', 'pipe'] });
  });
  after(async () => {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });

  // A picture of the program with bytes after its end up to `size` (sparse on disk).
  function picture_of_size(name, size) {
    const file = path.join(dir, name);
    fs.copyFileSync(shot, file);
    fs.truncateSync(file, size);
    return file;
  }

  test('a file of any size: refused by its size past 64 KB, the page alive', async (t) => {
    const too_large = (name, size) => `"${name}": ${size} byte, pi\u00f9 dei 64 KB che ZEFRA apre`;
    const cases = [
      ['empty.png', 0, '"empty.png": il file \u00e8 vuoto'],
      ['63k.png', 63 * 1024, null],
      ['65k.png', 65 * 1024, too_large('65k.png', 65 * 1024)],
      ['14m.png', 14 * 1024 * 1024, too_large('14m.png', 14 * 1024 * 1024)],
      ['100m.png', 100 * 1024 * 1024, too_large('100m.png', 100 * 1024 * 1024)],
    ];
    for (const [name, size, shown] of cases) {
      await t.test(name, async () => {
        const file = name === 'empty.png' ? path.join(dir, name) : picture_of_size(name, size);
        if (name === 'empty.png') fs.writeFileSync(file, '');
        const page = await open_page(browser.context);
        await type(page, ['Space']);
        if (shown === null) {
          const loaded = page.waitForURL(page_url + set_address);
          await page.setInputFiles('#set-file', file);
          await loaded;
        } else {
          await page.setInputFiles('#set-file', file);
          assert.equal(await problem_of(page, name), shown);
          await still_running(page);
        }
        await page.close();
        fs.rmSync(file, { force: true });
      });
    }
    // Dropped, made in the page: 100 MB of zeros, then the picture of 14 MB.
    await t.test('dropped', async () => {
      const page = await open_page(browser.context);
      await type(page, ['Space']);
      for (const [name, size] of [['zeros.png', 100 * 1024 * 1024], ['drop.png', 14 * 1024 * 1024]]) {
        const head = name === 'drop.png' ? [...fs.readFileSync(shot)] : [];
        await page.evaluate(([n, s, h]) => {
          const bytes = new Uint8Array(s);
          bytes.set(h);
          const transfer = new DataTransfer();
          transfer.items.add(new File([bytes], n, { type: 'image/png' }));
          window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
        }, [name, size, head]);
        assert.equal(await problem_of(page, name), too_large(name, size));
      }
      await still_running(page);
      await page.close();
    });
  });

  test('a table of the graphs past 64 KB is read by its start', async () => {
    const table = path.join(dir, 'graph.csv');
    run_tool(headless_runner, [...set, 'Space', 'F4', '1', 'csv:' + table],
             { cwd: root, stdio: ['ignore', 'ignore', 'pipe'] });
    assert.ok(fs.statSync(table).size > 64 * 1024);
    const page = await open_page(browser.context);
    await type(page, ['Space']);
    const loaded = page.waitForURL(page_url + set_address);
    await page.setInputFiles('#set-file', table);
    await loaded;
    await page.close();
  });

  test('a refused picture says why, in the page\'s language', async (t) => {
    const data = fs.readFileSync(shot);
    const k1_at = data.indexOf('tEXtk1\0', 8, 'latin1') - 4;
    const damaged = Buffer.from(data);
    damaged[k1_at + 12 + damaged.readUInt32BE(k1_at) - 1] ^= 1;
    const cases = [
      ['checksum.png', damaged,
       `k1: il blocco di testo al byte ${k1_at} non supera il controllo CRC (immagine danneggiata)`,
       `k1: the text chunk at byte ${k1_at} fails its checksum (the picture is damaged)`],
      ['value.png', rechunked(data, 'tEXt', 'k1\0', () => ['tEXt', Buffer.from('k1\0dodici', 'latin1')]),
       'k1: "dodici" non \u00e8 un numero', 'k1: "dodici" is not a number'],
      ['infinite.png', rechunked(data, 'tEXt', 'mu\0', () => ['tEXt', Buffer.from('mu\0' + '9'.repeat(60), 'latin1')]),
       `mu: "${'9'.repeat(40)}..." non \u00e8 un numero finito`, `mu: "${'9'.repeat(40)}..." is not a finite number`],
      ['missing.png', rechunked(data, 'tEXt', 'k1\0', () => null),
       'k1: assente dall\'immagine', 'k1: not in the picture'],
      ['ztxt.png', rechunked(data, 'tEXt', 'k1\0', () => ['zTXt', Buffer.from('k1\0\0x\x9C', 'latin1')]),
       'k1: assente dall\'immagine (c\'\u00e8 come blocco zTXt)', 'k1: not in the picture (it is there as zTXt)'],
      ['spelt.png', rechunked(data, 'tEXt', 'k1\0', (d) => ['tEXt', Buffer.concat([Buffer.from('K'), d.subarray(1)])]),
       'k1: assente dall\'immagine (c\'\u00e8 come "K1")', 'k1: not in the picture (it is spelt "K1")'],
      ['plain.png', data.subarray(0, 33), 'nessun insieme di ZEFRA da aprire', 'no ZEFRA set to open'],
    ];
    for (const [lang, which] of [['it', 2], ['en', 3]]) {
      await t.test(lang, async () => {
        const url = page_url + '?lang=' + lang;
        const page = await open_page(browser.context, url);
        await type(page, ['Space']);
        for (const c of cases) {
          const file = path.join(dir, c[0]);
          fs.writeFileSync(file, c[1]);
          await page.setInputFiles('#set-file', file);
          const shown = await problem_of(page, c[0]);
          assert.equal(shown, `"${c[0]}": ` + c[which], c[0]);
          // The runner refuses the same picture, naming the same.
          let status = 0, err = '';
          try {
            run_tool(headless_runner, ['--params', file], { cwd: root, stdio: ['ignore', 'ignore', 'pipe'] });
          } catch (e) {
            status = e.status;
            err = String(e.stderr);
          }
          assert.equal(status, 2, c[0]);
          assert.ok(err.includes(c[0] + ': '), err);
        }
        assert.equal(page.url(), url);
        assert.deepEqual(page.zefra_errors, []);
        await page.close();
      });
    }
  });

  test('short of memory the page says so and goes on; with memory again the picture opens', async () => {
    const page = await open_page(browser.context);
    await type(page, ['Space']);
    // Every block of the program's heap taken, down to the smallest; the program's
    // own answers asked for then give none (0), and throw nothing.
    const answers = await page.evaluate(() => {
      const name = Module._malloc(16), ok = Module._malloc(4), bytes = Module._malloc(64);
      Module.HEAPU8.set([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A], bytes);
      Module.HEAPU8.set([0x78, 0x2E, 0x70, 0x6E, 0x67, 0], name);   // "x.png"
      window.zefraTaken = [name, ok, bytes];
      for (let size = 1 << 24; size >= 1; size >>= 1) {
        for (;;) {
          const at = Module._malloc(size);
          if (!at) break;
          window.zefraTaken.push(at);
        }
      }
      return [Module._zefra_web_address_of_file(bytes, 8, 8, name, ok), Module._zefra_web_set_address(),
              Module._zefra_web_tr(name)];
    });
    assert.deepEqual(answers, [0, 0, 0]);
    await page.setInputFiles('#set-file', shot);
    assert.equal(await problem_of(page, 'shot.png'), '"shot.png": non c\'\u00e8 memoria per aprirlo');
    assert.deepEqual(page.zefra_errors, []);
    await page.evaluate(() => { for (const at of window.zefraTaken) Module._free(at); });
    await still_running(page);
    const loaded = page.waitForURL(page_url + set_address);
    await page.setInputFiles('#set-file', shot);
    await loaded;
    await page.close();
  });
});
