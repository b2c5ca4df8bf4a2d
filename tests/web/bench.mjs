// Figures of zefra.html in Debian's headless Chromium (not tests: nothing here
// passes or fails). Run: (cd tests/web && npm run bench) after scripts/web.
//   - the file's size, plain and gzipped;
//   - page load to the first picture of the title (navigation start to the first
//     putImageData, the page's "zefra-first-frame" mark), over 10 loads;
//   - one frame's conversion and upload: the colour numbers to RGBA, putImageData,
//     and at a size between whole factors the copy into the scaled canvas;
//   - kbhit calls a second in the title's twinkle (the backend's own count).
import fs from 'node:fs';
import zlib from 'node:zlib';

import { launch, open_page, page_file, type } from './lib.mjs';

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const bytes = fs.readFileSync(page_file);
console.log(`zefra.html: ${(bytes.length / 1024).toFixed(1)} KB, ${(zlib.gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1)} KB gzipped`);

const browser = await launch();
try {
  const first = [];
  for (let i = 0; i < 10; i++) {
    const page = await browser.context.newPage();
    await page.goto(`file://${page_file}`);
    await page.waitForFunction(() => performance.getEntriesByName('zefra-first-frame').length > 0);
    first.push(await page.evaluate(() => performance.getEntriesByName('zefra-first-frame')[0].startTime));
    await page.close();
  }
  console.log(`load to first title frame: median ${median(first).toFixed(1)} ms, worst ${Math.max(...first).toFixed(1)} ms (10 loads)`);

  const page = await open_page(browser.context);
  await page.waitForTimeout(1000);   // the zoom is over; the twinkle runs
  const calls = () => page.evaluate(() => {
    const at = Module._zefra_web_stats() >> 2;
    return { n: Module.HEAPU32[at] + Module.HEAPU32[at + 1] * 2 ** 32, t: performance.now() };
  });
  const a = await calls();
  await page.waitForTimeout(3000);
  const b = await calls();
  console.log(`kbhit in the title's twinkle: ${((b.n - a.n) / ((b.t - a.t) / 1000) / 1e6).toFixed(1)} M calls/s`);

  await type(page, ['Space']);
  for (const [w, h] of [[1280, 960], [1000, 750]]) {
    await page.setViewportSize({ width: w, height: h });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const frames = 300;
    const ms = await page.evaluate((n) => Module._zefra_web_bench_present(n), frames);
    console.log(`one frame converted and uploaded, window ${w}x${h}: ${(ms / frames).toFixed(3)} ms`);
  }
  await page.close();
} finally {
  await browser.close();
}
