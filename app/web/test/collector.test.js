// The page's analytics lines sent to a collector: a small one of the test's own on 127.0.0.1 (node's
// http module) takes the batches, drops a batch it already has, and keeps what arrives. The page,
// baked with that collector's URL, plays a level to its win by touches, is hidden (the beacon),
// reloaded, played on through an offline stretch and hidden again; every line the game wrote must
// have arrived exactly once and in order, numbered without a gap in each session. On the way the
// collector once takes a batch and never answers, as a stalled connection does: the page must give
// that send up and go on.
// Usage: node collector.test.js [PAGE_DIR [NATIVE_LETTERLOFT]]   (scripts/web --test runs it)
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { PHONE, serve, saveImage, waitForFrames, waitForText, storeWhileAway, hide, show, guidePoint } = require('./support');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const root = path.join(__dirname, '../../..');
const pageDir = path.resolve(process.argv[2] || path.join(root, 'build/web/page'));
const native = path.resolve(process.argv[3] || path.join(root, 'build/ci/app/letterloft'));

// Takes POSTed batches of JSON lines under ?batch=ID; a repeated id is answered but not kept again.
// Keeps the count of lines the page says it dropped.
function startCollector() {
  const c = { lines: [], batches: new Set(), repeats: 0, posts: 0, types: new Set(), dropped: 0, stallNext: false, stalled: 0 };
  c.server = http.createServer((req, res) => {
    const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Methods': 'POST', 'Access-Control-Allow-Headers': 'Content-Type' };
    if (req.method === 'OPTIONS') {
      res.writeHead(204, cors);
      res.end();
      return;
    }
    let body = '';
    req.on('data', (chunk) => { body += chunk; });
    req.on('end', () => {
      ++c.posts;
      const query = new URL(req.url, 'http://x').searchParams;
      const id = query.get('batch');
      c.dropped = Math.max(c.dropped, Number(query.get('dropped')));
      if (req.method !== 'POST' || !id) {
        res.writeHead(400, cors);
        res.end();
        return;
      }
      c.types.add(req.headers['content-type']);
      if (c.stallNext) {
        c.stallNext = false;
        ++c.stalled;
        return;  // read, never answered, never kept
      }
      if (c.batches.has(id)) {
        ++c.repeats;
      } else {
        c.batches.add(id);
        for (const line of body.split('\n')) if (line) c.lines.push(JSON.parse(line));
      }
      res.writeHead(200, cors);
      res.end();
    });
  });
  return new Promise((resolve) => c.server.listen(0, '127.0.0.1', () => resolve(c)));
}

