// The web build's figures, each against its goal, beside two reference pages loaded in the same run
// (reference/: the same first screen drawn by a bare canvas page and by a framework's canvas page),
// so that the machine's load cancels in the ratios. Exits 1 when a goal is missed.
//   size         the module and its JavaScript, gzipped (-9): goal 150 KB together (fonts and
//                emoji are the browser's)
//   first frame  navigation to the first drawn frame, fresh visit, the pages taking turns, median of
//                5: goal 1 s; with Chromium's CPU 4x slower 1 s as well, and no slower than the
//                framework's page; where the time went (module, content, face, boot, first frame)
//   busy frames  the page's main-thread time of each frame it draws (step, compose, draw) on the
//                busiest shipped board, a word level of the late pack while it deals, then while the
//                solver's moves fly and its words wave: goal at the 95th percentile 1 ms, and 4 ms
//                with the CPU 4x slower (the browser's own count of its main-thread tasks a frame,
//                the canvas's raster among them, beside it)
//   idle         a dealt board waiting for a tap, then the settings open: over 10 s the page draws
//                nothing, the main thread is busy under 2 % of the time (the browser's own count of
//                its tasks), the sound is still fed, and a touch is drawn in the first frame after
//                it ends
// Usage: node bench/web/figures.js [PAGE_DIR]   (scripts/web --build-only first; installs the
// reference pages' framework into bench/web/node_modules when it is missing; writes figures.txt
// beside the page)
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const testDir = path.join(__dirname, '../../app/web/test');

// The package a folder's package.json pins, installed there (npm ci) when missing or another version.
function installed(dir, name) {
  const file = path.join(dir, 'node_modules', name, 'package.json');
  const wanted = require(path.join(dir, 'package.json')).dependencies[name];
  if (!fs.existsSync(file) || JSON.parse(fs.readFileSync(file, 'utf8')).version !== wanted) {
    childProcess.execFileSync('npm', ['ci', '--no-audit', '--no-fund'], { cwd: dir, stdio: 'inherit' });
  }
  return path.join(dir, 'node_modules', name);
}
const { chromium } = require(installed(testDir, 'playwright-core'));
const { PHONE, saveImage, waitForText, waitForFrames, storeWhileAway, guidePoint } = require(path.join(testDir, 'support'));

const pageDir = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web/page'));
const referenceDir = path.join(__dirname, 'reference');
const KB = 1024;
const RUNS = 5;

const framework = () => path.join(installed(__dirname, 'phaser'), 'dist/phaser.min.js');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
                '.svg': 'image/svg+xml', '.woff2': 'font/woff2', '.png': 'image/png' };

// The page at /, the reference pages at /reference/ with the framework, the page's text face and
// the first screen they draw (set once the page has drawn it).
function serve(phaser) {
  const shared = { screen: '{}' };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let file = null, body = null;
    if (name.startsWith('/reference/')) {
      const leaf = name.slice('/reference/'.length);
      if (leaf === 'screen.json') body = shared.screen;
      else if (leaf === 'phaser.min.js') file = phaser;
      else if (leaf === 'text.woff2') file = path.join(pageDir, 'text.woff2');
      else file = path.join(referenceDir, leaf);
      if (file && !file.startsWith(referenceDir) && file !== phaser && !file.startsWith(pageDir)) file = null;
    } else {
      file = path.join(pageDir, name === '/' ? 'index.html' : name);
      if (!file.startsWith(pageDir)) file = null;
    }
    if (body === null && (!file || !fs.existsSync(file) || fs.statSync(file).isDirectory())) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file || name)] || 'application/octet-stream' });
    if (body !== null) res.end(body);
    else fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, shared })));
}

