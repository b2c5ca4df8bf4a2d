// A lesson by taps alone on a touch screen, at two sizes (one at devicePixelRatio 2)
// and in full screen: the title, F2 with a value typed on the device's number
// keyboard, F4's graph 2, F3 started and paused, and the exit. Each screen is the
// runner's for the keys the taps stand for; a long press opens no menu and selects
// nothing.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { canvas_colours, difference, headless_screens, launch, open_page, until_state } from './lib.mjs';

// The picture's pixel (x, y) as a point of the page: the middle of that pixel in the
// canvas the page shows.
async function tap(page, x, y) {
  const box = await page.evaluate(() => {
    const shown = [...document.querySelectorAll('canvas')].find((c) => c.style.display === 'block');
    const r = shown.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  await page.touchscreen.tap(box.left + (x + 0.5) * box.width / 640, box.top + (y + 0.5) * box.height / 480);
}

const strip = (screen) => screen.subarray(0, 17 * 640);

// The same session's keys for the runner, a snapshot at each step's end; the title is
// left by a tap there too, so that its main strip names F5 as the page's does.
const set_by_keys = ['click:320,240', 'F2', 'Down', 'Down', 'Down', 'Enter', 'text:0.9', 'Enter', 'Esc'];
const expected = headless_screens([
  'click:320,240', 'snap', 'F2', 'snap', 'Down', 'Down', 'Down', 'Enter', 'text:0.9', 'Enter', 'snap', 'Esc',
  'F4', '2', 'snap', 'PgDn', 'PgDn', 'PgDn', 'Right', 'snap', 'Space', 'snap',
]);
const paused = headless_screens([...set_by_keys, 'F3', 'snap', 'Space', 'wait:1', 'Space', 'snap', 'Esc', 'Esc', 'snap']);

const sizes = [
  { name: '1280x960', viewport: { width: 1280, height: 960 } },
  { name: '700x500 at devicePixelRatio 2', viewport: { width: 700, height: 500 }, scale: 2 },
  { name: 'full screen', viewport: { width: 1000, height: 700 }, full: true },
];

for (const size of sizes) {
  describe(`a lesson by taps, ${size.name}`, () => {
    let browser;
    before(async () => { browser = await launch({ viewport: size.viewport, touch: true, scale: size.scale }); });
    after(async () => { await browser.close(); });

    test('title, F2, graph 2, F3 paused, exit', async () => {
      // The title twinkles until a key, or a tap.
      const page = await open_page(browser.context);
      if (size.full) {
        await page.keyboard.press('Alt+Enter');
        await page.waitForFunction(() => document.fullscreenElement !== null);
      }
      const step = async (x, y, screen, what) => {
        await tap(page, x, y);
        await until_state(page, 'waiting');
        if (screen) assert.equal(difference(await canvas_colours(page), screen), null, what);
      };
      await step(320, 240, expected[0], 'the title tapped: the main screen');
      await step(110, 8, expected[1], 'F2 tapped');
      // The line of X0s: the field opens and the device's number keyboard with it.
      await tap(page, 300, 280);
      await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'numbers');
      assert.equal(await page.evaluate(() => document.activeElement.getAttribute('inputmode')), 'decimal');
      await page.keyboard.insertText('0.9');
      await step(250, 8, expected[2], 'X0s typed on the number keyboard, [RETURN] tapped');
      assert.notEqual(await page.evaluate(() => document.activeElement && document.activeElement.id), 'numbers',
                      'the number keyboard goes with the field');
      await step(450, 8, null);                      // [ESC]
      await step(420, 8, null);                      // F4
      await step(100, 195, expected[3], 'graph 2 tapped');
      // On the plot a tap puts the measuring cursor on the first sample of that column
      // (the 31st at x 52); off the plot, on the strip, it goes back as a key does.
      await step(52, 300, expected[4], 'the plot tapped: the cursor at its sample');
      await step(300, 8, expected[5], 'the strip tapped: back');

      // A long press on the picture: no menu, no selection.
      const menus = await page.evaluate(() => {
        window.zefra_menus = 0;
        window.addEventListener('contextmenu', (e) => { if (!e.defaultPrevented) window.zefra_menus++; });
        return 0;
      });
      assert.equal(menus, 0);
      await page.evaluate(() => {
        const c = [...document.querySelectorAll('canvas')].find((x) => x.style.display === 'block');
        c.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true }));
      });
      assert.equal(await page.evaluate(() => window.zefra_menus), 0, 'a long press opened a menu');
      assert.equal(await page.evaluate(() => String(window.getSelection())), '');

      await step(300, 8, paused[0], 'F3 tapped');
      await tap(page, 300, 300);                     // starts
      await until_state(page, 'running');
      await new Promise((r) => setTimeout(r, 300));
      await tap(page, 300, 300);                     // pauses
      await page.waitForFunction(() => document.body.dataset.zefra === 'waiting');
      assert.equal(difference(strip(await canvas_colours(page)), strip(paused[1])), null, 'the paused strip');
      await step(30, 8, null);                       // [ESC]: the run ends
      // A machine that fell behind shows the time-scale warning: a tap closes it.
      for (let i = 0; i < 2; i++) {
        await step(540, 8, null);                    // ESC of the menu strip
        if (difference(strip(await canvas_colours(page)), strip(paused[2])) === null) break;
      }
      assert.equal(difference(strip(await canvas_colours(page)), strip(paused[2])), null, 'the exit question');
      await tap(page, 146, 8);                       // [s
      await until_state(page, 'ended');
      assert.deepEqual(page.zefra_errors, []);
      await page.close();
    });
  });
}
