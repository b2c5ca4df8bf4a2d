// Does the page keep the browser's own shortcuts from firing? Keys sent through the
// automation library never start them, so this sends real X key events (xdotool)
// to a Chromium with a window, under a virtual X server, and looks at what the
// browser did: a reload (a mark left on the page is gone), a new tab (F1's help),
// a narrower page (F12's developer tools docked beside it). A page that prevents
// nothing is the control: there the same keys must do all three.
//
//   tests/window/xserver.sh --screen 1280x1024x24 node tests/web/shortcuts.mjs
//
// Not part of npm test: it needs a window system and takes half a minute.
import { launch, page_url, run_tool } from './lib.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const key = (k) => run_tool('xdotool', ['key', '--clearmodifiers', k]);
const { context, close } = await launch({ headed: true });

async function shortcuts_fired(url, program) {
  const page = context.pages()[0];
  await page.goto(url);
  if (program) await page.waitForSelector('body[data-zefra=running]', { state: 'attached' });
  // A click into the page gives it the keyboard, as a user's would.
  run_tool('xdotool', ['mousemove', '600', '500', 'click', '1']);
  await sleep(300);
  if (program) {
    key('space');   // past the title, to the menu
    await sleep(300);
  }
  const fired = {};
  for (const k of ['F1', 'F5', 'F12', 'F3', 'Tab', 'BackSpace', 'space']) {
    await page.evaluate(() => { window.zefra_mark = 1; });
    const size = await page.evaluate(() => innerWidth);
    const tabs = context.pages().length;
    key(k);
    await sleep(1200);
    const what = [];
    if (await page.evaluate(() => window.zefra_mark) !== 1) what.push('reload');
    if (context.pages().length > tabs) what.push('new tab');
    if (await page.evaluate(() => innerWidth) < size) {
      what.push('developer tools');
      key('F12');
      await sleep(800);
    }
    for (const p of context.pages().slice(1)) await p.close();
    fired[k] = what.join(', ') || 'nothing seen';
  }
  return fired;
}

try {
  const page = await shortcuts_fired(page_url, true);
  const control = await shortcuts_fired('data:text/html,<title>control</title><p>nothing prevented</p>', false);
  console.log('key        zefra.html      control page');
  for (const k of Object.keys(page)) console.log(`${k.padEnd(10)} ${page[k].padEnd(15)} ${control[k]}`);
  const leaked = Object.values(page).some((v) => v !== 'nothing seen');
  const control_fired = ['F1', 'F5', 'F12'].every((k) => control[k] !== 'nothing seen');
  if (!control_fired) console.log('the control page did not show the shortcuts: the check saw nothing');
  process.exitCode = leaked || !control_fired ? 1 : 0;
} finally {
  await close();
}
