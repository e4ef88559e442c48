// The page: boots the game module, steps it once per animation frame, draws its draw list on the
// canvas at the device's pixel ratio, and feeds it the pointer. Progress lives in localStorage in
// the desktop save file's format (the module encodes and checks it).
'use strict';

const SAVE_KEY = 'letterloft-prefs';
// Damaged saves set aside, by `letterloft-prefs.damaged-<ms>`: IndexedDB keeps any string as it is
// and has room for megabytes; localStorage takes the rest as JSON text, which carries a NUL or a
// lone surrogate as an escape.
const DAMAGED_DB = 'letterloft', DAMAGED_STORE = 'damaged-saves';
// Slots of one draw command in the module's buffer (WebGame.cpp, kStride).
const STRIDE = 24;
const PRIM_ROUNDED_RECT = 0, PRIM_CIRCLE = 1, PRIM_SPRITE = 2, PRIM_TEXT = 3, PRIM_GLYPH = 4;
const FILL_HORIZONTAL = 0, FILL_VERTICAL = 1, FILL_RADIAL = 2;
const ALIGN = ['left', 'center', 'right'];
// The page's own face first (index.html), so a phone writes what the desktop writes.
const TEXT_FONT = '"Letterloft Text", "DejaVu Sans", Verdana, sans-serif';
const EMOJI_FONT = '"Noto Color Emoji", "Apple Color Emoji", "Segoe UI Emoji", sans-serif';
const ANALYTICS_KEY = 'letterloft-analytics';
const ANALYTICS_KEPT = 256 * 1024;  // characters of each client's newest lines
const LONGEST_FRAME = 0.1;  // seconds; a longer gap (a stall, a hidden tab) is not game time
const REST_FRAMES = 10;  // frames in a row with nothing to draw, after which the game is at rest

const canvas = document.getElementById('game');
const ctx = canvas.getContext('2d', {alpha: false});
const decoder = new TextDecoder();

// What the page's tests and figures read: frames run (each steps and composes), frames drawn (a
// frame that shows what the last one showed is not) and the last one drawn, the game's screen and
// the commands of the last frame, the sound buffers fed.
const state = window.letterloft = {ready: false, frames: 0, drawn: 0, lastDrawnAt: -1, firstFrameMs: 0, screen: [1080, 1920], scale: 1,
                                error: '', soundPeak: 0, soundBuffers: 0, soundsLeft: 0, soundsAway: 0, soundWorker: '', frameWork: [], drawnWork: [], steps: 0};

// The note about progress that cannot be kept: shown while it is so (a tap puts it away until the
// next save fails), gone once a save is kept. Its title and text are the game's, by key, in the
// player's language.
const NOTES = {
  full: ['page.notSaved', 'page.storageFull'],
  damaged: ['page.notSaved', 'page.saveDamaged'],
};
function noteText(key) {
  const M = state.module, at = cString(M, key);
  const text = M.UTF8ToString(M._ll_text(at));
  M._free(at);
  return text;
}
function showNote(kind) {
  const box = document.getElementById('notice');
  const [title, text] = NOTES[kind].map(noteText);
  box.querySelector('strong').textContent = title;
  box.querySelector('span').textContent = text;
  box.style.display = 'block';
}
// The note keeps to the game's column, REFERENCE_WIDTH screen pixels centred on the screen (a
// window wider than a phone shows more of the scene at its sides), left of the settings button,
// which sits in the column's right sixth.
const REFERENCE_WIDTH = 1080;
function placeNote(width) {
  const column = Math.min(state.screen[0], REFERENCE_WIDTH) * state.scale, left = (width - column) / 2;
  const box = document.getElementById('notice');
  box.style.setProperty('--column-left', `${left}px`);
  box.style.setProperty('--column-right', `${left + column * 0.18}px`);
}
function hideNote() {
  document.getElementById('notice').style.display = 'none';
}
document.getElementById('notice').addEventListener('pointerdown', (e) => {
  e.preventDefault();
  hideNote();
});

