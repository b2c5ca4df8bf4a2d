// Time on the page as in the window: the title's steps last what they say, F3 keeps
// the wall clock's time and at a quarter speed a quarter of it, a pause rests, a key is
// answered on the canvas within the task that delivers it, and a menu waiting for a
// key costs no more than an empty page.
import assert from 'node:assert/strict';
import os from 'node:os';
import { after, before, describe, test } from 'node:test';

import { canvas_colours, headless_screens, launch, open_page, panel_values, type, until_state } from './lib.mjs';

// Every picture put on the canvas, with its time; and for every key, whether a
// picture was put while the page handled its key-down (the listener of the init
// script runs before the page's, the bubbling one after it).
function watch_canvas() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.zefra_presents = [];
  window.zefra_key_answers = [];
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.zefra_presents.push(performance.now());
    return put.apply(this, args);
  };
  let before = 0;
  window.addEventListener('keydown', () => { before = window.zefra_presents.length; }, true);
  window.addEventListener('keydown', (e) => {
    window.zefra_key_answers.push({ key: e.key, at: e.timeStamp, answered: window.zefra_presents.length > before });
  }, false);
}

describe('timing on the page', () => {
  let browser;
  before(async () => {
    browser = await launch();
    await browser.context.addInitScript(watch_canvas);
  });
  after(async () => { await browser.close(); });

  test("the title's 25 steps of 20 ms last 20 ms each", async () => {
    const page = await open_page(browser.context);
    // Each step's picture is shown as its 20 ms wait begins, just after the wait's
    // end was fixed: from one picture to the next is one step. The first picture
    // costs more than the others, so the first interval is short by that much.
    await page.waitForFunction(() => window.zefra_presents.length >= 25, null, { timeout: 5000 });
    const shown = await page.evaluate(() => window.zefra_presents.slice(0, 25));
    const steps = shown.slice(2).map((t, i) => t - shown[i + 1]);
    const sorted = [...steps].sort((a, b) => a - b);
    const median = sorted[sorted.length >> 1];
    const list = steps.map((s) => s.toFixed(1)).join(' ');
    // A picture shown late makes the next interval look short: the steps together
    // tell whether a wait ended early.
    const total = shown[24] - shown[1];
    assert.ok(total >= 20 * steps.length - 1, `${steps.length} steps took ${total.toFixed(1)} ms: ${list}`);
    // Late timers would make a step 23 or 24 ms. A machine busy with other work (more
    // runnable processes than cores over the last minute) delays some steps too, not
    // most: there the first quartile must still be 20 ms, the median may be later.
    const quartile = sorted[sorted.length >> 2];
    const load = os.loadavg()[0] / os.cpus().length;
    const median_bound = load < 0.8 ? 20.8 : 25.8;
    assert.ok(quartile <= 20.8, `the steps last ${quartile.toFixed(2)} ms (first quartile): ${list}`);
    assert.ok(median <= median_bound, `the steps last ${median.toFixed(2)} ms (median; load ` +
              `${load.toFixed(2)} a core): ${list}`);
    await page.close();
  });

  test('F3 runs three seconds with both clocks on the wall clock, then no warning', async () => {
    const page = await open_page(browser.context);
    await type(page, ['Space', 'F3']);
    await page.keyboard.press('Space');
    await page.waitForTimeout(3000);
    const clocks = await panel_values(page);
    const start = await page.evaluate(() => window.zefra_key_answers.at(-1).at);
    const wall = (clocks.at - start) / 1000;
    // A machine that held a frame back shows it on the clocks: the bound grows by the
    // longest gap between two pictures of the run beyond one frame's 20 ms.
    const longest_gap = await page.evaluate((from) => {
      const shown = window.zefra_presents.filter((t) => t >= from);
      let gap = 0;
      for (let i = 1; i < shown.length; ++i) gap = Math.max(gap, shown[i] - shown[i - 1]);
      return gap;
    }, start);
    const bound = 0.12 + Math.max(0, longest_gap - 20) / 1000;
    const message = `TEMPO REALE ${clocks.real}, SIMULAZIONE ${clocks.model}, wall ${wall.toFixed(2)} s, ` +
                    `longest gap ${longest_gap.toFixed(1)} ms`;
    assert.ok(Math.abs(clocks.real - clocks.model) <= bound, message);
    assert.ok(Math.abs(clocks.real - wall) <= bound && Math.abs(clocks.model - wall) <= bound, message);
    // Esc ends the run at the menu: no time-scale warning, the menu strip as always.
    await page.keyboard.press('Escape');
    await until_state(page, 'waiting');
    const [menu] = headless_screens(['Space', 'snap']);
    const strip = 640 * 17;
    assert.deepEqual((await canvas_colours(page)).subarray(0, strip), menu.subarray(0, strip));
    await page.close();
  });

  test('at a quarter of real time the model clock runs at a quarter; a pause stands still at rest', async () => {
    const page = await open_page(browser.context);
    await type(page, ['Space', 'F3']);
    await page.keyboard.press('Space');
    await page.keyboard.press('-');
    await page.keyboard.press('-');
    await page.waitForTimeout(500);
    const a = await panel_values(page);
    await page.waitForTimeout(2000);
    const b = await panel_values(page);
    const message = `TEMPO REALE ${a.real} -> ${b.real}, SIMULAZIONE ${a.model} -> ${b.model}`;
    assert.ok(b.real - a.real > 1.5, message);
    assert.ok(Math.abs((b.model - a.model) - (b.real - a.real) / 4) <= 0.06, message);
    // Paused the program waits for a key: the canvas stands still and the page runs
    // no more than an empty page does.
    await page.keyboard.press('Space');
    await until_state(page, 'waiting');
    const still = await canvas_colours(page);
    const empty = await browser.context.newPage();
    await empty.goto('about:blank');
    const empty_s = await busy(empty);
    await empty.close();
    const paused_s = await busy(page);
    assert.ok(paused_s - empty_s < 0.015,
              `the page ran ${(paused_s * 1000).toFixed(1)} ms in 3 s paused, an empty page ${(empty_s * 1000).toFixed(1)} ms`);
    assert.deepEqual(await canvas_colours(page), still);
    // Space goes on, Esc ends at the menu with no time-scale warning.
    await page.keyboard.press('Space');
    await page.keyboard.press('Escape');
    await until_state(page, 'waiting');
    const [menu] = headless_screens(['Space', 'snap']);
    const strip = 640 * 17;
    assert.deepEqual((await canvas_colours(page)).subarray(0, strip), menu.subarray(0, strip));
    await page.close();
  });

  test('a key is on the canvas before the page paints again', async () => {
    const page = await open_page(browser.context);
    await page.waitForTimeout(700);                       // the title twinkles
    const keys = [
      'Space',                      // title -> menu
      'F2', 'ArrowDown', 'ArrowUp', // the dialog, the arrow down and up
      'Enter', '7', ',', 'Backspace', '5', 'Enter',   // the number field, while it blinks
      'Escape',                     // the dialog closed, the screen back
      'F4', '1',                    // the graph menu, graph 1 traced
      'Space', 'F3', 'Space',       // back; the scene; the animation starts
      'Escape',                     // and stops
      'F1', 'Space', 'q', 'Enter',  // the help, its next page, the pager ended, back
    ];
    for (const key of keys) {
      await page.keyboard.press(key);
      await page.waitForTimeout(150);
    }
    const answers = await page.evaluate(() => window.zefra_key_answers);
    assert.deepEqual(answers.map((a) => `${a.key}: ${a.answered}`), keys.map((k) => `${k === 'Space' ? ' ' : k}: true`));
    await page.close();
  });

  // Seconds the page's tasks ran during the next three seconds.
  const busy = async (page) => {
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const task = async () => (await cdp.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    const t0 = await task();
    await page.waitForTimeout(3000);
    return (await task()) - t0;
  };

  test('a menu waiting for a key costs no more than an empty page', async () => {
    const empty = await browser.context.newPage();
    await empty.goto('about:blank');
    const empty_s = await busy(empty);
    await empty.close();
    const page = await open_page(browser.context);
    await type(page, ['Space']);
    const menu_s = await busy(page);
    assert.ok(menu_s - empty_s < 0.015,
              `the page ran ${(menu_s * 1000).toFixed(1)} ms in 3 s at the menu, an empty page ${(empty_s * 1000).toFixed(1)} ms`);
    await page.close();
  });
});