function gzipped(file) {
  return zlib.gzipSync(fs.readFileSync(path.join(pageDir, file)), { level: 9 }).length;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

// The page's first frame as the reference pages draw it: its draw list at the first frame, in CSS
// pixels from the top left, colours as CSS and as the framework's numbers.
async function firstScreen(browser, url) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(url + '?seed=7&frames=1');
  await page.waitForFunction(() => window.letterloft && window.letterloft.frames > 0, null, { timeout: 30000 });
  const screen = await page.evaluate(() => {
    const s = window.letterloft, M = s.module;
    const n = M._ll_draw_count(), b = M.HEAPF32.subarray(M._ll_draw_commands() >> 2), base = M._ll_draw_text();
    const css = (r, g, bl, a) => `rgba(${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(bl * 255)},${a})`;
    const rgb = (r, g, bl) => (Math.round(r * 255) << 16) | (Math.round(g * 255) << 8) | Math.round(bl * 255);
    const k = s.scale, commands = [];
    for (let i = 0; i < n; ++i) {
      const c = b.subarray(i * 24, i * 24 + 24);
      if (c[7] <= 0 || (c[12] <= 0 && c[17] <= 0)) continue;
      const one = { x: c[2] * k, y: (s.screen[1] - c[3]) * k, w: c[4] * k, h: c[5] * k, rotation: -c[6] * Math.PI / 180,
                    colour: css(c[9], c[10], c[11], c[12]), rgb: rgb(c[9], c[10], c[11]), alpha: c[12] };
      if (c[0] === 3 || c[0] === 4) {
        one.text = new TextDecoder().decode(M.HEAPU8.subarray(base + c[21], base + c[21] + c[22]));
        one.size = c[20] * k;
        one.align = ['left', 'center', 'right'][c[1]] || 'center';
        one.emoji = c[0] === 4;
        one.colour = `rgb(${Math.round(c[9] * 255)},${Math.round(c[10] * 255)},${Math.round(c[11] * 255)})`;
      } else {
        one.circle = c[0] === 1;
        one.radius = Math.max(0, Math.min(c[13] * k, one.w / 2, one.h / 2));
        if (c[18] > 0 && c[17] > 0) {
          one.outline = c[18] * k;
          one.outlineColour = css(c[14], c[15], c[16], c[17]);
          one.outlineRgb = rgb(c[14], c[15], c[16]);
          one.outlineAlpha = c[17];
        }
      }
      commands.push(one);
    }
    const clear = M._ll_clear_colour() >> 2, h = M.HEAPF32;
    return { clear: `rgb(${Math.round(h[clear] * 255)},${Math.round(h[clear + 1] * 255)},${Math.round(h[clear + 2] * 255)})`, commands };
  });
  await context.close();
  return screen;
}

// One fresh visit: the time of the first drawn frame, and for the page where it went.
async function visit(browser, url, throttle, ready) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  if (throttle > 1) await (await context.newCDPSession(page)).send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.goto(url);
  await page.waitForFunction(ready, null, { timeout: 60000 });
  const times = await page.evaluate(() => {
    const s = window.letterloft || window.reference;
    const marks = {};
    for (const m of performance.getEntriesByType('mark')) marks[m.name] = m.startTime;
    for (const r of performance.getEntriesByType('resource')) marks[path(r.name)] = r.responseEnd;
    function path(u) { return new URL(u).pathname.split('/').pop(); }
    return { first: s.firstFrameMs, marks };
  });
  await context.close();
  return times;
}

const OURS_READY = () => window.letterloft && window.letterloft.frames > 0;
const REFERENCE_READY = () => window.reference && window.reference.frames > 0;

// The pages take turns, run after run, so a spell of load falls on all of them alike.
async function firstFrames(browser, url, throttle) {
  const pages = { ours: [url, OURS_READY], bare: [url + 'reference/bare.html', REFERENCE_READY],
                  phaser: [url + 'reference/phaser.html', REFERENCE_READY] };
  const runs = { ours: [], bare: [], phaser: [] };
  for (let run = 0; run < RUNS; ++run) {
    for (const [name, [where, ready]] of Object.entries(pages)) runs[name].push(await visit(browser, where, throttle, ready));
  }
  const median = (name) => percentile(runs[name].map((r) => r.first), 0.5);
  const middle = [...runs.ours].sort((a, b) => a.first - b.first)[Math.floor(RUNS / 2)];
  return { ours: median('ours'), bare: median('bare'), phaser: median('phaser'), breakdown: middle.marks };
}

// Where the page's median visit spent its time, each moment since navigation.
function breakdownNote(marks) {
  const named = [['letterloft_web.wasm', 'module fetched'], ['letterloft-module', 'module ready'], ['content.bin', 'content fetched'],
                 ['text.woff2', 'face fetched'], ['letterloft-boot', 'booted'], ['letterloft-first-frame', 'first frame']];
  return named.filter(([key]) => marks[key] !== undefined).map(([key, label]) => `${label} ${Math.round(marks[key])}`).join(', ');
}

