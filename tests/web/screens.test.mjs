// The page draws what the scripted runner draws: for each journey the same keys go
// to zefra-headless and to zefra.html (from a file:// URL), and at every `snap` the
// canvas, read back as colour numbers, must equal the runner's snapshot.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { canvas_colours, difference, headless_screens, launch, open_page, root, type } from './lib.mjs';

const other_set = ['F2', 'Down', 'Down', 'Down', 'Enter', 'text:1.5', 'Enter', 'Down', 'Enter',
                   'text:-0.4', 'Enter', 'Down', 'Down', 'Down', 'Down', 'Enter', 'text:1.1', 'Enter', 'Esc'];
// mu 0.4 and both masses released away from rest: the energy moves in both systems.
const energy_set = ['F2', 'Down', 'Down', 'Down', 'Enter', 'text:1', 'Enter', 'Down', 'Enter', 'text:0.5',
                    'Enter', 'Down', 'Down', 'Down', 'Down', 'Enter', 'text:0.4', 'Enter', 'Esc'];
const graphs = (tag) => [1, 2, 3, 4].flatMap((g) => ['F4', `${g}`, ['snap', `graph ${g}, ${tag}`], 'Space']);

// The Spaces that page the help to its end with `shown` of its lines on the screen so
// far: the pager shows 24 more for each.
const help_lines = fs.readFileSync(path.join(root, 'zefra.hlp'), 'utf8').replace(/\n$/, '').split('\n').length;
const to_the_end_after = (shown) => Array(Math.max(1, Math.ceil((help_lines - shown) / 24))).fill('Space');

// Each journey: the tokens of one session, a snap written as [ 'snap', name ].
const journeys = [
  { name: 'main screen, F2 dialog and edits', tokens: [
    'Space', ['snap', 'main screen'],
    'F2', ['snap', 'F2 dialog'],
    'Enter', 'text:12.5', 'Enter', ['snap', 'an edit with a decimal point'],
    'Down', 'Enter', 'text:0,75', 'Enter', ['snap', 'an edit with a decimal comma'],
    'Down', 'Enter', 'text:3', 'Backspace', 'text:4', 'Esc', ['snap', 'an edit cancelled'],
    'Esc', ['snap', 'the screen back after F2'],
    'Esc', ['snap', 'the exit question'],
  ] },
  { name: 'the four graphs, defaults and another set', tokens: [
    'Space', ...graphs('defaults'), ...other_set, ...graphs('another set'),
  ] },
  { name: 'F3 scene and a refusal', tokens: [
    'Space', 'F3', ['snap', 'F3 scene'], 'Space', 'Esc',
    'F2', 'Enter', 'text:0', 'Enter', 'Esc', 'F3', ['snap', 'F3 refusing k1 = 0'], 'Space',
    'F4', ['snap', 'F4 refusing k1 = 0'],
  ] },
  { name: 'the regime card', tokens: [
    'Space', 'F5', ['snap', 'regime card, defaults'],
    'Space', ['snap', 'the screen back after the card'],
    'F2', ...Array(8).fill('Down'), 'Enter', 'text:20', 'Enter', 'Esc', 'F5', ['snap', 'regime card, mu 20'],
    'Space',
    'F2', 'Down', 'Down', 'Enter', 'text:0', 'Enter', 'Esc', 'F5', ['snap', 'regime card refusing m = 0'],
    'Space', ['snap', 'the screen back after the refusal'],
  ] },
  { name: 'the measuring cursor on the graphs', tokens: [
    'Space', 'F2', ...Array(8).fill('Down'), 'Enter', 'text:0,5', 'Enter', 'Esc',
    'F4', '1', 'Right', 'PgDn', 'PgDn', ['snap', 'x(t), the cursor at 0.21 s and the measured box'],
    'End', 'PgUp', 'Left', ['snap', 'x(t), the cursor at 13.88 s'], 'Space',
    'F4', '3', 'Home', 'PgDn', ['snap', 'phase diagram, the cursor at 0.1 s'], 'Down',
    'F4', '4', 'End', ['snap', 'phase diagram in time, the cursor at the end'], 'Space',
  ] },
  { name: 'the energy: graph 5 and the card', tokens: [
    'Space', ...energy_set, 'F4', ['snap', 'F4 menu with [5]'], '5', ['snap', 'graph 5, the energy'],
    'Space', 'F5', ['snap', 'regime card with E0 and the energy left'], 'Space',
  ] },
  { name: 'the help paged', tokens: [
    'Space', 'F1', ['snap', 'help, first page'],
    'Space', ['snap', 'help, Space: the next page'],
    'Enter', 'Enter', ['snap', 'help, Return twice: two more lines'],
    'x', 'Esc', ['snap', 'help, other keys: nothing'],
    ...to_the_end_after(24 + 24 + 2), ['snap', 'help, at its end: the pager has ended'],
    'Space', ['snap', 'after the help: the windows again'],
    'F1', 'Space', 'q', ['snap', 'help, q: the prompt blanked'],
    'Enter', ['snap', 'after q: the windows again'],
  ] },
];

function split(journey) {
  const runner = [], segments = [[]], names = [];
  for (const t of journey.tokens) {
    if (Array.isArray(t)) {
      runner.push('snap');
      names.push(t[1]);
      segments.push([]);
    } else {
      runner.push(t);
      segments[segments.length - 1].push(t);
    }
  }
  return { runner, segments, names };
}

describe('zefra.html draws what zefra-headless draws', () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { await browser.close(); });

  for (const journey of journeys) {
    test(journey.name, async (t) => {
      const { runner, segments, names } = split(journey);
      const expected = headless_screens(runner);
      assert.equal(expected.length, names.length, 'the runner wrote every snapshot');
      const page = await open_page(browser.context);
      for (let i = 0; i < names.length; i++) {
        await type(page, segments[i]);
        const problem = difference(await canvas_colours(page), expected[i]);
        await t.test(names[i], () => assert.equal(problem, null));
      }
      assert.deepEqual(page.zefra_errors, []);
      await page.close();
    });
  }
});
