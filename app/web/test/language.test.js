// The page in the player's language, in Debian's headless Chromium on a phone-sized touch screen: a
// first visit follows the browser's language and fetches that language's content alone; the
// settings' language row, touched, switches the game, whose next level comes in the new language
// with its pack fetched then; a word level played by touches wins in it; a reload keeps the
// choice and fetches only its content; and the page's own note speaks the language too.
// Usage: node language.test.js [PAGE_DIR]   (default: build/web/page of this tree; scripts/web builds it)
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { SAVE_KEY, PHONE, serve, saveImage, waitForText, waitForFrames, storeWhileAway, hide, touchUntilStored, fillStorage,
        notice } = require('./support');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const pageDir = path.resolve(process.argv[2] || path.join(__dirname, '../../../build/web/page'));

// The content images a page asked for, in order.
function packsFetched(page) {
  const files = [];
  page.on('request', (request) => {
    const name = new URL(request.url()).pathname.slice(1);
    if (/^content(-[a-z]{2})?\.bin$/.test(name)) files.push(name);
  });
  return files;
}

async function main() {
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox'] });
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
    await check('a first visit plays in the browser\'s language and fetches its content alone', async () => {
      const context = await browser.newContext({ ...PHONE, locale: 'de-DE' });
      try {
        const page = await context.newPage();
        const fetched = packsFetched(page);
        await page.goto(url);
        await waitForFrames(page);
        await waitForText(page, (t) => t === 'Tippen zum Spielen');
        assert.deepEqual(fetched, ['content-de.bin']);
        await hide(page);
        assert.match(await page.evaluate((key) => localStorage.getItem(key) || '', SAVE_KEY), /\n8:LANGUAGE=2\n/);
      } finally {
        await context.close();
      }
    });

    await check('the language row switches by touches, and a level played by touches wins in the new language', async () => {
      const context = await browser.newContext(PHONE);
      try {
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (e) => errors.push(e.message));
        const fetched = packsFetched(page);
        await page.goto(url);
        await waitForFrames(page);
        await storeWhileAway(page, url, saveImage({ FINISHED_TUTORIAL: 1, CURRENT_LEVEL: 3, LEVEL_INDEX: 3, RoomTutorial: 1, Cash: 50 }));
        await waitForText(page, (t) => t === 'Level 3');
        const gear = await waitForText(page, (t) => t === '\u2699\ufe0f');
        await page.touchscreen.tap(gear.x, gear.y);
        const row = await waitForText(page, (t) => t === 'Language', 5000);
        await page.touchscreen.tap(row.x, row.y);
        // The settings speak French at once; the level in play keeps its words.
        await waitForText(page, (t) => t === 'Français', 5000);
        await waitForText(page, (t) => t === 'Réglages', 5000);
        await waitForText(page, (t) => t === 'Level 3');
        const close = await waitForText(page, (t) => t === 'Fermer', 5000);
        await page.touchscreen.tap(close.x, close.y);
        await page.waitForTimeout(800);

        const stored = () => page.evaluate((key) => localStorage.getItem(key) || '', SAVE_KEY);
        await touchUntilStored(page, '\n11:LEVEL_INDEX=4\n', 'level 3 not won');
        await waitForText(page, (t) => t === 'Niveau 4', 10000);
        await waitForText(page, (t) => t === 'Touchez pour jouer', 5000);
        assert.match(await stored(), /\n8:LANGUAGE=1\n/);
        // English's content at the start (and at the visit with the stored save), French's once it
        // was chosen, and nothing else.
        assert.deepEqual([...new Set(fetched)], ['content.bin', 'content-fr.bin']);
        assert.deepEqual(errors, []);

        fetched.length = 0;
        await page.reload();
        await waitForFrames(page);
        await waitForText(page, (t) => t === 'Niveau 4', 10000);
        assert.deepEqual(fetched, ['content-fr.bin']);
      } finally {
        await context.close();
      }
    });

    // The game's next image is longer than the stored one (it adds the switches and the language),
    // so with the store full of another program's data (the game's analytics lines, which it would
    // drop to make room, gone first) it cannot be kept, and the page says so in German.
    await check('the page\'s note about progress not saved is in the player\'s language', async () => {
      const context = await browser.newContext({ ...PHONE, locale: 'de-DE' });
      try {
        const page = await context.newPage();
        await page.goto(url);
        await waitForFrames(page);
        await storeWhileAway(page, url, saveImage({ Cash: 321 }));
        await waitForText(page, (t) => t === 'Tippen zum Spielen');
        await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('letterloft-analytics.'))
          .forEach((k) => localStorage.removeItem(k)));
        await fillStorage(page);
        await hide(page);
        assert.match(await notice(page), /^Fortschritt nicht gespeichertDer Speicher dieses Browsers /);
      } finally {
        await context.close();
      }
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
