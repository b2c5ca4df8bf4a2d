// A parameter set on the page: from its address, back out through its link, in the
// pictures F12 saves and from a picture dropped on it or chosen; and the table of a
// graph beside the picture. Each against the scripted runner started with the same
// --param options.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  canvas_colours, difference, headless_runner, headless_screens, launch, open_page, page_url,
  root, run_tool, type, until_state,
} from './lib.mjs';

// Tokens with the screens to compare, a snap written as [ 'snap', name ].
const journey = [
  'Space', ['snap', 'main screen'], 'F2', ['snap', 'F2 dialog'], 'Esc',
  'F4', '1', ['snap', 'x(t)'], 'Space', 'F4', '4', ['snap', 'phase diagram in time'], 'Space',
];

// Compares the page's canvas at every snap with the runner's screens after `options`.
async function same_screens(t, page, options) {
  const runner = [...options], segments = [[]], names = [];
  for (const token of journey) {
    if (Array.isArray(token)) {
      runner.push('snap');
      names.push(token[1]);
      segments.push([]);
    } else {
      runner.push(token);
      segments[segments.length - 1].push(token);
    }
  }
  const expected = headless_screens(runner);
  assert.equal(expected.length, names.length);
  for (let i = 0; i < names.length; i++) {
    await type(page, segments[i]);
    const problem = difference(await canvas_colours(page), expected[i]);
    await t.test(names[i], () => assert.equal(problem, null));
  }
}

function scratch() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'zefra-set-'));
}

// F12 on the page: every download it starts, by name, saved into `dir`.
async function f12(page, dir, count) {
  const downloads = [];
  const all = new Promise((resolve) => {
    page.on('download', function taken(d) {
      downloads.push(d);
      if (downloads.length === count) {
        page.off('download', taken);
        resolve();
      }
    });
  });
  await page.keyboard.press('F12');
  await all;
  const files = {};
  for (const d of downloads) {
    const file = path.join(dir, d.suggestedFilename());
    await d.saveAs(file);
    files[path.extname(file)] = file;
  }
  return files;
}

function text_chunks(file) {
  const data = fs.readFileSync(file);
  const out = {};
  for (let at = 8; at < data.length;) {
    const length = data.readUInt32BE(at);
    if (data.toString('latin1', at + 4, at + 8) === 'tEXt') {
      const body = data.toString('latin1', at + 8, at + 8 + length);
      const nul = body.indexOf('\0');
      out[body.slice(0, nul)] = body.slice(nul + 1);
    }
    at += 12 + length;
  }
  return out;
}

const set = ['--param', 'k1=12', '--param', 'mu=0,4', '--param', 'Xs0=0,5', '--param', 'Xp0=-0.3'];