const BUSY_SAVE = saveImage({ FINISHED_TUTORIAL: 1, CURRENT_LEVEL: 40, LEVEL_INDEX: 40, RoomTutorial: 1, Cash: 100 });

// Touches where the game's solver points for `ms`, a touch at most every 150 ms: cards fly from
// place to place and each word it completes waves.
async function playMoves(page, ms) {
  for (const end = Date.now() + ms; Date.now() < end;) {
    const point = await guidePoint(page);
    if (point) await page.touchscreen.tap(point.x, point.y);
    await page.waitForTimeout(150);
  }
}

// The busy board: the main-thread work of the frames drawn from the tap on play for 4 s, while it
// deals and the solver's moves fly.
async function frameWork(browser, url, throttle) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable', { timeMode: 'threadTicks' });
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await storeWhileAway(page, url, BUSY_SAVE);
  const play = await waitForText(page, (t) => /play/i.test(t), 30000);
  await waitForFrames(page, 60);
  // The short recordings are made one a frame after the first, the music by the sound worker.
  await page.waitForFunction(() => window.letterloft.soundsLeft === 0 && window.letterloft.soundsAway === 0, null, { timeout: 60000 });
  const making = await page.evaluate(() => Math.max(...window.letterloft.frameWork));
  await waitForFrames(page, await page.evaluate(() => window.letterloft.frames + 10));
  await page.evaluate(() => { window.letterloft.drawnWork.length = 0; });
  // Besides the page's own count, the browser's: all its main-thread tasks (the canvas's raster
  // among them) over the same frames.
  const taskTime = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const tasksBefore = await taskTime(), framesBefore = await page.evaluate(() => window.letterloft.frames);
  await page.touchscreen.tap(play.x, play.y);
  await page.waitForTimeout(1000);
  await playMoves(page, 3000);
  const tasks = (await taskTime() - tasksBefore) * 1000;
  const frames = await page.evaluate(() => window.letterloft.frames) - framesBefore;
  const work = await page.evaluate(() => window.letterloft.drawnWork.slice());
  const commands = await page.evaluate(() => window.letterloft.module._ll_draw_count());
  await context.close();
  return { p95: percentile(work, 0.95), median: percentile(work, 0.5), drawn: work.length, frames, commands, making, tasks };
}

// What the page does over 10 s while nothing on screen changes: the share of the time its main
// thread was busy (the browser's TaskDuration), the frames it drew, the sound buffers it fed.
async function idleWindow(page, cdp) {
  const taskTime = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const counts = () => page.evaluate(() => [window.letterloft.drawn, window.letterloft.soundBuffers]);
  const [drawn, fed] = await counts();
  const busy = await taskTime(), begin = Date.now();
  await page.waitForTimeout(10000);
  const share = (await taskTime() - busy) / ((Date.now() - begin) / 1000);
  const [drawnAfter, fedAfter] = await counts();
  return { share, drawn: drawnAfter - drawn, fed: fedAfter - fed };
}

// A touch after the idle window is drawn in the next frame: the frames from the touch's end (a
// button acts on it) to the first one drawn after it (1: the first frame after it drew).
async function framesToDraw(page, x, y) {
  await page.evaluate(() => {
    const s = window.letterloft;
    s.touchDrawn = null;
    document.getElementById('game').addEventListener('pointerup', () => {
      const touched = s.frames;
      const look = () => {
        if (s.lastDrawnAt >= touched) s.touchDrawn = s.lastDrawnAt - touched + 1;
        else setTimeout(look, 1);
      };
      look();
    }, { once: true });
  });
  await page.touchscreen.tap(x, y);
  await page.waitForFunction(() => window.letterloft.touchDrawn !== null, null, { timeout: 5000 });
  return page.evaluate(() => window.letterloft.touchDrawn);
}

