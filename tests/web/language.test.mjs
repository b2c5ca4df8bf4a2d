// The page in another language: ?lang=en (or #lang=en) draws what `zefra-headless
// --lang en` draws, the page's own texts come from the same catalog, an unknown code
// is said beside the picture and leaves Italian, and the switch beside the picture
// changes the language and nothing else of the address.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
  canvas_colours, headless_screens, launch, open_page, page_keys, page_url, type, until_state, width,
} from './lib.mjs';

// The title's dots come from a seed made of the time of day (seconds * 1000003 ^
// microseconds): the page's clock of the day is held at one moment, and the runner
// is given that moment's seed. (Only Date.now is held: the page's pacing reads
// performance.now.)
const day_ms = 1700000000000;
const seed = String(Math.imul(day_ms / 1000, 1000003) >>> 0);
function hold_the_day(ms) {
  Date.now = () => ms;
}

// Boxes [x0, y0, x1, y1) of the screen. The title's framed box stays as drawn; around it
// the dots twinkle for as long as the title waits. In F3 the two springs with their
// masses and the two clocks move with the wall clock, and the warning's new Tu is what
// the frames' times made of it: everything else (bars, titles, labels, the ruler, data,
// the warning's words) is compared.
const title_frame = [[194, 139, 448, 343]];
const f3_moving = [[16, 56, 124, 400], [258, 56, 392, 400], [336, 432, 420, 480]];
// The warning window stands over the springs; its new Tu takes up to 26 columns.
const warning_window = [99, 99, 602, 242];
const new_tu = [[360, 156, 600, 180]];
// Its frame's corners are cut: its two left corner pixels show the springs beneath.
const warning_corners = [[99, 99, 100, 100], [99, 241, 100, 242]];

// The parts of the boxes outside `hole`.
function minus(boxes, [hx0, hy0, hx1, hy1]) {
  return boxes.flatMap(([x0, y0, x1, y1]) => {
    if (x1 <= hx0 || x0 >= hx1 || y1 <= hy0 || y0 >= hy1) return [[x0, y0, x1, y1]];
    const my0 = Math.max(y0, hy0), my1 = Math.min(y1, hy1);
    return [[x0, y0, x1, hy0], [x0, hy1, x1, y1], [x0, my0, hx0, my1], [hx1, my0, x1, my1]]
      .filter(([a, b, c, d]) => a < c && b < d);
  });
}

// Where two screens differ, inside `only` boxes or outside `masked` ones; null when
// they agree there.
function difference_in(a, b, { only = null, masked = [] } = {}) {
  const inside = (boxes, x, y) => boxes.some(([x0, y0, x1, y1]) => x >= x0 && x < x1 && y >= y0 && y < y1);
  let count = 0, first = -1;
  for (let i = 0; i < a.length; i++) {
    const x = i % width, y = Math.floor(i / width);
    if (only ? !inside(only, x, y) : inside(masked, x, y)) continue;
    if (a[i] !== b[i]) {
      if (first < 0) first = i;
      count++;
    }
  }
  return count === 0 ? null
    : `${count} pixels differ, the first at (${first % width}, ${Math.floor(first / width)}): ${a[first]} here, ${b[first]} expected`;
}

// A screen the program draws while it runs (the title, F3) is taken once it has come:
// the canvas is read until it agrees or `ms` have passed.
async function until_same(page, expected, region, ms = 8000) {
  const end = Date.now() + ms;
  for (;;) {
    const problem = difference_in(await canvas_colours(page), expected, region);
    if (problem === null || Date.now() > end) return problem;
    await page.waitForTimeout(100);
  }
}

// One session: keys (runner tokens), ['wait', S] (S seconds: the runner's virtual
// ones, the page's on the wall clock, while F3 runs), ['snap', NAME, REGION] (the
// screen compared; REGION as difference_in takes it, the whole screen when none; a
// screen taken after a wait, or before the first key, is the running program's).
//
// The warning comes when the frames did not keep to the schedule. The runner's 20 ms
// frames cannot keep to x8's (f3_keys.txt), a browser can; with Tu 0.0001 s a frame
// steps 2 us of model time, at x8 one every 0.25 us of real time, which neither can.
const f3_at_x8 = ['F2', ...Array(7).fill('Down'), 'Enter', 'text:0.0001', 'Enter', ['snap', 'Tu 0.0001'], 'Esc',
                  'F3', ['snap', 'F3 before the start'], 'Space', '+', '+', '+', ['wait', 1],
                  ['snap', 'F3 running at x8', { masked: f3_moving }],
                  'Esc',
                  ['snap', 'the time-scale warning', { masked: [...minus(f3_moving, warning_window), ...new_tu, ...warning_corners] }]];
