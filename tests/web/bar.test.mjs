// A lesson by finger on the control bar alone, on tablets and phones in both
// orientations and in full screen: every screen is the runner's for the keys the
// buttons name, the bar names the keys of the screen in front, and every control of
// the page is at least 44x44 CSS px, inside the viewport, 8 px from its neighbours.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { canvas_colours, difference, headless_screens, launch, open_page, until_state } from './lib.mjs';

// The runner's keys of the lesson up to F1, and its screens at each snap.
const lesson = [
  'Space', 'snap', 'F2', 'snap', 'P', 'snap', 'click:300,104', 'snap', 'PgDn', 'snap', 'PgUp',
  'Down', 'Down', 'Down', 'Enter', 'text:0.9', 'Enter', 'snap', 'Esc',
  'F4', '2', 'Right', 'PgDn', 'snap', 'Esc', 'F4', '6', 'Right', 'Right', 'snap', 'Esc',
  'F5', 'snap', 'Space', 'snap',
];
const expected = headless_screens([...lesson, 'Esc', 'snap']);
const before_help = lesson.filter((t) => t !== 'snap');
const the_exit = expected[10];

const sizes = [
  { name: 'tablet 1024x768', viewport: { width: 1024, height: 768 }, scale: 2 },
  { name: 'tablet 768x1024', viewport: { width: 768, height: 1024 }, scale: 2 },
  { name: 'phone 844x390', viewport: { width: 844, height: 390 }, scale: 3 },
  { name: 'phone 390x844', viewport: { width: 390, height: 844 }, scale: 3 },
  { name: 'full screen 1024x768', viewport: { width: 1024, height: 768 }, scale: 2, full: true },
];

// The page's controls that show, as boxes in CSS px.
const controls = (page) => page.evaluate(() => {
  const shown = (e) => e.offsetParent !== null && getComputedStyle(e).visibility !== 'hidden';
  return [...document.querySelectorAll('button, a, label')].filter(shown).map((e) => {
    const r = e.getBoundingClientRect();
    return { what: e.textContent.trim() || e.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  });
});

// A button of the bar by the start of its words, whole words only: a plain text
// locator matches any button holding the text in any case ("Esc" in "Descrivi",
// "E" in "Riprendi").
function button(page, words) {
  const quoted = words.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  return page.locator('#bar button[data-codes]', { hasText: new RegExp(`^${quoted}(\\s|$)`) }).first();
}

async function check_controls(page, where) {
  const boxes = await controls(page);
  const { w, h } = await page.evaluate(() => ({ w: window.innerWidth, h: window.innerHeight }));
  for (const b of boxes) {
    assert.ok(b.right - b.left >= 44 && b.bottom - b.top >= 44, `${where}: "${b.what}" is ${b.right - b.left}x${b.bottom - b.top}`);
    assert.ok(b.left >= 0 && b.top >= 0 && b.right <= w && b.bottom <= h, `${where}: "${b.what}" leaves the viewport`);
  }
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length; j++) {
      const a = boxes[i], b = boxes[j];
      const apart = Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom);
      assert.ok(apart >= 8, `${where}: "${a.what}" and "${b.what}" are ${apart} px apart`);
    }
  }
}

const bar_words = (page) => page.evaluate(() =>
  [...document.querySelectorAll('#bar button[data-codes]')].map((b) => b.textContent));

