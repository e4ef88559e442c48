// What the page's test and the web figures share: a static server for the built page, the save
// image's checksum, the frame's text runs, browser storage filled to its quota, and the phone the
// browser plays.
'use strict';

const assert = require('node:assert');
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const SAVE_KEY = 'letterloft-prefs';
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
                '.svg': 'image/svg+xml', '.woff2': 'font/woff2' };

// Serves `pageDir` on a free port of 127.0.0.1.
function serve(pageDir) {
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

// The frame's shapes and sprites (no text) with their centres and sizes in CSS pixels.
async function drawnShapes(page) {
  return page.evaluate(() => {
    const s = window.letterloft, M = s.module;
    const n = M._ll_draw_count(), b = M.HEAPF32.subarray(M._ll_draw_commands() >> 2);
    const out = [];
    for (let i = 0; i < n; ++i) {
      const c = b.subarray(i * 24, i * 24 + 24);
      if (c[0] > 2) continue;
      out.push({ primitive: c[0], x: c[2] * s.scale, y: (s.screen[1] - c[3]) * s.scale, w: c[4] * s.scale, h: c[5] * s.scale, alpha: c[12] });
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
  await waitForFrames(page);
}

async function setVisibility(page, value) {
  await page.evaluate((v) => {
    Object.defineProperty(document, 'visibilityState', { value: v, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, value);
}
const hide = (page) => setVisibility(page, 'hidden');
const show = (page) => setVisibility(page, 'visible');

// A save image as the module writes it: header, entries, checksum of everything before it.
function saveImage(entries) {
  const head = 'letterloft-prefs 1\n' + Object.keys(entries).sort().map((k) => `${k.length}:${k}=${entries[k]}\n`).join('');
  return `${head}crc32 ${crc32(head)}\n`;
}

// The image of the game's last save, kept in the browser or not.
const savedImage = (page) => page.evaluate(() => {
  const M = window.letterloft.module;
  return M.UTF8ToString(M._ll_save_blob(), M._ll_save_size());
});

// Fills localStorage to its quota with keys of another program ("filler-N", none of the game's),
// halving the piece that no longer fits down to one character.
async function fillStorage(page) {
  return page.evaluate(() => {
    let piece = 1 << 22, n = 0, total = 0;
    while (piece >= 1) {
      try {
        localStorage.setItem(`filler-${n}`, 'f'.repeat(piece));
        ++n;
        total += piece;
      } catch (e) {
        piece >>= 1;
      }
    }
    return total;
  });
}
const freeStorage = (page) => page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('filler-'))
  .forEach((k) => localStorage.removeItem(k)));

// A damaged save of about `length` characters, the same at every call, run in the page: its body
// repeats what a trip through UTF-8 or a C string alters (NUL, lone surrogates of both halves, a
// pair in the wrong order) among plain text and a whole pair.
function damagedSave(length) {
  const block = 'letterloft\u0000\ud800x\udfff\u00e9\ud83d\ude00\udc00\ud800=7\n'.repeat(256);
  return 'letterloft-prefs 1\n4:Cash=777\n' + block.repeat(Math.ceil(length / block.length)).slice(0, length) + '\ncrc32 00000000\n';
}

// Whether each save the page set aside (IndexedDB's copies and those kept in localStorage as JSON
// text, by key) holds exactly `wanted`: a text, or the length of a `damagedSave`.
async function damagedCopies(page, wanted) {
  return page.evaluate(async ([make, kept]) => {
    const text = typeof kept === 'string' ? kept : (0, eval)(`(${make})`)(kept);
    const copies = {};
    for (const key of Object.keys(localStorage).filter((k) => k.startsWith('letterloft-prefs.damaged-') && k.endsWith('.json'))) {
      copies[key] = JSON.parse(localStorage.getItem(key)) === text;
    }
    const db = await new Promise((resolve) => {
      const open = indexedDB.open('letterloft');
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => resolve(null);
    });
    if (db && db.objectStoreNames.contains('damaged-saves')) {
      const read = db.transaction('damaged-saves').objectStore('damaged-saves');
      const [keys, values] = await Promise.all(['getAllKeys', 'getAll'].map((how) => new Promise((resolve) => {
        read[how]().onsuccess = (e) => resolve(e.target.result);
      })));
      keys.forEach((key, i) => { copies[key] = values[i] === text; });
    }
    if (db) db.close();
    return copies;
  }, [damagedSave.toString(), wanted]);
}

// The page's note about keeping progress: its text when shown, else ''.
const notice = (page) => page.evaluate(() => {
  const box = document.getElementById('notice');
  return box && getComputedStyle(box).display !== 'none' ? box.textContent : '';
});

// A 6.1-inch phone held upright, with touch.
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function waitForFrames(page, frames = 10) {
  await page.waitForFunction((n) => window.letterloft && window.letterloft.frames > n, frames, { timeout: 15000 });
}

// Touches where the game's solver points (the next card or button; the touch itself goes through
// the page) until the stored save holds `line`, failing with `what` after a minute.
// Where the game's solver would touch next, in page pixels; null when it has no move.
const guidePoint = (page) => page.evaluate(() => {
  const s = window.letterloft, M = s.module;
  if (!M._ll_guide_tap()) return null;
  const p = M._ll_guide_point() >> 2;
  return { x: M.HEAPF32[p] * s.scale, y: (s.screen[1] - M.HEAPF32[p + 1]) * s.scale };
});

async function touchUntilStored(page, line, what) {
  const stored = () => page.evaluate((key) => localStorage.getItem(key) || '', SAVE_KEY);
  let touches = 0;
  for (const end = Date.now() + 60000; !(await stored()).includes(line);) {
    assert.ok(Date.now() < end, `${what} after ${touches} touches`);
    const point = await guidePoint(page);
    if (point) {
      await page.touchscreen.tap(point.x, point.y);
      ++touches;
    }
    await page.waitForTimeout(50);
  }
}

module.exports = { SAVE_KEY, PHONE, serve, crc32, saveImage, drawnTexts, drawnShapes, waitForText, waitForFrames, storeWhileAway, hide, show,
                   savedImage, fillStorage, freeStorage, damagedSave, damagedCopies, notice, guidePoint, touchUntilStored };
