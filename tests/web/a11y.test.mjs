// The page for a student who does not see the picture or does not use a mouse: axe's
// WCAG 2.1 A and AA rules on the screens of a lesson, the text of each screen against
// the runner's describe:, the Tab order and its focus ring, the single-letter keys
// kept from the page's controls, reflow at 320 CSS px and a still title for reduced
// motion.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { canvas_colours, headless_runner, launch, open_page, page_url, root, run_tool, type,
         until_state } from './lib.mjs';

const axe_source = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const wcag_aa = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];

const settle = (page, ms = 150) => page.waitForTimeout(ms);

// axe on the page as it stands: every violation named with the elements it found.
async function violations(page) {
  if (!(await page.evaluate(() => typeof axe !== 'undefined'))) await page.addScriptTag({ content: axe_source });
  const found = await page.evaluate((tags) => axe.run(document, { runOnly: { type: 'tag', values: tags } })
    .then((r) => r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`)), wcag_aa);
  return found;
}

// The page's text of the screen as describe:FILE writes it: title, lines, the table's
// rows with their cells between tabs, the status, each ended by a newline.
async function page_text(page) {
  return page.evaluate(() => {
    const text = (e) => e.textContent;
    let out = text(document.getElementById('text-title')) + '\n';
    for (const p of document.querySelectorAll('#text-lines p')) out += text(p) + '\n';
    for (const row of document.querySelectorAll('#text-table tr')) out += [...row.cells].map(text).join('\t') + '\n';
    const status = text(document.getElementById('text-status'));
    return status ? out + status + '\n' : out;
  });
}

function runner_text(args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zefra-describe-'));
  try {
    const file = path.join(dir, 'text.txt');
    run_tool(headless_runner, [...args, `describe:${file}`], { cwd: root, stdio: ['ignore', 'ignore', 'pipe'] });
    return fs.readFileSync(file, 'utf8');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The screens of a lesson: the keys that bring each one up from the title.
const screens = [
  { name: 'title', keys: [] },
  { name: 'main menu', keys: ['Space'] },
  { name: 'F2 with the field open', keys: ['Space', 'F2', 'ArrowDown', 'Enter'] },
  { name: 'F3 waiting', keys: ['Space', 'F3'] },
  { name: 'F4 menu', keys: ['Space', 'F4'] },
  { name: 'x(t) with the cursor moved', keys: ['Space', 'F4', '1', 'PageDown', 'ArrowRight'] },
  { name: 'the energy graph with the cursor', keys: ['Space', 'F4', '5', 'End'] },
  { name: 'the card', keys: ['Space', 'F5'] },
  { name: 'the help', keys: ['Space', 'F1'] },
  { name: 'the exit question', keys: ['Space', 'Escape'] },
];

describe("the page's accessibility", () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { await browser.close(); });

  test('axe finds no WCAG 2.1 A/AA violation on the screens of a lesson', async (t) => {
    for (const s of screens) {
      await t.test(s.name, async () => {
        const page = await open_page(browser.context);
        for (const key of s.keys) await page.keyboard.press(key);
        await settle(page, 300);
        assert.deepEqual(await violations(page), [], 'as it opens');
        // With the text and the panel in sight, their colours count too.
        await page.focus('#text');
        await page.evaluate(() => ZW.showControls(0));
        assert.deepEqual(await violations(page), [], 'with the text and the panel shown');
        await page.close();
      });
    }
    await t.test('F3 paused', async () => {
      const page = await open_page(browser.context);
      await type(page, ['Space', 'F3']);
      await page.keyboard.press('Space');
      await settle(page, 500);
      await page.keyboard.press('Space');
      await page.waitForFunction(() => /PAUSA/.test(document.getElementById('text').textContent));
      assert.deepEqual(await violations(page), []);
      await page.keyboard.press('Escape');
      await page.close();
    });
    await t.test('the end page', async () => {
      const page = await open_page(browser.context);
      await type(page, ['Space', 'Esc']);
      await page.keyboard.press('s');
      await until_state(page, 'ended');
      assert.deepEqual(await violations(page), []);
      await page.close();
    });
  });

  test("the page's text of a screen is the runner's describe: for the same keys", async (t) => {
    const cases = [
      { name: 'main menu', tokens: ['Space'] },
      { name: 'F2', tokens: ['Space', 'F2', 'Down', 'Down'] },
      { name: 'the card of another set', args: ['--param', 'mu=0.5', '--param', 'Xs0=0.2'],
        query: '?mu=0.5&Xs0=0.2', tokens: ['Space', 'F5'] },
      { name: 'x(t) with the cursor', tokens: ['Space', 'F4', '1', 'PgDn', 'Right'] },
      { name: 'the card in English', args: ['--lang', 'en'], query: '?lang=en', tokens: ['Space', 'F5'] },
    ];
    for (const c of cases) {
      await t.test(c.name, async () => {
        const page = await open_page(browser.context, page_url + (c.query ?? ''));
        await type(page, c.tokens);
        // The status comes a moment after the rest, so that the same one is said again.
        await settle(page, 300);
        assert.equal(await page_text(page), runner_text([...(c.args ?? []), ...c.tokens]));
        await page.close();
      });
    }
  });

  test('the card is a table with its heads, and a change is said in the live status line', async () => {
    const page = await open_page(browser.context);
    await type(page, ['Space', 'F5']);
    const table = await page.evaluate(() => {
      const t = document.getElementById('text-table');
      return { hidden: t.hidden, cols: [...t.tHead.rows[0].cells].map((c) => [c.tagName, c.scope]),
               rows: [...t.tBodies[0].rows].map((r) => r.cells[0].tagName + ' ' + r.cells[0].scope) };
    });
    assert.equal(table.hidden, false);
    assert.deepEqual(table.cols, [['TH', 'col'], ['TH', 'col'], ['TH', 'col']]);
    assert.ok(table.rows.length > 5 && table.rows.every((r) => r === 'TH row'), table.rows.join());
    const live = await page.$eval('#text-status', (e) => [e.getAttribute('aria-live'), e.getAttribute('role')]);
    assert.deepEqual(live, ['polite', 'status']);
    await type(page, ['Space', 'F4', '1', 'Right']);
    await page.waitForFunction(() => /^t = /.test(document.getElementById('text-status').textContent));
    await page.close();
  });

  test('Tab goes from the picture to the text and the panel, with a ring; no trap', async () => {
    const page = await open_page(browser.context);
    await page.setViewportSize({ width: 1920, height: 1080 });
    await type(page, ['Space']);
    const seen = [];
    for (let i = 0; i < 14; i++) {
      await page.keyboard.press('Tab');
      seen.push(await page.evaluate(() => {
        const e = document.activeElement;
        if (e === document.body) return { id: 'body' };
        // The picture's ring is on the canvas that shows, the file chooser's on its label.
        const ringed = e.id === 'picture' ? e.querySelector('canvas:not([style*="display: none"])')
                     : e.id === 'set-file' ? e.parentNode : e;
        const style = getComputedStyle(ringed);
        return { id: e.id || e.tagName.toLowerCase(), ring: [style.outlineStyle, parseFloat(style.outlineWidth), style.outlineColor] };
      }));
    }
    const order = seen.map((s) => s.id);
    assert.deepEqual(order.slice(0, 5), ['picture', 'text', 'set-link', 'set-file', 'summary'], order.join());
    // Past the last control the focus leaves the page, and the next Tab comes back.
    const again = order.indexOf('picture', 1);
    assert.ok(again > 0, order.join());
    for (const s of seen) {
      if (s.id === 'body') continue;
      // Yellow (255, 255, 85) on black: 19:1, far over 3:1.
      assert.deepEqual(s.ring, ['solid', 3, 'rgb(255, 255, 85)'], `${s.id}'s ring`);
    }
    await page.close();
  });

  test('a touch screen puts the bar between the picture and the text', async () => {
    const touch = await launch({ touch: true, viewport: { width: 1024, height: 768 } });
    try {
      const page = await open_page(touch.context);
      await type(page, ['Space']);
      const ids = [];
      for (let i = 0; i < 3; i++) {
        await page.keyboard.press('Tab');
        ids.push(await page.evaluate(() => document.activeElement.closest('[id]').id));
      }
      assert.deepEqual(ids, ['picture', 'bar', 'bar']);
      assert.equal(await page.$eval('#bar', (e) => e.tagName), 'NAV');
      assert.deepEqual(await violations(page), []);
    } finally {
      await touch.close();
    }
  });

  test("a letter on a control of the page is the control's, on the picture the program's", async () => {
    const page = await open_page(browser.context);
    await type(page, ['Space', 'Esc']);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'text');
    await page.focus('#set-button');
    await page.keyboard.press('s');
    await settle(page, 300);
    assert.equal(await page.evaluate(() => document.body.dataset.zefra), 'waiting', 's on a button ends nothing');
    await page.focus('#picture');
    await page.keyboard.press('s');
    await until_state(page, 'ended');
    await page.close();
  });

  test('at 320 CSS px and at 200 % the page scrolls in no direction but inside the text', async (t) => {
    for (const [w, h] of [[320, 568], [640, 480]]) {
      await t.test(`${w}x${h}`, async () => {
        const page = await open_page(browser.context);
        await page.setViewportSize({ width: w, height: h });
        await type(page, ['Space', 'F5']);
        await page.focus('#text');
        const m = await page.evaluate(() => {
          const text = document.getElementById('text'), r = text.getBoundingClientRect();
          return { page: document.documentElement.scrollWidth, inner: [text.scrollWidth, text.clientWidth],
                   box: [r.left, r.right, r.bottom] };
        });
        assert.ok(m.page <= w, `the page is ${m.page} px wide`);
        assert.ok(m.inner[0] <= m.inner[1], `the text is ${m.inner[0]} px wide in ${m.inner[1]}`);
        assert.deepEqual(m.box, [0, w, h], 'across the bottom of the window');
        await page.close();
      });
    }
  });

  test('with reduced motion the title stands still; without it, it twinkles', async () => {
    for (const reduce of [true, false]) {
      const page = await browser.context.newPage();
      if (reduce) await page.emulateMedia({ reducedMotion: 'reduce' });
      await page.goto(page_url);
      await page.waitForSelector('body:not([data-zefra=loading])', { state: 'attached' });
      // The title's frame and dots are drawn before its wait begins.
      await page.waitForFunction(() => ZW.firstFrame);
      await settle(page, 500);
      const first = await canvas_colours(page);
      await settle(page, 1000);
      const second = await canvas_colours(page);
      const changed = first.some((c, i) => c !== second[i]);
      assert.equal(changed, !reduce, reduce ? 'no dot twinkles' : 'the dots twinkle');
      if (reduce) await type(page, ['Space']);
      await page.close();
    }
  });
});