// The shipped content baked by the native build with the collector's URL in game.json.
function bakeWithCollector(url) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'letterloft-collector-'));
  try {
    fs.cpSync(path.join(root, 'content'), dir, { recursive: true });
    const game = JSON.parse(fs.readFileSync(path.join(dir, 'game.json'), 'utf8'));
    game.analytics.collectorUrl = url;
    fs.writeFileSync(path.join(dir, 'game.json'), JSON.stringify(game));
    execFileSync(native, ['--bake-content', dir, path.join(dir, 'content.bin')], { stdio: 'ignore' });
    return fs.readFileSync(path.join(dir, 'content.bin'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Touches where the solver points until `done()` or `ms` have passed.
async function play(page, ms, done = async () => false) {
  for (const end = Date.now() + ms; Date.now() < end && !(await done());) {
    const point = await guidePoint(page);
    if (point) await page.touchscreen.tap(point.x, point.y);
    await page.waitForTimeout(50);
  }
}

async function eventually(body, timeout) {
  for (const end = Date.now() + timeout; ;) {
    try {
      return await body();
    } catch (e) {
      if (Date.now() > end) throw e;
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
  }
}

const stats = (page) => page.evaluate(() => {
  const s = window.letterloft.analytics;
  return s && { written: s.written, acknowledged: s.acknowledged, dropped: s.dropped, failures: s.failures, beacons: s.beacons,
                pending: s.pending() };
});

async function main() {
  const collector = await startCollector();
  const collectorUrl = `http://127.0.0.1:${collector.server.address().port}/collect`;
  const baked = bakeWithCollector(collectorUrl);
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox'] });
  let written = 0;
  try {
    const context = await browser.newContext(PHONE);
    await context.route('**/content.bin', (route) => route.fulfill({ body: baked }));
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));

    // A won level by touches: its coins, its result, and the timer's send.
    await storeWhileAway(page, url, saveImage({ FINISHED_TUTORIAL: 1, CURRENT_LEVEL: 3, LEVEL_INDEX: 3, RoomTutorial: 1, Cash: 50 }));
    await waitForText(page, (t) => t === 'Level 3');
    const stored = () => page.evaluate(() => localStorage.getItem('letterloft-prefs') || '');
    await play(page, 60000, async () => (await stored()).includes('\n11:LEVEL_INDEX=4\n'));
    assert.match(await stored(), /\n11:LEVEL_INDEX=4\n/, 'level 3 not won');
    await eventually(async () => assert.ok(collector.lines.some((l) => l.event === 'level_result'), 'no level result sent'), 15000);
    assert.equal(Object.keys(await page.evaluate(() => ({ ...localStorage }))).filter((k) => /analytics\.(progression|params|attribution)$/.test(k)).length,
                 0, 'with a collector the client logs stay unwritten');

    // Hidden: the session ends and the beacon carries it.
    await hide(page);
    await eventually(async () => assert.ok(collector.lines.some((l) => l.event === 'session_end'), 'no session end arrived'), 10000);
    await show(page);
    await play(page, 3000);

    // A reload, as a phone reloads a page: hidden first, then loaded again. The new visit sends
    // what the last one left, then its own.
    await hide(page);
    written += (await stats(page)).written;
    await page.reload();
    await waitForFrames(page);
    await play(page, 3000);

    // Offline: the sends fail and back off; the lines wait and go out once the network is back.
    await context.setOffline(true);
    const before = collector.lines.length;
    await play(page, 4000);
    await hide(page);
    await show(page);
    await eventually(async () => assert.ok((await stats(page)).failures > 0, 'no send failed while offline'), 15000);
    assert.equal(collector.lines.length, before, 'lines arrived while offline');
    // The first send once back online reaches a collector that never answers, as over a stalled
    // connection: the page gives it up and the lines still go out.
    collector.stallNext = true;
    await context.setOffline(false);
    await eventually(async () => assert.equal(collector.stalled, 1, 'no send reached the stalling collector'), 15000);
    await eventually(async () => assert.equal((await stats(page)).pending, 0, 'lines wait behind the unanswered send'), 30000);
    await play(page, 2000);
    await hide(page);
    await eventually(async () => {
      const now = await stats(page);
      assert.equal(now.pending, 0, `lines still wait: ${JSON.stringify(now)}, ${collector.posts} requests`);
    }, 30000);
    const last = await stats(page);
    written += last.written;
    assert.equal(last.dropped, 0);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    server.close();
  }
  collector.server.closeAllConnections();
  collector.server.close();

  // Exactly once and in order: each session's lines numbered 1, 2, ... without a gap, one session
  // after another, every line with its build and platform.
  const seen = new Set();
  const sessions = [];
  for (const line of collector.lines) {
    const key = `${line.session}:${line.seq}`;
    assert.ok(!seen.has(key), `line ${key} arrived twice`);
    seen.add(key);
    if (!sessions.length || sessions[sessions.length - 1].id !== line.session) {
      assert.ok(!sessions.some((s) => s.id === line.session), `session ${line.session} interleaved with another`);
      sessions.push({ id: line.session, lines: 0 });
    }
    const session = sessions[sessions.length - 1];
    assert.equal(line.seq, ++session.lines, `session ${line.session} out of order`);
    session.last = line.event;
    assert.equal(line.platform, 'web');
    assert.match(line.build, /^\d+\.\d+/);
  }
  const events = collector.lines.map((l) => l.event);
  for (const wanted of ['session_start', 'initialize', 'resource', 'level_result', 'af_level_achieved', 'level_completed', 'session_end'])
    assert.ok(events.includes(wanted), `no ${wanted} line arrived`);
  // Every session here ends hidden, so its last line says so: none lost its tail.
  // One before each hide: the first, after it, after the reload, after the offline hide. The test's
  // hide leaves the page stepping, so a line the game writes while hidden opens one more.
  assert.ok(sessions.length >= 4, `${sessions.length} sessions`);
  for (const s of sessions) assert.equal(s.last, 'session_end', `session ${s.id} ends with ${s.last}`);
  assert.ok(collector.types.has('application/x-ndjson'), `sent as ${[...collector.types].join(', ')}`);
  const lost = written - collector.lines.length;
  console.log(`collector: ${written} lines written, ${collector.lines.length} arrived once (${sessions.length} sessions, ` +
              `${collector.batches.size} batches, ${collector.repeats} repeated batches dropped, ${collector.posts} requests), ${lost} lost`);
  assert.equal(lost, 0);
  assert.equal(collector.dropped, 0, 'the page dropped lines');
  console.log('all passed');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