function showMessage(text) {
  const box = document.getElementById('message');
  box.textContent = text;
  box.style.display = 'block';
  state.error = text;
}

// A command's colour as the canvas takes it, made once for each colour: a frame draws the same few
// colours over and over, and building the text anew for each command costs more than drawing it.
const colours = new Map();
const COLOURS_KEPT = 4096;
function colour(buf, i) {
  const r = Math.round(buf[i] * 255), g = Math.round(buf[i + 1] * 255), b = Math.round(buf[i + 2] * 255), a = buf[i + 3];
  const key = ((r * 256 + g) * 256 + b) * 1024 + Math.round(a * 1023);
  let text = colours.get(key);
  if (text === undefined) {
    if (colours.size >= COLOURS_KEPT) colours.clear();
    text = `rgba(${r},${g},${b},${a})`;
    colours.set(key, text);
  }
  return text;
}

// Set at boot when the content names a collector (collector.js): the lines go there instead.
let collector = null;

// Appends a batch of JSON lines to a client's store, dropping whole lines from the front past the cap.
// While progress waits for room, lines are not kept: the room is the save's.
function storeAnalytics(name, lines) {
  if (collector) {
    collector.add(lines, progress.waiting === null && progress.damaged === null);
    return;
  }
  if (progress.waiting !== null || progress.damaged !== null) return;
  const key = `${ANALYTICS_KEY}.${name}`;
  let text = (localStorage.getItem(key) || '') + lines;
  if (text.length > ANALYTICS_KEPT) {
    const cut = text.indexOf('\n', text.length - ANALYTICS_KEPT);
    text = cut < 0 ? '' : text.slice(cut + 1);
  }
  try { localStorage.setItem(key, text); } catch (e) { console.error('cannot keep the analytics lines: ' + e); }
}

// Writes a value; a full store first gives up the game's analytics lines (ours, and expendable),
// never anything else. False when it still does not fit.
function writeWithRoom(key, text) {
  try {
    localStorage.setItem(key, text);
    return true;
  } catch (e) {
    const lines = Object.keys(localStorage).filter((k) => k.startsWith(ANALYTICS_KEY + '.'));
    if (!lines.length) return false;
    console.warn(`the browser's storage is full (${e.name}): the analytics lines are dropped to make room`);
    lines.forEach((k) => localStorage.removeItem(k));
  }
  try {
    localStorage.setItem(key, text);
    return true;
  } catch (e) {
    return false;
  }
}

// What progress is waiting on: the newest image not yet written, and the damaged text still under
// SAVE_KEY that nothing may be written over before a copy of it is kept.
const progress = {waiting: null, damaged: null, copying: false};

// Keeps the game's newest image (or, with none, retries what waits): true when it is written.
// Until it is, it waits in memory, the player is told, and every later save and hide tries again.
function storeSave(text) {
  if (text) progress.waiting = text;
  if (progress.damaged !== null) {
    setDamagedAside();
    return false;
  }
  if (progress.waiting === null) return true;
  if (!writeWithRoom(SAVE_KEY, progress.waiting)) {
    console.error('cannot keep the progress: the browser\'s storage is full');
    showNote('full');
    return false;
  }
  progress.waiting = null;
  hideNote();
  return true;
}

// Copies the damaged text aside, checked by reading it back; then what waits is written over it.
// With room nowhere it stays under SAVE_KEY, the game plays on in memory, and the next save tries
// again.
function setDamagedAside() {
  if (progress.copying) return;
  progress.copying = true;
  const text = progress.damaged, key = `${SAVE_KEY}.damaged-${Date.now()}`;
  keepInDatabase(key, text).then((kept) => kept || keepAsJson(`${key}.json`, text)).then((kept) => {
    progress.copying = false;
    if (!kept) {
      console.error('cannot keep a copy of the damaged progress: the browser\'s storage is full');
      showNote('damaged');
      return;
    }
    progress.damaged = null;
    // With no save yet, the store goes back to a first visit's, so the next visit copies nothing.
    if (progress.waiting === null) {
      localStorage.removeItem(SAVE_KEY);
      hideNote();
    } else {
      storeSave(null);
    }
  });
}

