// In the page's full screen, does Esc reach the program with one press? The browser
// would take the first Esc to leave full screen; the page locks it while in full
// screen. Real X key events (xdotool) to a Chromium with a window, under a virtual X
// server, as a user types: Alt+Enter, then Esc in every screen that takes it: the
// animation, the number field, the dialog and the exit question. After each Esc the
// page must still be in full screen and its menu strip the scripted runner's for the
// same keys. The control: the same page with the browser's key lock taken away, where
// the first Esc leaves full screen and the animation runs on.
//
//   tests/window/xserver.sh --screen 1280x1024x24 node tests/web/fullscreen_esc.mjs
//
// Not part of npm test: it needs a window system.
import { canvas_colours, headless_screens, launch, page_url, run_tool } from './lib.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const key = (...k) => run_tool('xdotool', ['key', '--clearmodifiers', '--delay', '150', ...k]);
const strip = 640 * 17;

async function session(locked) {
  const { context, close } = await launch({ headed: true });
  try {
    if (!locked) await context.addInitScript(() => { if (navigator.keyboard) navigator.keyboard.lock = undefined; });
    const page = context.pages()[0];
    await page.goto(page_url);
    await page.waitForSelector('body[data-zefra=running]', { state: 'attached' });
    run_tool('xdotool', ['mousemove', '600', '500', 'click', '1']);
    await sleep(300);
    key('space');
    await sleep(300);
    key('alt+Return');
    await sleep(1000);
    const full = () => page.evaluate(() => document.fullscreenElement !== null);
    const shown = async () => (await canvas_colours(page)).subarray(0, strip);
    const results = [];
    const check = async (what, tokens) => {
      const [expected] = headless_screens([...tokens, 'snap']);
      const same = Buffer.compare(Buffer.from(await shown()), Buffer.from(expected.subarray(0, strip))) === 0;
      results.push({ what, full: await full(), same });
    };
    results.push({ what: 'Alt+Enter', full: await full(), same: true });
    key('F3');
    await sleep(500);
    key('space');
    await sleep(1000);
    key('Escape');
    await sleep(800);
    await check('Esc in F3', ['Space']);
    if (!locked) return results;
    key('F2', 'Return');
    await sleep(500);
    key('Escape');
    await sleep(600);
    await check('Esc in the number field', ['Space', 'F2', 'Enter', 'Esc']);
    key('Escape');
    await sleep(600);
    await check('Esc in the dialog', ['Space', 'F2', 'Esc']);
    key('Escape');
    await sleep(600);
    await check('Esc at the menu: the exit question', ['Space', 'Esc']);
    key('Escape');
    await sleep(600);
    await check('Esc at the exit question', ['Space', 'Esc', 'Esc']);
    return results;
  } finally {
    await close();
  }
}

const locked = await session(true);
const control = await session(false);
let failed = false;
for (const r of locked) {
  const ok = r.full && r.same;
  failed ||= !ok;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${r.what}: ${r.full ? 'in full screen' : 'full screen left'}, ` +
              `${r.same ? 'the screen expected' : 'not the screen expected'}`);
}
const [, after] = control;
const control_ok = after && (!after.full || !after.same);
console.log(`${control_ok ? 'ok  ' : 'FAIL'} control, no key lock: ${after.full ? 'in full screen' : 'full screen left'}, ` +
            `${after.same ? 'the animation ended' : 'the animation runs on'}`);
if (!control_ok) console.log('the control kept Esc too: the check cannot tell the lock at work');
process.exitCode = failed || !control_ok ? 1 : 0;