const journey = [
  ['snap', 'title', { only: title_frame }],
  'Space', ['snap', 'main screen'],
  'F1', ['snap', 'help, first page'], 'q', 'Enter', ['snap', 'after the help'],
  'F2', ['snap', 'F2 dialog'],
  'Enter', 'text:12.5', 'Enter', ['snap', 'an edit'],
  // A letter in the number field is refused: the field stores 25.
  'Down', 'Enter', 'text:25', 'x', 'Enter', ['snap', 'a bad key refused'],
  'Esc', ['snap', 'the screen after F2'],
  'F4', ['snap', 'F4 menu'],
  ...[1, 2, 3, 4].flatMap((g) => [`${g}`, ['snap', `graph ${g} with its key`], 'Space', 'F4']), 'Esc',
  // Last: the warning gives the set a Tu of this machine's.
  ...f3_at_x8, 'Enter', 'Esc', ['snap', 'the exit question', { masked: f3_moving }],
];
const refusal = ['Space', 'F3', ['snap', 'F3 refusing m = 0'], 'Space', 'F4', ['snap', 'F4 refusing m = 0']];

function split(steps) {
  const runner = [], segments = [{ keys: [], wait: 0 }], snaps = [];
  for (const s of steps) {
    if (Array.isArray(s) && s[0] === 'snap') {
      runner.push('snap');
      snaps.push({ name: s[1], region: s[2] });
      segments.push({ keys: [], wait: 0 });
    } else if (Array.isArray(s) && s[0] === 'wait') {
      runner.push(`wait:${s[1]}`);
      segments[segments.length - 1].wait += s[1];
    } else {
      runner.push(s);
      segments[segments.length - 1].keys.push(s);
    }
  }
  return { runner, segments, snaps };
}

// The steps on the page at `suffix` and through the runner with `options`, every
// snap compared.
async function same_journey(t, browser, suffix, options, steps) {
  const { runner, segments, snaps } = split(steps);
  const expected = headless_screens(['--seed', seed, ...options, ...runner]);
  assert.equal(expected.length, snaps.length, 'the runner wrote every snapshot');
  const page = await open_page(browser.context, page_url + suffix);
  for (let i = 0; i < snaps.length; i++) {
    const { keys, wait } = segments[i];
    let problem;
    if (i === 0 && keys.length === 0) {
      problem = await until_same(page, expected[i], snaps[i].region);
    } else if (wait > 0) {
      for (const key of page_keys(keys)) await page.keyboard.press(key);
      await page.waitForTimeout(wait * 1000);
      problem = await until_same(page, expected[i], snaps[i].region);
    } else {
      await type(page, keys);
      problem = difference_in(await canvas_colours(page), expected[i], snaps[i].region);
    }
    await t.test(snaps[i].name, () => assert.equal(problem, null));
  }
  assert.deepEqual(page.zefra_errors, []);
  return page;
}

// What the page says in each language, outside the canvas.
const page_texts = {
  it: { lang: 'it', link: "Copia l'indirizzo di questo sistema", file: "Apri un'immagine di ZEFRA",
        restart: 'Avvia di nuovo', ended: 'ZEFRA \u00e8 terminato.',
        status: 'ZEFRA \u00e8 terminato con lo stato 1.', broke: 'ZEFRA si \u00e8 interrotto: why',
        problem: 'Parametri dell\'indirizzo non usati: mu: "tanto" non \u00e8 un numero. ZEFRA parte con i valori iniziali.',
        opens: 'Indirizzo, immagine e lingua',
        notes: ['Indirizzo copiato negli appunti.', 'Copiare l\'indirizzo qui sotto:'] },
  en: { lang: 'en', link: 'Copy the address of this system', file: 'Open a picture of ZEFRA',
        restart: 'Start again', ended: 'ZEFRA has ended.', status: 'ZEFRA has ended with status 1.',
        broke: 'ZEFRA was interrupted: why',
        problem: 'Address parameters not used: mu: "tanto" is not a number. ZEFRA starts with the defaults.',
        opens: 'Address, picture and language',
        notes: ['Address copied to the clipboard.', 'Copy the address below:'] },
};

async function texts_of(page) {
  return page.evaluate(() => ({
    lang: document.documentElement.lang,
    link: document.getElementById('set-link').textContent,
    file: document.getElementById('set-file').parentNode.textContent,
    restart: document.getElementById('restart').textContent,
    problem: document.getElementById('set-problem').textContent,
    opens: document.getElementById('set-button').title,
  }));
}