function keepInDatabase(key, text) {
  return new Promise((resolve) => {
    const open = indexedDB.open(DAMAGED_DB, 1);
    open.onupgradeneeded = () => open.result.createObjectStore(DAMAGED_STORE);
    open.onerror = () => resolve(false);
    open.onsuccess = () => {
      const db = open.result;
      const done = (kept) => {
        db.close();
        resolve(kept);
      };
      try {
        // On disk before it completes: the damaged text is written over right after.
        const write = db.transaction(DAMAGED_STORE, 'readwrite', {durability: 'strict'});
        write.objectStore(DAMAGED_STORE).put(text, key);
        write.onabort = () => done(false);
        write.oncomplete = () => {
          const read = db.transaction(DAMAGED_STORE).objectStore(DAMAGED_STORE).get(key);
          read.onsuccess = () => done(read.result === text);
          read.onerror = () => done(false);
        };
      } catch (e) {
        done(false);
      }
    };
  }).catch(() => false);
}

function keepAsJson(key, text) {
  if (!writeWithRoom(key, JSON.stringify(text))) return false;
  if (JSON.parse(localStorage.getItem(key)) === text) return true;
  localStorage.removeItem(key);
  return false;
}

// The baked content of a language's page (scripts/web bakes one per language; English's is
// content.bin): its level pack and every language's texts.
function packFile(language) {
  return language === 'en' ? 'content.bin' : `content-${language}.bin`;
}
// The offline copy keeps the packs the page fetched: a first visit fetches before the service
// worker takes the page over, so the worker is told.
function keepOffline(file) {
  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.ready.then((registration) => registration.active && registration.active.postMessage({keep: file}))
      .catch(() => {});
}
function fetchPack(file) {
  return fetch(file).then((r) => {
    if (!r.ok) throw new Error(`cannot read ${file} (${r.status})`);
    return r.arrayBuffer();
  }).then((b) => new Uint8Array(b));
}
// A NUL-terminated copy of `text` in the module's memory; the caller frees it.
function cString(M, text) {
  const bytes = new TextEncoder().encode(text);
  const at = M._malloc(bytes.length + 1);
  M.HEAPU8.set(bytes, at);
  M.HEAPU8[at + bytes.length] = 0;
  return at;
}

