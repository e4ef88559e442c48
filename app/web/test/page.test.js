// The page in Debian's headless Chromium on a phone-sized touch screen: it loads and draws, a tap
// on play deals the board, progress is kept in the save file's format and survives a reload, a
// damaged save is set aside, and a second visit plays with the network off.
// Usage: node page.test.js [PAGE_DIR]   (default: build/web/page of this tree; scripts/web builds it)
'use strict';

const assert = require('node:assert/strict');
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

const pageDir = path.resolve(process.argv[2] || path.join(__dirname, '../../../build/web/page'));
const SAVE_KEY = 'letterloft-prefs';
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
                '.svg': 'image/svg+xml' };

function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const file = path.join(pageDir, url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname));
    if (!file.startsWith(pageDir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// CRC-32 as the save file's last line carries it (reflected 0xEDB88320).
function crc32(text) {
  let crc = 0xffffffff;
  for (const byte of Buffer.from(text, 'utf8')) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = crc & 1 ? (crc >>> 1) ^ 0xedb88320 : crc >>> 1;
  }
  return ((crc ^ 0xffffffff) >>> 0).toString(16).padStart(8, '0');
}

// The frame's text and glyph runs with their centres in CSS pixels of the page.
async function drawnTexts(page) {
  return page.evaluate(() => {
    const s = window.letterloft, M = s.module;
    const n = M._ll_draw_count(), b = M.HEAPF32.subarray(M._ll_draw_commands() >> 2), base = M._ll_draw_text();
    const out = [];
    for (let i = 0; i < n; ++i) {
      const c = b.subarray(i * 24, i * 24 + 24);
      if (c[0] !== 3 && c[0] !== 4) continue;
      const text = new TextDecoder().decode(M.HEAPU8.subarray(base + c[21], base + c[21] + c[22]));
      out.push({ text, x: c[2] * s.scale, y: (s.screen[1] - c[3]) * s.scale, alpha: c[12] });
    }
    return out;
  });
}

async function waitForText(page, wanted, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const found = (await drawnTexts(page)).find((t) => wanted(t.text) && t.alpha > 0.5);
    if (found) return found;
    if (Date.now() > end) throw new Error('not drawn within ' + timeout + ' ms');
    await page.waitForTimeout(100);
  }
}

// Stores a save image while no game runs: the running page would write its own over it as it goes.
async function storeWhileAway(page, url, image) {
  await page.goto(url + 'manifest.json');
  await page.evaluate(([key, value]) => localStorage.setItem(key, value), [SAVE_KEY, image]);
  await page.goto(url);
  await page.waitForFunction(() => window.letterloft && window.letterloft.frames > 10, null, { timeout: 15000 });
}

async function hide(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

async function main() {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
  const failures = [];
  const check = async (name, body) => {
    try {
      await body();
      console.log('ok   ' + name);
    } catch (e) {
      failures.push(name);
      console.log('FAIL ' + name + ': ' + (e.stack || e));
    }
  };
  try {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                                               hasTouch: true });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));

    await check('the page loads and draws its first frame', async () => {
      await page.goto(url);
      await page.waitForFunction(() => window.letterloft && window.letterloft.frames > 10, null, { timeout: 15000 });
      const shot = await page.screenshot();
      fs.writeFileSync(path.join(pageDir, '..', 'phone.png'), shot);
      // A drawn frame has the board's and the UI's many colours; a blank canvas has one.
      const colours = await page.evaluate(() => {
        const c = document.getElementById('game'), g = c.getContext('2d');
        const data = g.getImageData(0, 0, c.width, c.height).data, seen = new Set();
        for (let i = 0; i < data.length; i += 4 * 97) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
        return seen.size;
      });
      assert.ok(colours > 50, `only ${colours} colours drawn`);
      assert.deepEqual(errors, []);
    });

    await check('a tap on play deals the board', async () => {
      const play = await waitForText(page, (t) => /play/i.test(t));
      const letters = () => drawnTexts(page).then((ts) => ts.filter((t) => /^[A-Z]$/.test(t.text) && t.alpha > 0.5).length);
      assert.equal(await letters(), 0);
      await page.touchscreen.tap(play.x, play.y);
      await waitForText(page, (t) => /^[A-Z]$/.test(t), 5000);
      await page.waitForTimeout(1500);
      assert.ok(await letters() >= 3, 'fewer than three cards dealt');
    });

    await check('hiding the page stores the progress as the save file does', async () => {
      await page.evaluate((key) => localStorage.removeItem(key), SAVE_KEY);
      await hide(page);
      const image = await page.evaluate((key) => localStorage.getItem(key), SAVE_KEY);
      assert.ok(image, 'nothing stored');
      const lines = image.split('\n');
      assert.equal(lines[0], 'letterloft-prefs 1');
      const last = lines[lines.length - 2];
      assert.match(last, /^crc32 [0-9a-f]{8}$/);
      assert.equal(last.slice(6), crc32(image.slice(0, image.length - last.length - 1)));
      assert.match(image, /\n4:Cash=\d+\n/);
    });

    await check('a reload goes on from the stored progress', async () => {
      // A stored balance the first visit cannot have: the coin counter shows it after the reload.
      const head = 'letterloft-prefs 1\n4:Cash=777\n';
      await storeWhileAway(page, url, `${head}crc32 ${crc32(head)}\n`);
      await waitForText(page, (t) => t === '777', 5000);
    });

    await check('a damaged save is set aside and the game starts fresh', async () => {
      await storeWhileAway(page, url, 'letterloft-prefs 1\n4:Cash=777\ncrc32 00000000\n');
      const kept = await page.evaluate((key) => Object.keys(localStorage).filter((k) => k.startsWith(key + '.damaged-')).length,
                                       SAVE_KEY);
      assert.equal(kept, 1);
      await waitForText(page, (t) => /play/i.test(t), 5000);
      assert.ok(!(await drawnTexts(page)).some((t) => t.text === '777'), 'the damaged balance was used');
    });

    await check('a second visit plays with the network off', async () => {
      await page.evaluate(() => navigator.serviceWorker.ready);
      await context.setOffline(true);
      await page.reload();
      await page.waitForFunction(() => window.letterloft && window.letterloft.frames > 10, null, { timeout: 15000 });
      assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'not served by the offline copy');
      await waitForText(page, (t) => /play/i.test(t), 5000);
      await context.setOffline(false);
    });
  } finally {
    await browser.close();
    server.close();
  }
  if (failures.length) {
    console.log(`${failures.length} failed`);
    process.exit(1);
  }
  console.log('all passed');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