describe('a parameter set on the page', () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { await browser.close(); });

  test('an address with a set starts what the runner starts with the same options', async (t) => {
    for (const [suffix, options] of [
      ['?k1=12&mu=0,4&Xs0=0%2C5&Xp0=-0.3', set],
      ['#k2=5&%C2%B5=1.5&Tu=0,5', ['--param', 'k2=5', '--param', 'mu=1.5', '--param', 'Tu=0,5']],
    ]) {
      await t.test(suffix, async (t) => {
        const page = await open_page(browser.context, page_url + suffix);
        assert.equal(await page.locator('#set-problem').isHidden(), true);
        await same_screens(t, page, options);
        assert.deepEqual(page.zefra_errors, []);
        await page.close();
      });
    }
  });

  test('every item the set cannot take is named beside the canvas, and the defaults start', async (t) => {
    const starts = ' ZEFRA parte con i valori iniziali.';
    const names = ' I nomi sono k1 k2 m Xs0 Xp0 Xu Vu Tu mu Vs0 Vp0 F0 wf.';
    for (const [suffix, shown] of [
      ['?k1=12&mu=tanto', 'mu: "tanto" non \u00e8 un numero.' + starts],
      ['?k1=12&peso=2', 'peso: nome sconosciuto.' + names + starts],
      ['?k1=abc&kk=3', 'k1: "abc" non \u00e8 un numero; kk: nome sconosciuto.' + names + starts],
      ['?k1=1&k1=2&lang=xx', 'lang: "xx" non \u00e8 una lingua di ZEFRA (it, en); k1: dato pi\u00f9 volte.' + starts],
      [`?m=${'%1B'.repeat(50)}`, `m: "${'\\x1B'.repeat(40)}..." non \u00e8 un numero.` + starts],
    ]) {
      await t.test(suffix.slice(0, 30), async (t) => {
        const page = await open_page(browser.context, page_url + suffix);
        // A window with room beside the picture: the line shows there, without a move
        // of the mouse.
        await page.setViewportSize({ width: 1366, height: 768 });
        assert.equal(await page.locator('#set-problem').textContent(),
                     'Parametri dell\'indirizzo non usati: ' + shown);
        await page.locator('#set-problem').waitFor({ state: 'visible' });
        await same_screens(t, page, []);
        await page.close();
      });
    }
  });

  test('F12 on a graph saves the picture with its set and the table the runner writes', async () => {
    const dir = scratch();
    const page = await open_page(browser.context, page_url + '?k1=12&mu=0,4&Xs0=0,5&Xp0=-0.3');
    await type(page, ['Space', 'F4', '2']);
    const files = await f12(page, dir, 2);
    assert.match(path.basename(files['.png']), /^zefra-\d{8}-\d{6}\.png$/);
    assert.equal(path.basename(files['.csv']), path.basename(files['.png']).replace(/png$/, 'csv'));
    run_tool(headless_runner, [...set, 'Space', 'csv:' + path.join(dir, 'runner.csv')],
                 { cwd: root, stdio: ['ignore', 'ignore', 'pipe'] });
    assert.ok(fs.readFileSync(files['.csv']).equals(fs.readFileSync(path.join(dir, 'runner.csv'))),
              'the page\'s table is byte for byte the runner\'s');
    assert.deepEqual(text_chunks(files['.png']), {
      k1: '12', k2: '20', m: '1', Xs0: '0.5', Xp0: '-0.3', Xu: '0.6', Vu: '2', Tu: '1', mu: '0.4',
      Software: 'ZEFRA 1.3',
    });
    // The runner opens the set the page's picture carries.
    const [from_picture] = headless_screens(['--params', files['.png'], 'Space', 'F2', 'snap']);
    const [from_options] = headless_screens([...set, 'Space', 'F2', 'snap']);
    assert.equal(difference(from_picture, from_options), null);

    // Off a graph, the picture alone.
    await type(page, ['Space']);
    const alone = await f12(page, dir, 1);
    assert.deepEqual(Object.keys(alone), ['.png']);
    await page.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });

  test('a picture dropped on the page or chosen starts its set', async (t) => {
    const dir = scratch();
    const shot = path.join(dir, 'shot.png');
    run_tool(headless_runner, [...set, 'Space', 'F4', '3', 'snap:' + shot],
                 { cwd: root, stdio: ['ignore', 'ignore', 'pipe'] });
    const bytes = [...fs.readFileSync(shot)];
    for (const how of ['dropped', 'chosen']) {
      await t.test(how, async (t) => {
        const page = await open_page(browser.context);
        await type(page, ['Space']);
        const loaded = page.waitForURL(/\?k1=12&/);
        if (how === 'dropped') {
          await page.evaluate((b) => {
            const transfer = new DataTransfer();
            transfer.items.add(new File([new Uint8Array(b)], 'shot.png', { type: 'image/png' }));
            window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
          }, bytes);
        } else {
          await page.setInputFiles('#set-file', shot);
        }
        await loaded;
        await page.waitForSelector('body:not([data-zefra=loading])', { state: 'attached' });
        await same_screens(t, page, set);
        await page.close();
      });
    }
    // A picture without a set is refused beside the canvas; the program goes on.
    const plain = path.join(dir, 'plain.png');
    fs.writeFileSync(plain, fs.readFileSync(shot).subarray(0, 33));
    const page = await open_page(browser.context);
    await type(page, ['Space']);
    await page.setInputFiles('#set-file', plain);
    // (This window has no room beside the picture: the panel's button says it.)
    await page.waitForSelector('#set-button.problem');
    assert.equal(await page.locator('#set-problem').textContent(), '"plain.png": nessun insieme di ZEFRA da aprire');
    assert.equal(page.url(), page_url);
    // A picture of the program whose k1 chunk fails its checksum: refused, not half read.
    const damaged = path.join(dir, 'damaged.png');
    const data = fs.readFileSync(shot);
    const k1 = data.indexOf('tEXtk1\0', 0, 'latin1');
    data[k1 + 4 + data.readUInt32BE(k1 - 4)] ^= 1;
    fs.writeFileSync(damaged, data);
    await page.setInputFiles('#set-file', damaged);
    await page.waitForFunction(() => /damaged\.png/.test(document.getElementById('set-problem').textContent));
    assert.equal(await page.locator('#set-problem').textContent(),
                 `"damaged.png": k1: il blocco di testo al byte ${k1 - 4} non supera il controllo CRC (immagine danneggiata)`);
    assert.equal(page.url(), page_url);
    await page.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });

  test('after an edit in F2 the switch, the link and F12 carry the set of the moment', async (t) => {
    const dir = scratch();
    const page = await open_page(browser.context, page_url + '?k1=12&lang=it');
    // Room beside the picture: the switch stands there, the panel shows when the mouse moves.
    await page.setViewportSize({ width: 1366, height: 768 });
    await type(page, ['Space', 'F2', 'Down', 'Enter', 'text:75,5', 'Enter', 'Esc']);
    await page.mouse.move(10, 300);
    await page.mouse.move(12, 302);
    const now = page_url + '?k1=12&k2=75.5&m=1&Xs0=0&Xp0=0&Xu=0.6&Vu=2&Tu=1&mu=0';
    const links = () => page.evaluate(() => [...document.querySelectorAll('#lang a'), document.getElementById('set-link')]
      .map((a) => a.getAttribute('href')));
    assert.deepEqual(await links(), [now + '&lang=it', now + '&lang=en', now + '&lang=it']);
    const files = await f12(page, dir, 1);
    assert.equal(text_chunks(files['.png']).k2, '75.5');
    // The English link starts the same set in English.
    await page.click('#lang a[data-lang=en]');
    await page.waitForURL(now + '&lang=en');
    await page.waitForSelector('body:not([data-zefra=loading])', { state: 'attached' });
    const [expected] = headless_screens(['--lang', 'en', '--param', 'k1=12', '--param', 'k2=75,5', 'Space', 'F2', 'snap']);
    await type(page, ['Space', 'F2']);
    assert.equal(difference(await canvas_colours(page), expected), null);
    await page.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });

  test('Alt+C and the link give the address of the set of the moment', async (t) => {
    const page = await open_page(browser.context);
    await type(page, ['Space', 'F2', 'Enter', 'text:12,5', 'Enter', 'Esc']);
    await page.keyboard.press('Alt+C');
    await page.waitForSelector('#set-address:not([hidden])');
    const address = await page.locator('#set-address').innerText();
    assert.equal(address, page_url + '?k1=12.5&k2=20&m=1&Xs0=0&Xp0=0&Xu=0.6&Vu=2&Tu=1&mu=0');
    assert.equal(await page.locator('#set').isVisible(), true);
    // The program saw no key of it: still at the menu, waiting.
    await until_state(page, 'waiting');
    await page.click('#set-link');
    assert.equal(await page.locator('#set-link').getAttribute('href'), address);
    const copy = await open_page(browser.context, address);
    await same_screens(t, copy, ['--param', 'k1=12.5']);
    await copy.close();
    await page.close();
  });
});