async function start() {
  // The text face loads beside the module; a canvas does not wait for a face, and a face that
  // fails to come leaves the fallback, which still reads.
  const face = document.fonts.load(`bold 16px "Letterloft Text"`).catch(() => []);
  const M = await LetterloftModule({
    onSave: storeSave,
    onAnalytics: storeAnalytics,
    // A damaged image is set aside as the desktop sets a damaged file aside, and as it was stored:
    // the page's own text, since the module's bytes are its UTF-8, which holds no lone surrogate.
    onDamagedSave: () => {
      progress.damaged = stored;
      setDamagedAside();
    },
  });
  state.module = M;
  performance.mark('letterloft-module');
  // The output exists from the start (suspended, as browsers keep it until a tap), so the game's
  // sources meet a device at their first play; the first tap lets it sound.
  const AudioContextType = window.AudioContext || window.webkitAudioContext;
  const audio = AudioContextType ? new AudioContextType() : null;
  state.audio = audio;
  const stored = localStorage.getItem(SAVE_KEY) || '';
  const saveBytes = new TextEncoder().encode(stored);
  const save = M._malloc(Math.max(saveBytes.length, 1));
  M.HEAPU8.set(saveBytes, save);
  // Only the chosen language's pack is fetched: the one the save holds, else the browser's.
  const languages = cString(M, (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''])
    .join(','));
  const file = packFile(M.UTF8ToString(M._ll_language(save, saveBytes.length, languages)));
  // The content as the native build checked and baked it (scripts/web): the module reads no JSON.
  const content = await fetchPack(file);
  keepOffline(file);
  await face;
  const image = M._malloc(Math.max(content.length, 1));
  M.HEAPU8.set(content, image);
  // ?seed=S&frames=N: a fixed seed and clock (1/60 s a frame) that stops after N frames, to
  // compare a frame with the desktop's snapshot of the same game time.
  const query = new URLSearchParams(location.search);
  const fixedFrames = query.has('frames') ? Number(query.get('frames')) : -1;
  const seed = query.has('seed') ? Number(query.get('seed')) : Math.floor(Math.random() * 2 ** 32);
  const result = M._ll_boot(image, content.length, save, saveBytes.length, seed, audio ? audio.sampleRate : 0, languages);
  performance.mark('letterloft-boot');
  M._free(image);
  M._free(save);
  M._free(languages);
  if (result !== 0) {
    showMessage(`bad content: ${file} ` + M.UTF8ToString(M._ll_error()));
    return;
  }
  // A language chosen in the settings whose pack the page has not fetched: fetched now, for the
  // levels after the one in play (one try at a time, again ten seconds after a failure).
  const packs = new Set();
  const fetchWantedPack = () => {
    const wanted = M.UTF8ToString(M._ll_wanted_pack());
    if (!wanted || packs.has(wanted)) return;
    packs.add(wanted);
    fetchPack(packFile(wanted)).then((bytes) => {
      keepOffline(packFile(wanted));
      const at = M._malloc(Math.max(bytes.length, 1));
      M.HEAPU8.set(bytes, at);
      if (M._ll_add_pack(at, bytes.length) !== 0) console.error(`${packFile(wanted)}: ` + M.UTF8ToString(M._ll_error()));
      M._free(at);
    }).catch((e) => {
      console.error(String(e));
      setTimeout(() => packs.delete(wanted), 10000);
    });
  };
  // What the first frame does not need waits until it is drawn: the collector, the output's
  // callback, the offline copy and the game's recordings (made one a frame).
  const afterFirstFrame = () => {
    const collectorUrl = M.UTF8ToString(M._ll_analytics_collector());
    if (collectorUrl && typeof LetterloftCollector !== 'undefined') {
      // The room the three client logs take without a collector.
      collector = LetterloftCollector.create(collectorUrl, () => M._ll_analytics_consent() === 1, () => M._ll_analytics_flush(),
                                             3 * ANALYTICS_KEPT);
      state.analytics = collector.stats;
      collector.start();
    }
    if (audio) {
      startSound(M, audio);
      makeLongSounds(M);
    }
    keepPageOffline();
  };

  // A resized canvas is cleared, so the next frame is drawn whatever it shows.
  let mustDraw = true;
  const fitScreen = () => {
    mustDraw = true;
    const width = window.innerWidth, height = window.innerHeight;
    const dpr = window.devicePixelRatio || 1;
    canvas.width = Math.round(width * dpr);
    canvas.height = Math.round(height * dpr);
    const safe = getComputedStyle(document.getElementById('safe'));
    const inset = (side) => parseFloat(safe.getPropertyValue(`padding-${side}`)) || 0;
    const ptr = M._ll_set_screen(width, height, inset('left'), inset('top'), inset('right'), inset('bottom'));
    state.screen = [M.HEAPF32[ptr >> 2], M.HEAPF32[(ptr >> 2) + 1]];
    state.scale = width / state.screen[0];  // CSS pixels per screen pixel
    state.dpr = dpr;
    placeNote(width);
  };
  fitScreen();
  window.addEventListener('resize', fitScreen);

  // One pointer at a time: a second finger is ignored, so a touch never doubles a tap.
  let activePointer = null;
  const toScreen = (e) => {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) / state.scale, state.screen[1] - (e.clientY - r.top) / state.scale];
  };
  const onPointer = (kind) => (e) => {
    e.preventDefault();
    if (kind === 0) {
      if (activePointer !== null || !e.isPrimary) return;
      activePointer = e.pointerId;
      canvas.setPointerCapture(e.pointerId);
    } else if (e.pointerId !== activePointer) {
      return;
    }
    if (kind === 0 && audio && audio.state !== 'running') audio.resume();
    const [x, y] = toScreen(e);
    M._ll_pointer(kind, x, y);
    if (kind === 2) activePointer = null;
  };
  canvas.addEventListener('pointerdown', onPointer(0));
  canvas.addEventListener('pointermove', onPointer(1));
  canvas.addEventListener('pointerup', onPointer(2));
  canvas.addEventListener('pointercancel', onPointer(2));
  for (const type of ['touchstart', 'touchmove', 'gesturestart', 'contextmenu', 'dblclick']) {
    canvas.addEventListener(type, (e) => e.preventDefault(), {passive: false});
  }

  // Hidden: pause and save now, as a phone may end the page without another word; what waits for
  // room is tried again.
  let last = null;
  document.addEventListener('visibilitychange', () => {
    const hidden = document.visibilityState === 'hidden';
    M._ll_pause(hidden ? 1 : 0);
    if (hidden) {
      M._ll_flush();
      storeSave(M.UTF8ToString(M._ll_save_blob(), M._ll_save_size()));
      if (collector) collector.hide();
    }
    last = null;
  });
  window.addEventListener('pagehide', () => M._ll_flush());

  // At rest the game is stepped from a timer at the frame rate: an animation frame asks the browser
  // for a frame of its own work even when the canvas is left alone. The first frame that draws goes
  // back to animation frames; a hidden page gets none, as before.
  let still = 0;
  const next = () => {
    if (still < REST_FRAMES || document.visibilityState === 'hidden') requestAnimationFrame(frame);
    else setTimeout(() => frame(performance.now()), 1000 / 60);
  };
  const frame = (now) => {
    const seconds = last === null || fixedFrames >= 0 ? 1 / 60 : Math.min((now - last) / 1000, LONGEST_FRAME);
    last = now;
    const begin = performance.now();
    if (fixedFrames < 0 || state.steps < fixedFrames) {
      M._ll_step(seconds);
      ++state.steps;
    }
    M._ll_compose();
    // A frame that shows what the canvas holds is not drawn: a board waiting for a tap costs the
    // step and the composing alone.
    const drawing = mustDraw || M._ll_frame_unchanged() === 0;
    if (drawing) {
      draw(M);
      mustDraw = false;
      ++state.drawn;
      state.lastDrawnAt = state.frames;
      still = 0;
    } else {
      ++still;
    }
    if (state.frames > 0 && state.soundsLeft > 0) state.soundsLeft = M._ll_make_sounds(1);
    if (state.steps % 30 === 0) fetchWantedPack();
    // The frame's main-thread work, the latest 240 frames, and that of the latest 240 drawn (the
    // web figures read them).
    const work = performance.now() - begin;
    state.frameWork.push(work);
    if (state.frameWork.length > 240) state.frameWork.shift();
    if (drawing) state.drawnWork.push(work);
    if (state.drawnWork.length > 240) state.drawnWork.shift();
    next();
    if (state.frames++ === 0) {
      state.firstFrameMs = performance.now();
      performance.mark('letterloft-first-frame');
      afterFirstFrame();
    }
  };
  state.soundsLeft = M._ll_make_sounds(0);
  state.ready = true;
  requestAnimationFrame(frame);
}

