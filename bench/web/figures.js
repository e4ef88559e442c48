// The web build's figures, each against its goal; exits 1 when one is missed.
//   size         the module and its JavaScript, gzipped (-9): goal 150 KB together (fonts and
//                emoji are the browser's)
//   first frame  navigation to the first drawn frame, fresh visit, median of 5: goal 1 s, and 2 s
//                with Chromium's CPU throttled 4x
//   frame work   main-thread time of a frame (step, compose, draw) on a busy board, a word level
//                of the late pack while it deals and its cards fly: goal 2 ms at the 95th percentile
// Usage: node bench/web/figures.js [PAGE_DIR]   (scripts/web --build-only first; writes figures.txt
// beside the page)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const testDir = path.join(__dirname, '../../app/web/test');
const { chromium } = require(path.join(testDir, 'node_modules/playwright-core'));
const { PHONE, serve, saveImage, waitForText, waitForFrames, storeWhileAway } = require(path.join(testDir, 'support'));

const pageDir = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web/page'));
const KB = 1024;

function gzipped(file) {
  return zlib.gzipSync(fs.readFileSync(path.join(pageDir, file)), { level: 9 }).length;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

async function firstFrame(browser, url, throttle) {
  const times = [];
  for (let run = 0; run < 5; ++run) {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    if (throttle > 1) await (await context.newCDPSession(page)).send('Emulation.setCPUThrottlingRate', { rate: throttle });
    await page.goto(url);
    await page.waitForFunction(() => window.letterloft && window.letterloft.frames > 0, null, { timeout: 30000 });
    times.push(await page.evaluate(() => window.letterloft.firstFrameMs));
    await context.close();
  }
  return percentile(times, 0.5);
}

async function frameWork(browser, url) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await storeWhileAway(page, url, saveImage({ FINISHED_TUTORIAL: 1, CURRENT_LEVEL: 40, LEVEL_INDEX: 40, RoomTutorial: 1, Cash: 100 }));
  const play = await waitForText(page, (t) => /play/i.test(t));
  await waitForFrames(page, 60);
  await page.evaluate(() => { window.letterloft.frameWork.length = 0; });
  await page.touchscreen.tap(play.x, play.y);
  await page.waitForTimeout(3000);
  const work = await page.evaluate(() => window.letterloft.frameWork.slice());
  const cards = await page.evaluate(() => {
    const M = window.letterloft.module;
    return M._ll_draw_count();
  });
  await context.close();
  return { p95: percentile(work, 0.95), median: percentile(work, 0.5), frames: work.length, commands: cards };
}

async function main() {
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
  const rows = [];
  const figure = (name, value, goal, unit, note = '') => rows.push({ name, value, goal, unit, note, met: value <= goal });
  try {
    const wasm = gzipped('letterloft_web.wasm'), js = gzipped('letterloft_web.js'), page = gzipped('main.js');
    figure('module + its JavaScript, gzipped', (wasm + js) / KB, 150, 'KB',
           `wasm ${(wasm / KB).toFixed(1)} KB, js ${(js / KB).toFixed(1)} KB; the page's main.js ${(page / KB).toFixed(1)} KB more`);
    figure('navigation to first frame', await firstFrame(browser, url, 1), 1000, 'ms', 'median of 5 fresh visits');
    figure('navigation to first frame, CPU 4x slower', await firstFrame(browser, url, 4), 2000, 'ms', 'median of 5');
    const busy = await frameWork(browser, url);
    figure('main-thread work per frame, busy board (p95)', busy.p95, 2, 'ms',
           `median ${busy.median.toFixed(2)} ms over ${busy.frames} frames, ${busy.commands} draw commands`);
  } finally {
    await browser.close();
    server.close();
  }
  const lines = rows.map((r) => `${r.met ? 'ok  ' : 'MISS'} ${r.name}: ${r.value.toFixed(r.unit === 'ms' && r.value < 10 ? 2 : 1)} ${r.unit}` +
                                 ` (goal <= ${r.goal} ${r.unit})${r.note ? '; ' + r.note : ''}`);
  fs.writeFileSync(path.join(pageDir, '..', 'figures.txt'), lines.join('\n') + '\n');
  console.log(lines.join('\n'));
  if (rows.some((r) => !r.met)) process.exit(1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