// The switch's box, the picture's, and whether the switch shows.
async function places(page) {
  return page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return [r.left, r.top, r.right, r.bottom];
    };
    const picture = [...document.querySelectorAll('canvas')].find((c) => c.style.display !== 'none');
    const s = document.getElementById('lang');
    return { picture: box(picture), lang: box(s), in_panel: s.parentNode.id === 'set',
             shown: s.checkVisibility({ visibilityProperty: true }) };
  });
}

const apart = (a, b) => a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

describe('the page in English', () => {
  let browser;
  before(async () => {
    browser = await launch();
    await browser.context.addInitScript(hold_the_day, day_ms);
  });
  after(async () => { await browser.close(); });

  for (const suffix of ['?lang=en', '#lang=en']) {
    test(`${suffix}: every screen as zefra-headless --lang en draws it`, async (t) => {
      const page = await same_journey(t, browser, suffix, ['--lang', 'en'], journey);
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
      await page.close();
    });
  }

  test('?lang=en&m=0: the refusals in English', async (t) => {
    const page = await same_journey(t, browser, '?lang=en&m=0', ['--lang', 'en', '--param', 'm=0'], refusal);
    await page.close();
  });

  test('it, or a code the program has no catalog of: the Italian screens; an unknown one said beside the picture',
       async (t) => {
    const not_used = 'Parametri dell\'indirizzo non usati: ';
    for (const [suffix, said] of [['', null], ['?lang=it', null],
                                  ['?lang=xx', not_used + 'lang: "xx" non \u00e8 una lingua di ZEFRA (it, en).'],
                                  ['#k1=12&lang=', not_used + 'lang: "" non \u00e8 una lingua di ZEFRA (it, en).']]) {
      await t.test(suffix || 'no language', async (t) => {
        const options = suffix.includes('k1=12') ? ['--param', 'k1=12'] : [];
        const page = await same_journey(t, browser, suffix, options,
                                        ['Space', ['snap', 'main screen'], 'F2', ['snap', 'F2 dialog']]);
        const problem = page.locator('#set-problem');
        if (said) {
          assert.equal(await problem.textContent(), said);
          // (In this window the panel has no room beside the picture: its button shows the problem.)
          assert.equal(await page.locator('#set-button.problem').isVisible(), true,
                       'the button shows the problem without a move of the mouse');
        } else {
          assert.equal(await problem.isHidden(), true);
        }
        const { problem: set_problem, ...texts } = await texts_of(page);
        const { lang, link, file, restart, opens } = page_texts.it;
        assert.deepEqual(texts, { lang, link, file, restart, opens });
        assert.equal(set_problem, said ?? '');
        await page.close();
      });
    }
  });

  test("the page's own texts in the language of the address", async () => {
    for (const [suffix, code] of [['', 'it'], ['?lang=en', 'en']]) {
      const want = page_texts[code];
      const join = suffix ? '&' : '?';
      const page = await open_page(browser.context, page_url + suffix + join + 'mu=tanto');
      await type(page, ['Space']);
      const texts = await texts_of(page);
      assert.deepEqual(texts, { lang: want.lang, link: want.link, file: want.file, restart: want.restart,
                                problem: want.problem, opens: want.opens });
      // Alt+C: the note in the language, and an address that keeps it.
      await page.keyboard.press('Alt+C');
      await page.waitForSelector('#set-note:not([hidden])');
      assert.ok(want.notes.includes(await page.locator('#set-note').innerText()));
      const address = await page.locator('#set-address').innerText();
      assert.ok(address.endsWith(code === 'en' ? '&mu=0&lang=en' : '&mu=0'), address);
      // The end page, in the program's three ways of ending.
      assert.deepEqual(await page.evaluate(() => [ZW.endText(1, null), ZW.endText(null, 'why')]),
                       [want.status, want.broke]);
      await type(page, ['Esc']);
      await page.keyboard.press('s');
      await until_state(page, 'ended');
      assert.equal(await page.locator('#ended-text').textContent(), want.ended);
      assert.equal(await page.locator('#restart').textContent(), want.restart);
      assert.deepEqual(page.zefra_errors, []);
      await page.close();
    }
  });

  test('the switch: the same address with another language; the set stays', async (t) => {
    // Address -> the Italian link and the English one, as the page makes them before
    // the program has its set (from then on they carry the set of the moment).
    for (const [suffix, italian, english] of [
      ['', '?lang=it', '?lang=en'],
      ['?k1=12', '?k1=12&lang=it', '?k1=12&lang=en'],
      ['?k1=12&lang=it', '?k1=12&lang=it', '?k1=12&lang=en'],
      ['#lang=it&k2=5', '#lang=it&k2=5', '#lang=en&k2=5'],
      ['?mu=0,4#lang=en', '?mu=0,4#lang=it', '?mu=0,4#lang=en'],
      ['?%6Cang=it;k1=3', '?%6Cang=it;k1=3', '?%6Cang=en;k1=3'],
      ['?lang=xx&lang=en', '?lang=it&lang=it', '?lang=en&lang=en'],
    ]) {
      await t.test(`${suffix || 'no address'} -> ${english}`, async () => {
        const page = await open_page(browser.context, page_url + suffix);
        const current = /lang=en$|lang=en&/.test(suffix) ? 'English' : 'Italiano';
        const links = await page.evaluate(() => [...document.querySelectorAll('#lang a')].map(
          (a) => [a.textContent, a.getAttribute('href'), a.getAttribute('aria-current')]));
        assert.deepEqual(links, [['Italiano', page_url + italian, current === 'Italiano' ? 'true' : null],
                                 ['English', page_url + english, current === 'English' ? 'true' : null]]);
        await page.close();
      });
    }
    // A click: the program starts again in English with the set of the address.
    const set_of = (k1, k2) => `?k1=${k1}&k2=${k2}&m=1&Xs0=0&Xp0=0&Xu=0.6&Vu=2&Tu=1&mu=0&lang=en`;
    for (const [suffix, english, set] of [['?k1=12&lang=it', set_of(12, 20), ['--param', 'k1=12']],
                                          ['#lang=it&k2=5', set_of(10, 5), ['--param', 'k2=5']]]) {
      await t.test(`a click on English from ${suffix}`, async (t) => {
        const page = await open_page(browser.context, page_url + suffix);
        await type(page, ['Space']);
        // (In this window the switch is a line of the panel, which its button opens.)
        await page.mouse.move(1, 1);
        await page.mouse.move(5, 5);
        await page.click('#set-button');
        await page.click('#lang a[data-lang=en]');
        await page.waitForFunction(() => document.documentElement.lang === 'en');
        assert.equal(page.url(), page_url + english);
        const [expected] = headless_screens(['--lang', 'en', ...set, 'Space', 'F2', 'snap']);
        await type(page, ['Space', 'F2']);
        assert.equal(difference_in(await canvas_colours(page), expected), null);
        await page.close();
      });
    }
  });

  test('the switch shows beside the picture, never over it, and takes no focus', async (t) => {
    // Address and window -> where the switch stands, with a language in the address or
    // none: right of the picture, above it, or (no room) the panel's last line, shown
    // when the panel's button opens it.
    for (const [suffix, size, where] of [['?lang=en', [1366, 768], 'right'], ['?lang=en', [1000, 800], 'above'],
                                         ['?lang=en', [1280, 960], 'panel'], ['?lang=en', [640, 480], 'panel'],
                                         ['', [1366, 768], 'right'], ['', [1000, 800], 'above']]) {
      await t.test(`${suffix || 'no language'} ${size.join('x')}: ${where}`, async () => {
        const page = await open_page(browser.context, page_url + suffix);
        await page.setViewportSize({ width: size[0], height: size[1] });
        await type(page, ['Space']);
        await frames(page);
        const p = await places(page);
        assert.equal(p.in_panel, where === 'panel');
        assert.equal(p.shown, where !== 'panel', 'shown without a move of the mouse');
        if (where === 'panel') {
          await page.mouse.move(1, 1);
          await page.mouse.move(5, 5);
          assert.equal((await places(page)).shown, false, 'not over the picture for a move of the mouse');
          await page.click('#set-button');
          p.lang = (await places(page)).lang;
        }
        if (where === 'right') assert.ok(p.lang[0] >= p.picture[2], JSON.stringify(p));
        if (where === 'above') assert.ok(p.lang[3] <= p.picture[1], JSON.stringify(p));
        if (where !== 'panel') assert.ok(apart(p.lang, p.picture), JSON.stringify(p));
        // A press on a link (let go elsewhere: no click) leaves the keys with the program.
        await page.mouse.move(p.lang[2] - 3, p.lang[1] + 3);
        await page.mouse.move(p.lang[2] - 2, p.lang[1] + 4);
        assert.equal((await places(page)).shown, true, 'shown once the mouse moves');
        await page.mouse.down();
        await page.mouse.move(2, size[1] - 2);
        await page.mouse.up();
        assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
        await type(page, ['F2']);
        const [expected] = headless_screens([...(suffix ? ['--lang', 'en'] : []), 'Space', 'F2', 'snap']);
        assert.equal(difference_in(await canvas_colours(page), expected), null);
        await page.close();
      });
    }
  });
});