// Recordings that last this long or more are made by the sound worker, the others here, one a frame:
// the short ones (a pick, a swap, the deal) are wanted at the first tap, before the worker is up.
const LONG_SOUND_SECONDS = 0.75;

// Hands the long recordings (the music) to the sound worker and copies each into the game as it
// comes. A page that cannot start the worker, or a worker that fails, gives them back to be made
// here, one a frame like the short ones.
function makeLongSounds(M) {
  if (typeof Worker === 'undefined') return;
  const away = [];
  const giveBack = () => {
    for (const name of away.splice(0)) {
      const at = cString(M, name);
      M._ll_sound_made(at, 0);
      M._free(at);
    }
    state.soundsAway = 0;
    state.soundsLeft = M._ll_make_sounds(0);
  };
  let worker;
  try {
    worker = new Worker('sound-worker.js');
  } catch (e) {
    console.warn('the music is made on the page: ' + e);
    return;
  }
  const failed = (why) => {
    console.warn('the sound worker failed; the music is made on the page: ' + why);
    state.soundWorker = 'failed';
    worker.terminate();
    giveBack();
  };
  worker.onmessage = ({data}) => {
    if (data.error) {
      failed(data.error);
      return;
    }
    const at = cString(M, data.name);
    const buffer = M._ll_sound_buffer(at, data.samples.length);
    if (buffer) M.HEAPF32.set(data.samples, buffer >> 2);  // read after the call: the memory may have grown
    M._ll_sound_made(at, buffer ? 1 : 0);
    M._free(at);
    away.splice(away.indexOf(data.name), 1);
    state.soundsAway = away.length;
    if (!away.length) {
      state.soundWorker = 'done';
      worker.terminate();
    }
  };
  worker.onerror = (e) => failed(e.message || 'sound-worker.js did not load');
  const asks = [];
  for (let name; (name = M.UTF8ToString(M._ll_hand_out_sound(LONG_SOUND_SECONDS)));) {
    away.push(name);
    asks.push({name, seconds: M._ll_sound_seconds(), rate: M._ll_sound_rate()});
  }
  // The shortest first: the music, the longest by far, would hold the others back.
  for (const ask of asks.reverse()) worker.postMessage(ask);
  state.soundsAway = away.length;
  state.soundsLeft = M._ll_make_sounds(0);
}