for (const size of sizes) {
  describe(`the control bar, ${size.name}`, () => {
    let browser;
    before(async () => { browser = await launch({ viewport: size.viewport, touch: true, scale: size.scale }); });
    after(async () => { await browser.close(); });

    test('a lesson by the bar alone', async () => {
      const page = await open_page(browser.context);
      if (size.full) {
        await page.keyboard.press('Alt+Enter');
        await page.waitForFunction(() => document.fullscreenElement !== null);
      }
      await page.waitForSelector('#bar button[data-codes]');
      // A button by its words; the program then waits for the next key.
      const press = async (words, screen, what) => {
        await button(page, words).tap();
        await until_state(page, 'waiting');
        if (screen) assert.equal(difference(await canvas_colours(page), screen), null, what);
        await check_controls(page, what ?? words);
      };
      await check_controls(page, 'the title');
      assert.deepEqual(await bar_words(page), ['Inizia']);
      await press('Inizia', expected[0], 'the main screen');
      const main_menu = ['F1 Aiuto', 'F2 Parametri', 'F3 Simulazione', 'F4 Grafici', 'F5 Regime', 'Esc Uscita'];
      assert.deepEqual(await bar_words(page), main_menu);
      await press('F2', expected[1], 'F2');
      assert.deepEqual(await bar_words(page), ['\u2191', '\u2193', 'Invio', 'Lezioni', 'Forzante', 'Esc']);
      await press('Lezioni', expected[2], 'the list of lessons');
      // The third line of the list, tapped in the picture (console row 7, x 232 on).
      const picture = await page.evaluate(() => {
        const r = [...document.querySelectorAll('canvas')].find((c) => c.style.display === 'block').getBoundingClientRect();
        return { x: r.left, y: r.top, width: r.width, height: r.height };
      });
      await page.touchscreen.tap(picture.x + (300 * picture.width) / 640, picture.y + ((6 * 16 + 8) * picture.height) / 480);
      await until_state(page, 'waiting');
      assert.equal(difference(await canvas_colours(page), expected[3]), null, 'the third lesson tapped');
      await check_controls(page, 'a lesson chosen');
      await press('Forzante', expected[4], "F2's page of the drive");
      assert.deepEqual(await bar_words(page), ['\u2191', '\u2193', 'Invio', 'Parametri', 'Lezioni', 'Esc']);
      await press('Parametri');
      for (let i = 0; i < 3; i++) await press('\u2193');
      // The field's cursor blinks: the program does not wait for a key there.
      await page.locator('#bar button[data-codes]', { hasText: 'Invio' }).tap();
      await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'numbers');
      assert.deepEqual(await bar_words(page), ['Invio', 'Esc'], 'while a number is typed');
      await check_controls(page, 'a number typed');
      await page.keyboard.insertText('0.9');
      await press('Invio', expected[5], 'X0s typed, Invio');
      await press('Esc');
      await press('F4');
      assert.deepEqual(await bar_words(page), ['1 x(t)', '2 v(t)', '3 Fasi', '4 Fasi nel tempo', '5 Energia', '6 Risonanza', 'Indietro']);
      await press('2 v(t)');
      assert.deepEqual(await bar_words(page), ['\u2190', '\u2192', '\u21de', '\u21df', 'Indietro']);
      await press('\u2192');
      await press('\u21df', expected[6], 'graph 2, the cursor moved');
      await press('Indietro');
      await press('F4');
      await press('6 Risonanza');
      assert.deepEqual(await bar_words(page), ['\u2190', '\u2192', '\u21de', '\u21df', 'Indietro']);
      await press('\u2192');
      await press('\u2192', expected[7], 'graph 6, the cursor moved');
      await press('Indietro');
      await press('F5', expected[8], 'the card');
      assert.deepEqual(await bar_words(page), ['Chiudi']);
      await press('Chiudi', expected[9], 'the card closed');

      // The help paged by Avanti to its end, where one more tap goes back; then Fine
      // ends the pager at its first page and the next tap goes back.
      await press('F1 Aiuto');
      assert.deepEqual(await bar_words(page), ['Avanti', 'Fine']);
      let pages = 1, last_page = await canvas_colours(page);
      for (;;) {
        await press('Avanti', null, `the help, after page ${pages}`);
        if ((await bar_words(page))[0] !== 'Avanti') break;
        last_page = await canvas_colours(page);
        assert.ok(++pages < 200, 'the help never ends');
      }
      assert.deepEqual(await bar_words(page), main_menu, 'the help paged to its end');
      const help = headless_screens([...before_help, 'F1', ...Array(pages - 1).fill('Space'), 'snap', 'Space', 'snap',
                                     'F1', 'q', 'snap', 'q', 'snap']);
      assert.equal(difference(last_page, help[0]), null, "the help's last page");
      assert.equal(difference(await canvas_colours(page), help[1]), null, 'back from the help');
      await press('F1 Aiuto');
      await press('Fine', help[2], 'the help ended by Fine');
      await press('Fine', help[3], 'back from the help by Fine');
      assert.deepEqual(await bar_words(page), main_menu);

      await page.locator('#bar button[data-codes]', { hasText: 'F3' }).tap();
      await page.waitForFunction(() => [...document.querySelectorAll('#bar button')].some((b) => b.textContent === 'Avvia'));
      await page.locator('#bar button', { hasText: 'Avvia' }).tap();
      await page.waitForFunction(() => [...document.querySelectorAll('#bar button')].some((b) => b.textContent === 'Pausa'));
      assert.deepEqual(await bar_words(page), ['Pausa', '\u2212', '+', 'E', 'Descrivi', 'Esc']);
      await check_controls(page, 'F3 running');
      await page.locator('#bar button', { hasText: 'Pausa' }).tap();
      await page.waitForFunction(() => [...document.querySelectorAll('#bar button')].some((b) => b.textContent === 'Riprendi'));
      assert.deepEqual(await bar_words(page), ['Riprendi', '\u2192 passo', '\u2212', '+', 'E', 'Descrivi', 'Esc']);
      // Paused, the animation still answers keys as they come: no wait for a key there.
      for (const words of ['\u2192 passo', '+', '\u2212', 'E']) {
        await button(page, words).tap();
        await check_controls(page, `F3 paused, ${words}`);
      }
      await press('Esc');
      // A machine that fell behind shows the time-scale warning: Continua closes it.
      if ((await bar_words(page)).includes('Continua')) await press('Continua');
      // F3's scene stays in the window: the strip is the exit question's.
      await press('Esc Uscita');
      const strip = (screen) => screen.subarray(0, 17 * 640);
      assert.equal(difference(strip(await canvas_colours(page)), strip(the_exit)), null, 'the exit question');
      assert.deepEqual(await bar_words(page), ['S\u00ec', 'No']);
      await press('No');

      // The language switched by the bar: the page comes back in English with the set
      // of the moment, which the address carries.
      await page.locator('#bar-panel').tap();
      await page.waitForFunction(() => document.getElementById('set').classList.contains('opened'));
      await page.locator('#bar button[data-lang=en]').tap();
      await page.waitForFunction(() => document.documentElement.lang === 'en');
      await page.waitForFunction(() => [...document.querySelectorAll('#bar button[data-codes]')].some((b) => b.textContent === 'Begin'));
      await check_controls(page, 'the title in English');
      const set = new URL(page.url()).searchParams;
      assert.equal(set.get('lang'), 'en');
      const params = [...set].filter(([name]) => name !== 'lang').flatMap(([name, value]) => ['--param', `${name}=${value}`]);
      assert.ok(params.length > 0, 'the address names the set');
      const english = headless_screens(['--lang', 'en', ...params, 'Space', 'snap', 'F5', 'snap', 'Space', 'Esc', 'snap']);
      await press('Begin', english[0], 'the main screen in English');
      assert.deepEqual(await bar_words(page), ['F1 Help', 'F2 Parameters', 'F3 Simulation', 'F4 Graphs', 'F5 Card', 'Esc Exit']);
      await press('F5 Card', english[1], 'the card in English');
      await press('Close');
      await press('Esc Exit', english[2], 'the exit question in English');
      await page.locator('#bar button', { hasText: 'Yes' }).tap();
      await until_state(page, 'ended');
      await check_controls(page, 'the end page');
      assert.deepEqual(page.zefra_errors, []);
      await page.close();
    });

    test('the panel and the languages by a tap', async () => {
      const page = await open_page(browser.context);
      await page.waitForSelector('#bar-panel');
      await page.locator('#bar-panel').tap();
      await page.waitForFunction(() => document.getElementById('set').classList.contains('opened'));
      await check_controls(page, 'the panel open');
      await page.locator('#bar button[data-lang=en]').tap();
      await page.waitForFunction(() => document.documentElement.lang === 'en');
      await page.waitForSelector('#bar button[data-codes]');
      assert.deepEqual(await bar_words(page), ['Begin']);
      await page.close();
    });
  });
}
