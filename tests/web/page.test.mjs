// The page around the program: where it loads from, its title, the picture's size,
// the keys it keeps from the browser, F12, Alt+Enter, the beep, the end and a heap
// that runs out.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  canvas_colours, colours_of_rgb, difference, headless_screens, launch, open_page, page_file,
  read_png, root, type, until_state,
} from './lib.mjs';

// zefra.html from a web server of the plainest kind, on a free port.
async function serve(file) {
  const server = http.createServer((request, response) => {
    if (request.url !== '/zefra.html') {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/html' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/zefra.html`, close: () => server.close() };
}

describe('the page', () => {
  let browser, server, main_screen;
  before(async () => {
    browser = await launch();
    server = await serve(page_file);
    [main_screen] = headless_screens(['Space', 'snap']);
  });
  after(async () => {
    await browser.close();
    server.close();
  });

  for (const from of ['file', 'http']) {
    test(`loads from a ${from === 'file' ? 'file:// URL' : 'static web server'}, titled ZEFRA 1.3`, async () => {
      const page = await open_page(browser.context, from === 'file' ? undefined : server.url);
      assert.equal(await page.title(), 'ZEFRA 1.3');
      await type(page, ['Space']);
      assert.equal(difference(await canvas_colours(page), main_screen), null);
      assert.deepEqual(page.zefra_errors, []);
      await page.close();
    });
  }

  // Window size -> the picture: its box in CSS pixels, and the canvas that shows it
  // (#screen itself at a whole factor, #scaled at the next whole factor otherwise).
  const sizes = [
    { window: [640, 480], box: [0, 0, 640, 480], shown: 'screen', rendering: 'pixelated' },
    { window: [1280, 960], box: [0, 0, 1280, 960], shown: 'screen', rendering: 'pixelated' },
    { window: [1920, 1440], box: [0, 0, 1920, 1440], shown: 'screen', rendering: 'pixelated' },
    { window: [1366, 768], box: [171, 0, 1024, 768], shown: 'scaled', factor: 2, rendering: 'auto' },
    { window: [1000, 750], box: [0, 0, 1000, 750], shown: 'scaled', factor: 2, rendering: 'auto' },
    { window: [900, 700], box: [0, 12, 900, 675], shown: 'scaled', factor: 2, rendering: 'auto' },
    { window: [2000, 1000], box: [334, 0, 1332, 999], shown: 'scaled', factor: 3, rendering: 'auto' },
    { window: [500, 400], box: [0, 12, 500, 375], shown: 'screen', rendering: 'auto' },
  ];
  test('the picture is the largest 4:3 that fits, centred on black, sharp at whole factors', async (t) => {
    const page = await open_page(browser.context);
    await type(page, ['Space']);
    const screen = await canvas_colours(page);
    for (const size of sizes) {
      await t.test(`${size.window.join('x')}`, async () => {
        const [w, h] = size.window;
        await page.setViewportSize({ width: w, height: h });
        // The page lays the picture out on its resize event, before the next frame.
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        const shown = await page.evaluate(() => {
          const visible = [...document.querySelectorAll('canvas')].filter((c) => c.style.display !== 'none');
          return visible.map((c) => {
            const r = c.getBoundingClientRect();
            return { id: c.id, box: [r.left, r.top, r.width, r.height], rendering: c.style.imageRendering,
                     backing: [c.width, c.height] };
          });
        });
        assert.equal(shown.length, 1, 'one canvas shows the picture');
        const [c] = shown;
        assert.deepEqual([c.id, c.box, c.rendering], [size.shown, size.box, size.rendering]);
        if (size.factor) assert.deepEqual(c.backing, [640 * size.factor, 480 * size.factor]);

        const shot = read_png_buffer(await page.screenshot());
        const [left, top, bw, bh] = size.box;
        // The language switch, where it stands in the black beside the picture.
        const sw = await page.evaluate(() => {
          const s = document.getElementById('lang');
          if (!s || s.hidden || s.parentNode !== document.body) return [0, 0, 0, 0];
          const r = s.getBoundingClientRect();
          return [r.left, r.top, r.right, r.bottom];
        });
        // Black around the picture, but for the switch.
        for (let y = 0; y < h; y += 3) {
          for (let x = 0; x < w; x += 3) {
            if (x >= left && x < left + bw && y >= top && y < top + bh) continue;
            if (x >= sw[0] && x < sw[2] && y >= sw[1] && y < sw[3]) continue;
            assert.equal(shot.colour(x, y), 0, `(${x}, ${y}) outside the picture`);
          }
        }
        // At a whole factor each screen pixel is a block of its own colour.
        if (size.shown === 'screen' && bw >= 640) {
          const f = bw / 640;
          for (let y = 0; y < bh; y++) {
            for (let x = 0; x < bw; x++) {
              const expected = screen[Math.floor(y / f) * 640 + Math.floor(x / f)];
              if (shot.colour(left + x, top + y) !== expected) {
                assert.fail(`(${left + x}, ${top + y}) is not the colour of screen pixel (${Math.floor(x / f)}, ${Math.floor(y / f)})`);
              }
            }
          }
        }
      });
    }
    await page.close();
  });

  // A zoom or another monitor changes devicePixelRatio and nothing else: the picture is
  // laid out again for the new device pixels. A window that shrinks back to a whole
  // factor gives up the large scaled canvas it no longer shows.
  test('a devicePixelRatio change alone lays the picture out again; an unused scaled canvas is dropped',
       async () => {
    const page = await open_page(browser.context);
    await type(page, ['Space']);
    const cdp = await page.context().newCDPSession(page);
    const frames = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const canvases = () => page.evaluate(() => [...document.querySelectorAll('canvas')].map((c) => {
      const r = c.getBoundingClientRect();
      return { id: c.id, shown: c.style.display !== 'none', box: [r.left, r.top, r.width, r.height],
               backing: [c.width, c.height] };
    }));
    const shown = (list) => list.filter((c) => c.shown).map((c) => ({ id: c.id, box: c.box, backing: c.backing }));
    const scaled = (list) => list.find((c) => c.id === 'scaled').backing;
    // Headless Chromium sends no media change for an emulated ratio alone (a real
    // browser does, on a zoom or a move to another monitor): the change is sent here
    // to the query the page watches, as the browser would, once the ratio is the new one.
    const metrics = async (width, height, ratio) => {
      const before = await page.evaluate(() => window.devicePixelRatio);
      await cdp.send('Emulation.setDeviceMetricsOverride',
                     { width, height, deviceScaleFactor: ratio, mobile: false });
      await page.waitForFunction((r) => window.devicePixelRatio === r, ratio);
      await frames();
      if (ratio !== before) {
        const watched = await page.evaluate((r) => {
          const query = ZW.pixelRatioQuery;
          if (!query || query.media !== `(resolution: ${r}dppx)`) return query ? query.media : 'none';
          query.dispatchEvent(new Event('change'));
          return 'sent';
        }, before);
        assert.equal(watched, 'sent', 'the page watches a query on the ratio it laid the picture out for');
      }
      await frames();
    };
    try {
      // 640x480 CSS pixels at ratio 1: the screen itself, at its own size.
      await metrics(640, 480, 1);
      assert.deepEqual(shown(await canvases()), [{ id: 'screen', box: [0, 0, 640, 480], backing: [640, 480] }]);
      // The same window at ratio 1.5: 960x720 device pixels, between whole factors, so
      // the screen drawn at 2 and smoothed down, still 640x480 CSS pixels.
      await metrics(640, 480, 1.5);
      assert.deepEqual(shown(await canvases()), [{ id: 'scaled', box: [0, 0, 640, 480], backing: [1280, 960] }]);
      // And back to 1: the screen again, and the scaled canvas holds nothing any more.
      await metrics(640, 480, 1);
      let list = await canvases();
      assert.deepEqual(shown(list), [{ id: 'screen', box: [0, 0, 640, 480], backing: [640, 480] }]);
      assert.deepEqual(scaled(list), [0, 0]);
      // A very large window between whole factors, then a small one at a whole factor.
      await metrics(4000, 2900, 1);
      list = await canvases();
      assert.deepEqual(shown(list)[0].id, 'scaled');
      assert.deepEqual(scaled(list), [640 * 7, 480 * 7]);
      await metrics(1280, 960, 1);
      list = await canvases();
      assert.deepEqual(shown(list), [{ id: 'screen', box: [0, 0, 1280, 960], backing: [640, 480] }]);
      assert.deepEqual(scaled(list), [0, 0]);
    } finally {
      await cdp.send('Emulation.clearDeviceMetricsOverride');
      await cdp.detach();
    }
    assert.deepEqual(page.zefra_errors, []);
    await page.close();
  });

  test('F12 saves the screen as a PNG download, says so on the strip for two seconds, and the program never sees it', async () => {
    const page = await open_page(browser.context);
    await type(page, ['Space', 'F2']);
    const before_f12 = await canvas_colours(page);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zefra-f12-'));
    // Each F12's picture is the screen itself: a second one, while the note of the
    // first is on the strip, holds no note either.
    for (const n of [1, 2]) {
      const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F12')]);
      assert.match(download.suggestedFilename(), /^zefra-\d{8}-\d{6}\.png$/);
      const file = path.join(dir, `shot${n}.png`);
      await download.saveAs(file);
      const png = read_png(file);
      assert.deepEqual([png.width, png.height], [640, 480]);
      assert.equal(difference(colours_of_rgb(png.data, png.channels), before_f12), null, `picture ${n}`);
    }
    fs.rmSync(dir, { recursive: true, force: true });
    // Still the dialog, still waiting: F12 reached no one but the page. The strip
    // (rows 1 to 16) has the note in white on blue; the rest is the screen.
    await until_state(page, 'waiting');
    const strip = 17 * 640;
    const noted = await canvas_colours(page);
    assert.equal(difference(noted.subarray(strip), before_f12.subarray(strip)), null);
    assert.notEqual(difference(noted.subarray(0, strip), before_f12.subarray(0, strip)), null);
    assert.deepEqual([...new Set(noted.subarray(641, strip).filter((c, i) => (i + 641) % 640 !== 0))].sort(),
                     [1, 15]);
    // Two seconds after the last F12 the strip is the program's own again.
    await new Promise((r) => setTimeout(r, 2300));
    assert.equal(difference(await canvas_colours(page), before_f12), null);
    await page.close();
  });

  test('Alt+Enter toggles full screen and the program never sees it', async () => {
    const page = await open_page(browser.context);
    await type(page, ['Space']);
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await until_state(page, 'waiting');
    assert.equal(difference(await canvas_colours(page), main_screen), null);
    await page.close();
  });

  test("the program's keys are kept from the browser, the browser's shortcuts are not", async () => {
    // (Keys sent by automation never start the browser's own actions, so what is
    // checked is what stops them: the key-down's default is prevented.)
    const page = await open_page(browser.context);
    await type(page, ['Space']);
    await page.evaluate(() => {
      window.zefra_prevented = {};
      window.addEventListener('keydown', (e) => {
        const name = (e.ctrlKey ? 'Control+' : '') + (e.key === ' ' ? 'Space' : e.key);
        window.zefra_prevented[name] = e.defaultPrevented;
      });
    });
    // In the help, whose pager takes Space and Return and leaves every other key be.
    await page.keyboard.press('F1');
    await until_state(page, 'waiting');
    const kept = ['F1', 'F3', 'F5', 'F12', 'Backspace', 'Space', 'Escape', 'ArrowDown', 'Enter', 'n'];
    // Tab moves the focus: no screen of the program takes it.
    const left = ['Control+l', 'Control+Tab', 'Shift', 'Tab'];
    for (const key of [...kept, ...left]) {
      await page.keyboard.press(key);
      await until_state(page, 'waiting');
    }
    const prevented = await page.evaluate(() => window.zefra_prevented);
    for (const key of kept) assert.equal(prevented[key], true, `${key} is kept from the browser`);
    for (const key of left) assert.equal(prevented[key], false, `${key} is left to the browser`);
    await page.close();
  });

  test("the page's keys give the codes platform/keys.h names", async () => {
    const header = fs.readFileSync(path.join(root, 'src/platform/keys.h'), 'utf8');
    const named = {};
    for (const [, space, body] of header.matchAll(/namespace (key|ext) \{([^}]*)\}/g)) {
      for (const [, name, value] of body.matchAll(/(\w+) = (\d+)/g)) named[`${space}::${name}`] = Number(value);
    }
    const ext = (name) => [named['key::extended'], named[`ext::${name}`]];
    const table = [
      ['Enter', [named['key::enter']]], ['Escape', [named['key::esc']]],
      ['Backspace', [named['key::backspace']]], ['Tab', [named['key::tab']]],
      ...[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11].map((n) => [`F${n}`, ext(`f${n}`)]),
      ['Home', ext('home')], ['ArrowUp', ext('up')], ['PageUp', ext('pgup')],
      ['ArrowLeft', ext('left')], ['ArrowRight', ext('right')], ['End', ext('end')],
      ['ArrowDown', ext('down')], ['PageDown', ext('pgdn')], ['Insert', ext('ins')],
      ['Delete', ext('del')],
      ['F12', 'snapshot'],                        // the page's own
      [' ', [32]], ['s', [115]], ['7', [55]], ['-', [45]], ['.', [46]], [',', [44]], ['~', [126]],
      ['\u00e9', null], ['\u00b5', null], ['Shift', null], ['Dead', null],
    ];
    const page = await open_page(browser.context);
    const codes = await page.evaluate((keys) => keys.map((key) => ZW.codesOf({ key, code: '' })),
                                      table.map(([key]) => key));
    assert.deepEqual(codes, table.map(([, expected]) => expected));
    // The keypad's decimal key is a point, whatever the keyboard's language.
    assert.deepEqual(await page.evaluate(() => [',', '.'].map((key) => ZW.codesOf({ key, code: 'NumpadDecimal' }))),
                     [[46], [46]]);
    await page.close();
  });

  test('a refused key beeps: a 100 Hz square wave for 100 ms through Web Audio', async () => {
    const page = await browser.context.newPage();
    await page.addInitScript(() => {
      window.zefra_tones = [];
      const create = AudioContext.prototype.createOscillator;
      AudioContext.prototype.createOscillator = function () {
        const o = create.call(this);
        const start = o.start.bind(o), stop = o.stop.bind(o);
        o.start = (...a) => {
          window.zefra_tones.push({ type: o.type, hz: o.frequency.value, start: performance.now() });
          start(...a);
        };
        o.stop = (...a) => {
          window.zefra_tones.at(-1).stop = performance.now();
          stop(...a);
        };
        return o;
      };
    });
    page.zefra_errors = [];
    await page.goto(`file://${page_file}`);
    await page.waitForSelector('body:not([data-zefra=loading])', { state: 'attached' });
    await type(page, ['Space', 'F2']);
    await page.keyboard.press('Enter');          // the number field
    await page.waitForTimeout(200);
    await page.keyboard.press('x');              // no digit: refused
    await page.waitForFunction(() => window.zefra_tones.length === 1 && window.zefra_tones[0].stop);
    const [tone] = await page.evaluate(() => window.zefra_tones);
    assert.deepEqual([tone.type, tone.hz], ['square', 100]);
    const ms = tone.stop - tone.start;
    assert.ok(ms >= 99 && ms < 200, `the beep lasted ${ms.toFixed(1)} ms`);
    await page.close();
  });

  test('Esc s shows the end page, which starts the program again', async () => {
    const page = await open_page(browser.context);
    await type(page, ['Space', 'Esc']);
    await page.keyboard.press('s');
    await until_state(page, 'ended');
    assert.equal(await page.locator('#ended-text').textContent(), 'ZEFRA \u00e8 terminato.');
    assert.equal(await page.locator('#ended-messages').isVisible(), false);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'restart');
    assert.equal(await page.locator('#screen').isVisible(), false);
    await page.keyboard.press('Enter');
    await page.waitForSelector('body[data-zefra=running]', { state: 'attached' });
    await type(page, ['Space']);
    assert.equal(difference(await canvas_colours(page), main_screen), null);
    assert.deepEqual(page.zefra_errors, []);
    await page.close();
  });

  test('a program that breaks ends on the end page, saying why', async () => {
    const page = await open_page(browser.context);
    await type(page, ['Space']);
    // What a trap in the module comes to: the runtime's abort.
    await page.evaluate(() => { try { abort('a test of the end'); } catch (e) { /* the trap itself */ } });
    await until_state(page, 'ended');
    assert.match(await page.locator('#ended-text').textContent(), /^ZEFRA si \u00e8 interrotto: .*a test of the end/);
    await page.close();
  });

  test('a heap that runs out ends the program with its message, not an abort', async () => {
    const page = await open_page(browser.context);
    await type(page, ['Space']);
    // F2 saves the screen: the first block it asks for is not there.
    await page.evaluate(() => Module._zefra_web_fail_allocation_after(1));
    await page.keyboard.press('F2');
    await until_state(page, 'ended');
    assert.equal(await page.locator('#ended-text').textContent(), 'ZEFRA \u00e8 terminato con lo stato 1.');
    assert.match(await page.locator('#ended-messages').textContent(), /^Error: not enough heap space/);
    assert.deepEqual(page.zefra_errors, []);
    await page.close();
  });
});

// A screenshot as colour numbers by position; -1 where smoothing mixed colours.
function read_png_buffer(buffer) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zefra-shot-')), 'shot.png');
  fs.writeFileSync(file, buffer);
  const png = read_png(file);
  fs.rmSync(path.dirname(file), { recursive: true, force: true });
  return {
    colour: (x, y) => {
      const at = (y * png.width + x) * png.channels;
      try {
        return colours_of_rgb(png.data.subarray(at, at + png.channels), png.channels)[0];
      } catch {
        return -1;
      }
    },
  };
}
