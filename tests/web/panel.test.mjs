// The panel of links and the language switch never over the picture: in the black
// beside it or below it where they fit, at every shape of window; where the black
// has no room, a small button in the window's corner opens the panel, and only then
// does it lie over the picture.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { launch, open_page, page_url, type, until_state } from './lib.mjs';

// The boxes [left, top, right, bottom] of the picture, the panel, its button and the
// switch, and which of them show.
async function boxes(page) {
  return page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return [r.left, r.top, r.right, r.bottom];
    };
    const shown = (e) => e.checkVisibility({ visibilityProperty: true });
    const picture = [...document.querySelectorAll('canvas')].find((c) => c.style.display !== 'none');
    const [panel, button, lang] = ['set', 'set-button', 'lang'].map((id) => document.getElementById(id));
    return {
      picture: box(picture), panel: box(panel), button: box(button), lang: box(lang),
      panel_shown: shown(panel), button_shown: shown(button), lang_shown: shown(lang),
      lang_in_panel: panel.contains(lang),
      window: [0, 0, innerWidth, innerHeight],
    };
  });
}

const apart = (a, b) => a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];
const inside = (a, b) => a[0] >= b[0] && a[1] >= b[1] && a[2] <= b[2] && a[3] <= b[3];

async function move_the_mouse(page) {
  await page.mouse.move(300, 200);
  await page.mouse.move(303, 203);
}

// Window -> where the panel stands: 'left' or 'below' the picture, or behind the
// button, which stands in the black ('button') or, where there is none, over the
// picture's corner ('button over').
const windows = [
  [[1920, 1080], 'left'], [[1366, 768], 'left'], [[600, 900], 'below'],
  [[1280, 1000], 'button'], [[1000, 800], 'button'],
  [[1280, 960], 'button over'], [[800, 600], 'button over'], [[640, 480], 'button over'],
];

describe("the page's panel beside the picture", () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { await browser.close(); });

  for (const [size, where] of windows) {
    test(`${size.join('x')}: ${where}`, async (t) => {
      // With a problem standing (a long line, shown for good) and after Alt+C (the
      // address shown too): the longest the panel gets.
      const page = await open_page(browser.context, page_url + '?k1=abc&kk=3&lang=en');
      await page.setViewportSize({ width: size[0], height: size[1] });
      // F3 running: its strip says how to stop, the words the panel once lay over.
      await type(page, ['Space', 'F3']);
      await page.keyboard.press('Space');
      await move_the_mouse(page);
      for (const moment of ['a move of the mouse', 'Alt+C']) {
        await t.test(moment, async () => {
          if (moment === 'Alt+C') {
            await page.keyboard.press('Alt+C');
            await page.waitForSelector('#set-address:not([hidden])');
          }
          const b = await boxes(page);
          const why = JSON.stringify(b);
          for (const part of ['panel', 'lang', 'button']) {
            if (b[`${part}_shown`]) assert.ok(inside(b[part], b.window), `${part} in the window: ${why}`);
          }
          if (b.lang_shown && !b.lang_in_panel) assert.ok(apart(b.lang, b.picture), `the switch apart: ${why}`);
          if (where === 'left' || where === 'below') {
            assert.equal(b.panel_shown, true, why);
            assert.equal(b.button_shown, false, why);
            assert.ok(apart(b.panel, b.picture), `the panel apart: ${why}`);
            if (where === 'left') assert.ok(b.panel[2] <= b.picture[0], why);
            else assert.ok(b.panel[1] >= b.picture[3], why);
          } else if (moment !== 'Alt+C') {
            assert.equal(b.panel_shown, false, `only its button: ${why}`);
            assert.equal(b.button_shown, true, why);
            assert.equal(apart(b.button, b.picture), where === 'button', `the button: ${why}`);
          } else {
            // Asked for: Alt+C opens it over the picture.
            assert.equal(b.panel_shown, true, why);
          }
        });
      }
      if (where.startsWith('button')) {
        await t.test('the button opens it; a key for the program, or the button again, closes it', async () => {
          await page.keyboard.press('Escape');   // F3 stops
          await until_state(page, 'waiting');
          assert.equal((await boxes(page)).panel_shown, false);
          await move_the_mouse(page);
          await page.click('#set-button');
          assert.equal((await boxes(page)).panel_shown, true);
          assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
          await page.click('#set-button');
          assert.equal((await boxes(page)).panel_shown, false);
          await page.click('#set-button');
          await page.keyboard.press('F5');
          assert.equal((await boxes(page)).panel_shown, false);
        });
      }
      assert.deepEqual(page.zefra_errors, []);
      await page.close();
    });
  }
});
