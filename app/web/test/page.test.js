// The page in Debian's headless Chromium on a phone-sized touch screen: it loads and draws, a tap
// on play deals the board and starts the sound, progress and analytics lines are kept in browser
// storage (the save in the save file's format), a word level played by touches at the solver's
// cards reaches its win and pays, progress survives a reload, a damaged save is set aside byte for
// byte, a store full to its quota loses no progress and tells the player, a second visit plays
// with the network off, the text is in the page's own face, the settings
// switches silence the game and are stored, Chromium finds it installable, and a damaged content
// image stops the page with its fault.
// Usage: node page.test.js [PAGE_DIR [URL]]   (PAGE_DIR: the built page or the folder to deploy, by
// default build/web/page of this tree, which scripts/web builds; URL: where a server of its own
// serves PAGE_DIR, else the test serves it itself)
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { SAVE_KEY, PHONE, serve, crc32, saveImage, drawnTexts, drawnShapes, waitForText, waitForFrames, storeWhileAway, hide, show,
        savedImage, fillStorage, freeStorage, damagedSave, damagedCopies, notice, touchUntilStored } = require('./support');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const pageDir = path.resolve(process.argv[2] || path.join(__dirname, '../../../build/web/page'));
const givenUrl = process.argv[3];

async function main() {
  const server = givenUrl ? null : await serve(pageDir);
  const url = givenUrl ? givenUrl.replace(/\/?$/, '/') : `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox'] });
  const failures = [];
  // A context of its own, so the check's storage starts empty and no offline copy answers.
  const withPage = async (body) => {
    const fresh = await browser.newContext(PHONE);
    try {
      return await body(await fresh.newPage(), fresh);
    } finally {
      await fresh.close();
    }
  };
  // The note is in the game's paper, ink and face, and leaves the settings button free on two
  // phones and a window wider than tall, where the game keeps to a column in the middle; a shot
  // at each size goes beside the page's build.
  const showsInTheGamesLook = async (own, name) => {
    for (const [width, height] of [[390, 844], [360, 800], [1280, 800]]) {
      await own.setViewportSize({ width, height });
      await own.waitForTimeout(300);
      const gear = await waitForText(own, (t) => t === '\u2699\ufe0f');
      const look = await own.evaluate(() => {
        const box = document.getElementById('notice'), style = getComputedStyle(box), r = box.getBoundingClientRect();
        return { left: r.left, right: r.right, background: style.backgroundColor, colour: style.color, font: style.fontFamily };
      });
      assert.ok(look.right < gear.x - 20, `at ${width}x${height} the note (${look.left} to ${look.right}) covers the settings button ` +
                `at ${gear.x}`);
      assert.deepEqual([look.background, look.colour], ['rgb(255, 250, 240)', 'rgb(56, 43, 69)']);
      assert.match(look.font, /^"Letterloft Text"/);
      fs.writeFileSync(path.join(pageDir, '..', `${name}-${width}x${height}.png`), await own.screenshot());
    }
    await own.setViewportSize(PHONE.viewport);
  };
  const eventually = async (body, timeout = 10000) => {
    for (const end = Date.now() + timeout; ;) {
      try {
        return await body();
      } catch (e) {
        if (Date.now() > end) throw e;
        await new Promise((resolve) => setTimeout(resolve, 200));
      }
    }
  };
  const check = async (name, body) => {
    try {
      if ((await body()) === 'skip') {
        console.log('skip ' + name);
        return;
      }
      console.log('ok   ' + name);
    } catch (e) {
      failures.push(name);
      console.log('FAIL ' + name + ': ' + (e.stack || e));
    }
  };
  try {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));

    await check('the page loads and draws its first frame', async () => {
      await page.goto(url);
      await waitForFrames(page);
      await waitForText(page, (t) => /play/i.test(t));
      const shot = await page.screenshot();
      fs.writeFileSync(path.join(pageDir, '..', 'phone.png'), shot);
      // A drawn frame has the board's and the UI's many colours; a blank canvas has one.
      const colours = await page.evaluate(() => {
        const c = document.getElementById('game'), g = c.getContext('2d');
        const data = g.getImageData(0, 0, c.width, c.height).data, seen = new Set();
        for (let i = 0; i < data.length; i += 4 * 97) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
        return seen.size;
      });
      assert.ok(colours > 20, `only ${colours} colours drawn`);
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

    await check('the first tap starts the sound and the deal is heard', async () => {
      assert.equal(await page.evaluate(() => window.letterloft.audio && window.letterloft.audio.state), 'running');
      await page.waitForFunction(() => window.letterloft.soundPeak > 0.01, null, { timeout: 5000 });
      assert.ok(await page.evaluate(() => window.letterloft.soundPeak) < 1, 'the mix reached full scale');
    });

    await check('the music is made by the sound worker, off the page\'s thread', async () => {
      await page.waitForFunction(() => window.letterloft.soundWorker !== '' && window.letterloft.soundsAway === 0, null, { timeout: 30000 });
      assert.equal(await page.evaluate(() => window.letterloft.soundWorker), 'done');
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

    await check('hiding the page writes the analytics lines to browser storage', async () => {
      const lines = await page.evaluate(() => (localStorage.getItem('letterloft-analytics.progression') || '').split('\n'));
      assert.ok(lines.length >= 2, 'no progression lines');
      const events = lines.filter((l) => l).map((l) => JSON.parse(l));
      assert.match(events[0].time, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
      assert.ok(events.some((e) => e.event === 'progression' && e.status === 'start'), 'no level start');
    });

    await check('a reload goes on from the stored progress', async () => {
      // A stored balance the first visit cannot have: the coin counter shows it after the reload.
      await storeWhileAway(page, url, saveImage({ Cash: 777 }));
      await waitForText(page, (t) => t === '777', 5000);
    });

    await check('a word level played by touches reaches its win, pays coins and is kept over a reload', async () => {
      await storeWhileAway(page, url, saveImage({ FINISHED_TUTORIAL: 1, CURRENT_LEVEL: 3, LEVEL_INDEX: 3, RoomTutorial: 1, Cash: 50 }));
      await waitForText(page, (t) => t === 'Level 3');
      const stored = () => page.evaluate((key) => localStorage.getItem(key) || '', SAVE_KEY);
      await touchUntilStored(page, '\n11:LEVEL_INDEX=4\n', 'level 3 not won');
      const cash = Number((await stored()).match(/\n4:Cash=(\d+)\n/)[1]);
      assert.ok(cash > 50, `no coins paid (${cash})`);
      await page.reload();
      await waitForFrames(page);
      await waitForText(page, (t) => t === String(cash), 10000);
      assert.match(await stored(), /\n11:LEVEL_INDEX=4\n/);
    });

    await check('a damaged save is set aside and the game starts fresh', async () => {
      const damaged = 'letterloft-prefs 1\n4:Cash=777\ncrc32 00000000\n';
      await storeWhileAway(page, url, damaged);
      await eventually(async () => assert.deepEqual(Object.values(await damagedCopies(page, damaged)), [true]));
      await waitForText(page, (t) => /play/i.test(t), 5000);
      assert.ok(!(await drawnTexts(page)).some((t) => t.text === '777'), 'the damaged balance was used');
    });

    // The store full to its quota while the game has progress to write: the stored save holds a
    // balance only, and the game's next image (the switches it stores at start) is longer, so it
    // does not fit in the old one's place.
    for (const { filler, ours } of [{ filler: 'the game\'s own analytics lines', ours: true },
                                    { filler: 'another program\'s data', ours: false }]) {
      await check(`a save with the store full of ${filler} ${ours ? 'makes room' : 'tells the player'} and loses no progress`,
                  () => withPage(async (own) => {
        const first = saveImage({ Cash: 321 });
        await storeWhileAway(own, url, first);
        await waitForText(own, (t) => /play/i.test(t), 5000);
        await own.evaluate((lines) => {
          Object.keys(localStorage).filter((k) => k.startsWith('letterloft-analytics.')).forEach((k) => localStorage.removeItem(k));
          if (lines) localStorage.setItem('letterloft-analytics.progression', lines);
        }, ours ? '{"event":"progression","status":"start"}\n'.repeat(6000) : '');
        const filled = await fillStorage(own);
        await hide(own);
        const wanted = await savedImage(own);
        assert.ok(wanted.length > first.length, 'the game had nothing longer to keep');
        const stored = () => own.evaluate((key) => localStorage.getItem(key), SAVE_KEY);
        const fillerLeft = () => own.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('filler-'))
          .reduce((sum, k) => sum + localStorage.getItem(k).length, 0));
        if (ours) {
          assert.equal(await stored(), wanted, 'the progress was not kept');
          assert.equal(await notice(own), '');
        } else {
          assert.equal(await stored(), first, 'the stored progress was lost');
          assert.match(await notice(own), /storage is full/);
          await showsInTheGamesLook(own, 'storage-full');
          // A tap puts the note away; the next save that fails brings it back.
          const box = await own.locator('#notice').boundingBox();
          await own.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
          assert.equal(await notice(own), '');
          await show(own);
          await hide(own);
          assert.match(await notice(own), /storage is full/);
          // Room again: the next save writes what the game kept in memory, and the note goes.
          await show(own);
          await freeStorage(own);
          await hide(own);
          assert.equal(await stored(), wanted, 'the progress was not kept once there was room');
          assert.equal(await notice(own), '');
        }
        if (ours) assert.equal(await fillerLeft(), filled, 'data the game does not own was dropped');
        await show(own);
        await own.reload();
        await waitForFrames(own);
        await waitForText(own, (t) => t === '321', 5000);
      }));
    }

    // A damaged save is copied aside exactly before anything is written over it, wherever there
    // is room: IndexedDB, or localStorage as JSON text when IndexedDB has none (its quota cut to
    // 1 KB); with room nowhere it stays as it is, the game plays on and the player is told.
    const MB3 = 3 * 1000 * 1000;
    for (const { name, length, full, noDatabase } of [
      { name: 'a 3 MB damaged save with NULs and lone surrogates is kept aside exactly', length: MB3, full: false, noDatabase: false },
      { name: 'a 3 MB damaged save is kept aside exactly with localStorage full', length: MB3, full: true, noDatabase: false },
      { name: 'a damaged save is kept aside exactly in localStorage when IndexedDB is full', length: 20000, full: false, noDatabase: true },
      { name: 'a damaged save with no room for a copy anywhere stays, the player is told, and it is kept once there is room', length: MB3,
        full: true, noDatabase: true },
    ]) {
      await check(name, () => withPage(async (own, context) => {
        await own.goto(url + 'manifest.json');
        const same = await own.evaluate(([key, make, n]) => {
          const text = (0, eval)(`(${make})`)(n);
          localStorage.setItem(key, text);
          return localStorage.getItem(key) === text;
        }, [SAVE_KEY, damagedSave.toString(), length]);
        assert.ok(same, 'localStorage itself changed the damaged text');
        if (full) await fillStorage(own);
        const cdp = await context.newCDPSession(own);
        const origin = new URL(url).origin;
        if (noDatabase) await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1024 });
        await own.goto(url);
        await waitForFrames(own);
        await waitForText(own, (t) => /play/i.test(t), 5000);
        const stillDamaged = () => own.evaluate(([key, make, n]) => localStorage.getItem(key) === (0, eval)(`(${make})`)(n),
                                                [SAVE_KEY, damagedSave.toString(), length]);
        await hide(own);
        if (full && noDatabase) {
          await own.waitForTimeout(1000);
          assert.deepEqual(await damagedCopies(own, length), {});
          assert.ok(await stillDamaged(), 'the damaged save was written over');
          assert.match(await notice(own), /damaged/);
          await showsInTheGamesLook(own, 'no-room-for-damaged');
          await show(own);
          await cdp.send('Storage.overrideQuotaForOrigin', { origin });
          await freeStorage(own);
          await hide(own);
        }
        await eventually(async () => assert.deepEqual(Object.values(await damagedCopies(own, length)), [true]));
        await eventually(async () => assert.ok(!(await stillDamaged()), 'no save after the copy was kept'));
        // What the game kept since it started fresh, nothing of it lost.
        const wanted = await savedImage(own);
        assert.ok(wanted.startsWith('letterloft-prefs 1\n'), 'the game saved nothing');
        assert.equal(await own.evaluate((key) => localStorage.getItem(key), SAVE_KEY), wanted);
        assert.equal(await notice(own), '');
      }));
    }

    await check('a second visit plays with the network off', async () => {
      await page.evaluate(() => navigator.serviceWorker.ready);
      await context.setOffline(true);
      await page.reload();
      await waitForFrames(page);
      assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'not served by the offline copy');
      await waitForText(page, (t) => /play/i.test(t), 5000);
      await context.setOffline(false);
    });

    // The desktop's snapshot of the same seed and game time (scripts/web --test writes it with the
    // native build: `letterloft --headless --snapshot 2.5=FILE --snapshot-size 390x844 --seed 7`).
    // Fonts and soft edges are rasterised by other code, so the frames agree within a tolerance
    // that a frame of another moment (the loading screen: mean 11, 7 % far off) does not meet.
    await check('a frame looks as the desktop snapshot of the same moment', async () => {
      const reference = process.env.LETTERLOFT_SNAPSHOT;
      if (!reference) return 'skip';
      const flat = await browser.newContext({ ...PHONE, deviceScaleFactor: 1 });
      try {
        const own = await flat.newPage();
        await own.goto(url + '?seed=7&frames=150');
        await own.waitForFunction(() => window.letterloft && window.letterloft.steps >= 150 && window.letterloft.frames > 152, null,
                                  { timeout: 20000 });
        const diff = await own.evaluate(async (dataUrl) => {
          const img = new Image();
          img.src = dataUrl;
          await img.decode();
          const c = document.createElement('canvas');
          c.width = img.width;
          c.height = img.height;
          const g = c.getContext('2d');
          g.drawImage(img, 0, 0);
          const ref = g.getImageData(0, 0, c.width, c.height).data;
          const game = document.getElementById('game');
          if (game.width !== c.width || game.height !== c.height) return { size: `${game.width}x${game.height} vs ${c.width}x${c.height}` };
          const got = game.getContext('2d').getImageData(0, 0, game.width, game.height).data;
          let far = 0, sum = 0;
          for (let i = 0; i < ref.length; i += 4) {
            const d = Math.max(Math.abs(ref[i] - got[i]), Math.abs(ref[i + 1] - got[i + 1]), Math.abs(ref[i + 2] - got[i + 2]));
            sum += d;
            if (d > 48) ++far;
          }
          return { mean: sum / (ref.length / 4), far: far / (ref.length / 4) };
        }, 'data:image/png;base64,' + fs.readFileSync(reference).toString('base64'));
        assert.equal(diff.size, undefined, diff.size);
        assert.ok(diff.mean <= 5 && diff.far <= 0.035, `mean difference ${diff.mean.toFixed(2)}, ${(diff.far * 100).toFixed(1)} % far off`);
      } finally {
        await flat.close();
      }
    });

    await check('the text is written in the page\'s own face', async () => {
      assert.ok(await page.evaluate(() => document.fonts.check('bold 40px "Letterloft Text"')), 'the face is not loaded');
      const widths = await page.evaluate(() => {
        const g = document.createElement('canvas').getContext('2d');
        const width = (face) => { g.font = `bold 40px ${face}`; return g.measureText('Level 12 WAVE').width; };
        return { own: width('"Letterloft Text"'), fallback: width('monospace') };
      });
      assert.notEqual(Math.round(widths.own), Math.round(widths.fallback));
    });

    await check('the settings switches silence the music and the sounds, and are stored', async () => {
      await storeWhileAway(page, url, saveImage({ FINISHED_TUTORIAL: 1, CURRENT_LEVEL: 3, LEVEL_INDEX: 3, RoomTutorial: 1 }));
      const play = await waitForText(page, (t) => /play/i.test(t));
      const gear = await waitForText(page, (t) => t === '\u2699\ufe0f');
      const tapSwitch = async (label) => {
        const text = await waitForText(page, (t) => t === label, 5000);
        // The switch's disc, at the label's height to its right (the dimmed board lies under the card).
        const button = (await drawnShapes(page)).filter((s) => Math.abs(s.y - text.y) < 8 && s.x > text.x + 40 && s.alpha > 0.95)
          .sort((a, b) => b.x - a.x)[0];
        assert.ok(button, `no switch beside "${label}"`);
        await page.touchscreen.tap(button.x, button.y);
        await page.waitForTimeout(300);
      };
      const close = async () => {
        const text = await waitForText(page, (t) => t === 'Close', 5000);
        await page.touchscreen.tap(text.x, text.y);
        await page.waitForTimeout(800);
      };
      const stored = async () => {
        await hide(page);
        const image = await page.evaluate((key) => localStorage.getItem(key) || '', SAVE_KEY);
        await show(page);
        return image;
      };
      await page.touchscreen.tap(gear.x, gear.y);
      await page.waitForTimeout(800);  // the screen's show
      await tapSwitch('Music');
      await tapSwitch('Sound');
      assert.match(await stored(), /\n11:MUSIC_STATE=0\n/);
      assert.match(await stored(), /\n9:SFX_STATE=0\n/);
      await page.waitForTimeout(1000);  // the switch's own click rings out
      await page.evaluate(() => { window.letterloft.soundPeak = 0; });
      await close();
      await page.touchscreen.tap(play.x, play.y);
      await page.waitForTimeout(1500);
      assert.ok(await page.evaluate(() => window.letterloft.soundPeak) < 1e-4, 'sound with both switches off');
      await page.touchscreen.tap(gear.x, gear.y);
      await page.waitForTimeout(800);
      await tapSwitch('Sound');
      await page.waitForFunction(() => window.letterloft.soundPeak > 0.01, null, { timeout: 3000 });
      assert.match(await stored(), /\n9:SFX_STATE=1\n/);
      await close();
    });

    // Every icon the page and its manifest name decodes at the size they give: a home screen, a
    // tab and an iPhone each pick their own.
    await check('every icon the page and its manifest name is an image of its stated size', async () => {
      const icons = await page.evaluate(async () => {
        const named = [...document.querySelectorAll('link[rel~="icon"], link[rel="apple-touch-icon"]')]
          .map((l) => ({ src: l.getAttribute('href'), sizes: l.getAttribute('sizes') || (l.rel === 'apple-touch-icon' ? '180x180' : 'any') }));
        const manifest = await (await fetch('manifest.json')).json();
        const all = [...named, ...manifest.icons.map((i) => ({ src: i.src, sizes: i.sizes, purpose: i.purpose }))];
        return Promise.all(all.map((icon) => new Promise((resolve) => {
          const image = new Image();
          image.onload = () => resolve({ ...icon, got: `${image.naturalWidth}x${image.naturalHeight}` });
          image.onerror = () => resolve({ ...icon, got: 'no image' });
          image.src = icon.src;
        })));
      });
      assert.ok(icons.some((i) => i.purpose === 'maskable'), 'the manifest has no maskable icon');
      assert.ok(icons.some((i) => i.src === 'favicon.ico'), 'the page names no favicon.ico');
      for (const icon of icons) {
        assert.notEqual(icon.got, 'no image', `${icon.src} does not load as an image`);
        // An .ico holds several sizes; the browser decodes one of those it lists.
        if (icon.sizes !== 'any') assert.ok(icon.sizes.split(' ').includes(icon.got), `${icon.src} is ${icon.got}, not ${icon.sizes}`);
      }
    });

    // Installability is judged outside incognito only, so in a profile of its own.
    await check('Chromium finds the page installable', async () => {
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'letterloft-profile-'));
      const installed = await chromium.launchPersistentContext(profile, { executablePath: CHROMIUM, args: ['--no-sandbox'], ...PHONE });
      try {
        const own = installed.pages()[0] || await installed.newPage();
        await own.goto(url);
        await waitForFrames(own);
        await own.evaluate(() => navigator.serviceWorker.ready);
        const cdp = await installed.newCDPSession(own);
        assert.deepEqual((await cdp.send('Page.getAppManifest')).errors, []);
        assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      } finally {
        await installed.close();
        fs.rmSync(profile, { recursive: true, force: true });
      }
    });

    // A fresh context, so no offline copy answers in place of the damaged file.
    await check('a damaged content.bin stops the page with its fault, not a crash', async () => {
      const bin = fs.readFileSync(path.join(pageDir, 'content.bin'));
      const damaged = await browser.newContext(PHONE);
      try {
        const own = await damaged.newPage();
        const crashes = [];
        own.on('pageerror', (e) => crashes.push(e.message));
        await own.route('**/content.bin', (route) => route.fulfill({ body: bin.subarray(0, bin.length >> 1) }));
        await own.goto(url);
        await own.waitForFunction(() => window.letterloft.error !== '', null, { timeout: 10000 });
        const shown = await own.evaluate(() => document.getElementById('message').textContent);
        assert.match(shown, /^bad content: content\.bin is cut short: \d+ of its \d+ bytes/);
        assert.equal(await own.evaluate(() => window.letterloft.frames), 0);
        assert.deepEqual(crashes, []);
      } finally {
        await damaged.close();
      }
    });
  } finally {
    await browser.close();
    if (server) server.close();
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