// The game's mix bus, pulled a buffer at a time on the page's thread (the game's sounds are short
// and synthesised; the bus limits the sum, so nothing clips).
function startSound(M, audio) {
  const FRAMES = 1024;
  const node = audio.createScriptProcessor(FRAMES, 0, 1);
  node.onaudioprocess = (e) => {
    const out = e.outputBuffer.getChannelData(0);
    const ptr = M._ll_audio_render(out.length);
    if (ptr) out.set(M.HEAPF32.subarray(ptr >> 2, (ptr >> 2) + out.length));
    else out.fill(0);
    let peak = state.soundPeak;
    for (let i = 0; i < out.length; ++i) peak = Math.max(peak, Math.abs(out[i]));
    state.soundPeak = peak;  // the loudest sample so far, for the page's tests
    ++state.soundBuffers;
  };
  node.connect(audio.destination);
}

// Cuts the box (centred on the origin) to the share a fill amount below 1 shows.
function clipFill(w, h, amount, method) {
  ctx.beginPath();
  if (method === FILL_HORIZONTAL) {
    ctx.rect(-w / 2, -h / 2, w * amount, h);
  } else if (method === FILL_VERTICAL) {
    ctx.rect(-w / 2, h / 2 - h * amount, w, h * amount);
  } else {
    const r = Math.hypot(w, h);
    ctx.moveTo(0, 0);
    ctx.arc(0, 0, r, -Math.PI / 2, -Math.PI / 2 + amount * 2 * Math.PI);
    ctx.closePath();
  }
  ctx.clip();
}