async function idle(browser, url) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable', { timeMode: 'threadTicks' });
  await storeWhileAway(page, url, BUSY_SAVE);
  const play = await waitForText(page, (t) => /play/i.test(t), 30000);
  await waitForFrames(page, 30);
  await page.touchscreen.tap(play.x, play.y);
  // Dealt and settled: the deal, the title's wave and the hint's nudge are over.
  const gear = await waitForText(page, (t) => t === '\u2699\ufe0f', 10000);
  await page.waitForTimeout(6000);
  const board = await idleWindow(page, cdp);
  const boardTap = await framesToDraw(page, gear.x, gear.y);
  await page.waitForTimeout(3000);
  const settings = await idleWindow(page, cdp);
  const sounding = await page.evaluate(() => window.letterloft.audio && window.letterloft.audio.state);
  await context.close();
  return { board, settings, boardTap, sounding };
}

async function main() {
  const phaser = framework();
  const { server, shared } = await serve(phaser);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
  const rows = [];
  const figure = (name, value, goal, unit, note = '') => rows.push({ name, value, goal, unit, note, met: value <= goal });
  const ratio = (a, b) => (a / b).toFixed(2);
  try {
    const wasm = gzipped('letterloft_web.wasm'), js = gzipped('letterloft_web.js'), page = gzipped('main.js');
    figure('module + its JavaScript, gzipped', (wasm + js) / KB, 150, 'KB',
           `wasm ${(wasm / KB).toFixed(1)} KB, js ${(js / KB).toFixed(1)} KB; the page's main.js ${(page / KB).toFixed(1)} KB more`);
    shared.screen = JSON.stringify(await firstScreen(browser, url));
    for (const throttle of [1, 4]) {
      const f = await firstFrames(browser, url, throttle);
      const slower = throttle > 1 ? ', CPU 4x slower' : '';
      figure(`navigation to first frame${slower}`, f.ours, 1000, 'ms',
             `median of ${RUNS}; bare canvas page ${Math.round(f.bare)} ms (x${ratio(f.ours, f.bare)}), framework page ` +
             `${Math.round(f.phaser)} ms (x${ratio(f.ours, f.phaser)}); ${breakdownNote(f.breakdown)}`);
      if (throttle > 1) figure('first frame against the framework page, CPU 4x slower', f.ours / f.phaser, 1, 'x', 'same run, pages taking turns');
    }
    for (const [throttle, goal] of [[1, 1], [4, 4]]) {
      const busy = await frameWork(browser, url, throttle);
      figure(`main-thread work per frame, busy board (p95)${throttle > 1 ? ', CPU 4x slower' : ''}`, busy.p95, goal, 'ms',
             `median ${busy.median.toFixed(2)} ms over the ${busy.drawn} frames drawn of ${busy.frames}, ${busy.commands} draw commands; ` +
             `the browser's main-thread ` +
             `tasks ${(busy.tasks / busy.frames).toFixed(2)} ms a frame on average; before the tap the ` +
             `longest frame while the sounds were made ${busy.making.toFixed(0)} ms`);
    }
    const still = await idle(browser, url);
    for (const [name, w] of [['a dealt board waiting for a tap', still.board], ['the settings open', still.settings]]) {
      figure(`main-thread share over 10 s idle, ${name}`, w.share * 100, 2, '%', `${w.drawn} frames drawn, ${w.fed} sound buffers fed`);
      figure(`frames drawn over 10 s idle, ${name}`, w.drawn, 0, 'frames');
      figure(`sound buffers not fed over 10 s idle, ${name}`, w.fed > 0 ? 0 : 1, 0, '', `the output is ${still.sounding}`);
    }
    figure('frames from a touch on an idle board to its drawing', still.boardTap, 1, 'frames');
  } finally {
    await browser.close();
    server.close();
  }
  const digits = (r) => (r.unit === 'frames' || r.unit === '' ? 0 : r.value < 10 ? 2 : 1);
  const lines = rows.map((r) => `${r.met ? 'ok  ' : 'MISS'} ${r.name}: ${r.value.toFixed(digits(r))}${r.unit ? ' ' + r.unit : ''}` +
                                 ` (goal <= ${r.goal}${r.unit ? ' ' + r.unit : ''})${r.note ? '; ' + r.note : ''}`);
  fs.writeFileSync(path.join(pageDir, '..', 'figures.txt'), lines.join('\n') + '\n');
  console.log(lines.join('\n'));
  if (rows.some((r) => !r.met)) process.exit(1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