function shapePath(g, prim, w, h, radius) {
  g.beginPath();
  if (prim === PRIM_CIRCLE) {
    g.ellipse(0, 0, Math.max(w / 2, 0), Math.max(h / 2, 0), 0, 0, 2 * Math.PI);
  } else {
    const r = Math.max(0, Math.min(radius, w / 2, h / 2));
    if (g.roundRect) g.roundRect(-w / 2, -h / 2, w, h, r);
    else g.rect(-w / 2, -h / 2, w, h);
  }
}

// Soft-edged ellipses blurred once into images of their own and copied after, as the desktop
// caches its shapes (soft boxes are drawn as shadows, in draw): a blur filter on every draw costs
// more than the whole rest of a frame. Sizes go in steps of SOFT_STEP screen pixels and each copy
// is stretched to its exact box, so a shape that grows or shrinks reuses a few images instead of
// blurring a new one every frame. They are blurred at half the canvas's resolution: a blur keeps
// no detail finer than that, and a new image costs half the time.
const softShapes = new Map();
const SOFT_SHAPES_KEPT = 256;
const SOFT_STEP = 8;
const SOFT_RESOLUTION = 0.5;
const SHADOW_FAR = 100000;  // screen pixels: where a soft box is drawn, so that only its shadow shows
function softShape(prim, w, h, radius, softness, buf, i, k) {
  const step = (v) => Math.max(SOFT_STEP, Math.round(v / SOFT_STEP) * SOFT_STEP);
  const bw = step(w), bh = step(h), br = Math.round(radius / SOFT_STEP) * SOFT_STEP, bs = step(softness);
  const key = `${prim}|${bw}|${bh}|${br}|${bs}|${buf[i].toFixed(3)},${buf[i + 1].toFixed(3)},${buf[i + 2].toFixed(3)}|${k.toFixed(3)}`;
  let image = softShapes.get(key);
  if (!image) {
    if (softShapes.size >= SOFT_SHAPES_KEPT) softShapes.clear();
    const pad = bs * 2;
    const canvas = document.createElement('canvas');
    const r = k * SOFT_RESOLUTION;
    canvas.width = Math.max(1, Math.ceil((bw + 2 * pad) * r));
    canvas.height = Math.max(1, Math.ceil((bh + 2 * pad) * r));
    const g = canvas.getContext('2d');
    g.filter = `blur(${bs * r / 2}px)`;
    g.setTransform(r, 0, 0, r, canvas.width / 2, canvas.height / 2);
    shapePath(g, prim, bw, bh, br);
    g.fillStyle = `rgb(${Math.round(buf[i] * 255)},${Math.round(buf[i + 1] * 255)},${Math.round(buf[i + 2] * 255)})`;
    g.fill();
    image = { canvas, w: bw + 2 * pad, h: bh + 2 * pad, pad };
    softShapes.set(key, image);
  }
  return image;
}

// The canvas's text settings as last set: setting a font parses it, so a run of words in one size
// sets it once.
const textFonts = new Map();
function textFont(size, emoji) {
  const key = emoji ? -size : size;
  let font = textFonts.get(key);
  if (font === undefined) {
    font = emoji ? `${size}px ${EMOJI_FONT}` : `bold ${size}px ${TEXT_FONT}`;
    textFonts.set(key, font);
  }
  return font;
}

function draw(M) {
  const count = M._ll_draw_count();
  const at = M._ll_draw_commands() >> 2;
  const buf = M.HEAPF32.subarray(at, at + count * STRIDE);
  let font = '', align = '';
  const textBase = M._ll_draw_text();
  const clear = M._ll_clear_colour() >> 2;
  const k = state.dpr * state.scale;
  const screenHeight = state.screen[1];
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.fillStyle = colour(M.HEAPF32, clear);
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  ctx.textBaseline = 'middle';
  for (let n = 0; n < count; ++n) {
    const i = n * STRIDE;
    const prim = buf[i], w = buf[i + 4], h = buf[i + 5], fill = buf[i + 7];
    if (fill <= 0 || buf[i + 12] <= 0 && buf[i + 17] <= 0) continue;
    ctx.setTransform(k, 0, 0, k, buf[i + 2] * k, (screenHeight - buf[i + 3]) * k);
    if (buf[i + 6] !== 0) ctx.rotate(-buf[i + 6] * Math.PI / 180);
    const softness = buf[i + 19];
    const clipped = fill < 1 && prim !== PRIM_TEXT && prim !== PRIM_GLYPH;
    if (clipped) {
      ctx.save();
      clipFill(w, h, fill, buf[i + 8]);
    }
    if (prim === PRIM_TEXT || prim === PRIM_GLYPH) {
      const off = textBase + buf[i + 21], len = buf[i + 22];
      const text = decoder.decode(M.HEAPU8.subarray(off, off + len));
      ctx.fillStyle = colour(buf, i + 9);
      const wantedFont = textFont(buf[i + 20], prim === PRIM_GLYPH);
      const wantedAlign = prim === PRIM_TEXT ? ALIGN[buf[i + 1]] || 'center' : 'center';
      if (wantedFont !== font) ctx.font = font = wantedFont;
      if (wantedAlign !== align) ctx.textAlign = align = wantedAlign;
      ctx.fillText(text, align === 'left' ? -w / 2 : align === 'right' ? w / 2 : 0, 0);
    } else {
      // Pictures are not shipped on the web yet: a sprite shows as its box, as on the desktop
      // when its file is missing.
      const shape = prim === PRIM_SPRITE ? PRIM_ROUNDED_RECT : prim;
      if (buf[i + 12] > 0 && softness > 0 && shape === PRIM_ROUNDED_RECT) {
        // A soft box is the shadow of the box drawn far off its place: the canvas blurs a rounded
        // box's shadow from pieces it keeps, so any size costs about what a plain fill does. The
        // shadow's offset is in canvas pixels, past the command's turn.
        const turn = -buf[i + 6] * Math.PI / 180;
        ctx.save();
        ctx.translate(SHADOW_FAR, 0);
        shapePath(ctx, shape, w, h, buf[i + 13]);
        ctx.fillStyle = '#000';
        ctx.shadowColor = colour(buf, i + 9);
        ctx.shadowBlur = softness * k;
        ctx.shadowOffsetX = -SHADOW_FAR * k * Math.cos(turn);
        ctx.shadowOffsetY = -SHADOW_FAR * k * Math.sin(turn);
        ctx.fill();
        ctx.restore();
      } else if (buf[i + 12] > 0 && softness > 0) {
        const image = softShape(shape, w, h, buf[i + 13], softness, buf, i + 9, k);
        ctx.globalAlpha = buf[i + 12];
        // The image's box stretched onto the command's, its blurred margin kept as it was made.
        const dw = w + 2 * image.pad, dh = h + 2 * image.pad;
        ctx.drawImage(image.canvas, -dw / 2, -dh / 2, dw, dh);
        ctx.globalAlpha = 1;
      } else if (buf[i + 12] > 0) {
        shapePath(ctx, shape, w, h, buf[i + 13]);
        ctx.fillStyle = colour(buf, i + 9);
        ctx.fill();
      }
      const outline = buf[i + 18];
      if (outline > 0 && buf[i + 17] > 0) {
        // Inside the edge: the path inset by half the line.
        shapePath(ctx, shape, w - outline, h - outline, buf[i + 13] - outline / 2);
        ctx.lineWidth = outline;
        ctx.strokeStyle = colour(buf, i + 14);
        ctx.stroke();
      }
    }
    if (clipped) ctx.restore();
  }
}

// The offline copy fetches every file of the page again: after the first frame, so that it does not
// compete with what the first frame needs.
function keepPageOffline() {
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline copy: ' + e));
  }
}

start().catch((e) => showMessage('the game could not start: ' + e));
