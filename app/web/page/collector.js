// Sends the game's analytics lines to the collector the content names (analytics.collectorUrl):
// batches of newline-separated JSON posted every SEND_EVERY_MS and, as the page is hidden, handed
// to the browser with sendBeacon, which outlives the page. Lines wait in browser storage until the
// collector has acknowledged them, so a reload or an offline stretch loses none; a failed send is
// tried again after a pause that doubles up to a minute. Only when the lines outgrow the room the
// three client logs had without a collector are the oldest dropped, and counted.
//
// A batch is fixed once made: its id names its first and last line (session and seq), and every
// try sends the same lines under the same id, so the collector can drop a batch it already has
// (a beacon is never answered, so the next visit sends its batch again).
'use strict';

const LetterloftCollector = (() => {
  // The unsent lines, after one line that names the batch made of their head: one value, so the
  // record and the lines it counts are always written together.
  const OUTBOX_KEY = 'letterloft-analytics.outbox';
  const DROPPED_KEY = 'letterloft-analytics.dropped';
  const SEND_EVERY_MS = 10000;
  const FIRST_RETRY_MS = 1000, LAST_RETRY_MS = 60000;
  // A send the network leaves unanswered (a phone between cells, a stalled connection) is given up
  // after this and tried again, or it would hold back every later batch.
  const SEND_TIMEOUT_MS = 15000;
  // A beacon carries at most 64 KB; a batch stays below that with room for the request.
  const BATCH_LINES = 500, BATCH_CHARS = 60 * 1024;

  function readNumber(key) {
    const n = Number(localStorage.getItem(key));
    return Number.isFinite(n) && n > 0 ? n : 0;
  }

  function lineId(line) {
    try {
      const j = JSON.parse(line);
      return `${j.session}:${j.seq}`;
    } catch (e) {
      return '?';
    }
  }

  // `url`: the collector; `allowed()`: the player's switch; `pull()`: hands over the lines the
  // game has written since (through add); `keptChars`: the storage the lines may take.
  function create(url, allowed, pull, keptChars) {
    const [record, ...lines] = (localStorage.getItem(OUTBOX_KEY) || 'null').split('\n').filter((l) => l.length > 0);
    let chars = lines.reduce((n, l) => n + l.length + 1, 0);
    let batch = null;  // {id, count}: the head of `lines` as it was first sent
    try {
      const b = JSON.parse(record || 'null');
      if (b && typeof b.id === 'string' && b.count > 0 && b.count <= lines.length) batch = b;
    } catch (e) {
      // a damaged record: the head makes a new batch
    }
    const stats = {written: 0, acknowledged: 0, dropped: readNumber(DROPPED_KEY), sends: 0, failures: 0, beacons: 0,
                   pending: () => lines.length};
    let sending = false, retryMs = 0, retryTimer = null;
    // False while the storage's room is the progress's: then nothing of ours is written there, and
    // what was is taken away, so that a reload cannot send again what the collector already has.
    let mayKeep = true;

    function persist() {
      if (!mayKeep) {
        localStorage.removeItem(OUTBOX_KEY);
        return;
      }
      try {
        localStorage.setItem(OUTBOX_KEY, [JSON.stringify(batch), ...lines].join('\n') + '\n');
        localStorage.setItem(DROPPED_KEY, String(stats.dropped));
      } catch (e) {
        // Full: the lines still wait in memory and go out from there; only a reload loses them.
        console.warn('cannot keep the unsent analytics lines: ' + e);
      }
    }

    function headBatch() {
      if (!batch) {
        let count = 0, size = 0;
        while (count < lines.length && count < BATCH_LINES && (count === 0 || size + lines[count].length + 1 <= BATCH_CHARS)) {
          size += lines[count].length + 1;
          ++count;
        }
        batch = {id: `${lineId(lines[0])}-${lineId(lines[count - 1])}`, count};
        persist();
      }
      return {id: batch.id, body: lines.slice(0, batch.count).join('\n') + '\n'};
    }

    // The lines dropped so far go with every batch, so the collector can tell what never came.
    const target = (id) => `${url}${url.includes('?') ? '&' : '?'}batch=${encodeURIComponent(id)}&dropped=${stats.dropped}`;

    function acknowledged() {
      lines.splice(0, batch.count).forEach((l) => { chars -= l.length + 1; });
      stats.acknowledged += batch.count;
      batch = null;
      retryMs = 0;
      persist();
    }

    function retryLater() {
      ++stats.failures;
      retryMs = Math.min(retryMs ? retryMs * 2 : FIRST_RETRY_MS, LAST_RETRY_MS);
      clearTimeout(retryTimer);
      retryTimer = setTimeout(() => { retryTimer = null; send(); }, retryMs);
    }

    // One batch at a time, so the collector gets them in order; the next follows an acknowledgement.
    function send() {
      if (sending || retryTimer !== null || !allowed()) return;
      pull();
      if (!lines.length) return;
      const {id, body} = headBatch();
      sending = true;
      ++stats.sends;
      const abort = new AbortController();
      const timeout = setTimeout(() => abort.abort(new Error(`no answer in ${SEND_TIMEOUT_MS} ms`)), SEND_TIMEOUT_MS);
      fetch(target(id), {method: 'POST', headers: {'Content-Type': 'application/x-ndjson'}, body, signal: abort.signal})
        .then((response) => {
          clearTimeout(timeout);
          sending = false;
          if (!response.ok) throw new Error(`collector answered ${response.status}`);
          if (batch && batch.id === id) acknowledged();
          send();
        })
        .catch((e) => {
          clearTimeout(timeout);
          sending = false;
          console.warn('analytics not sent, tried again later: ' + e);
          retryLater();
        });
    }

    return {
      stats,
      // Newline-terminated lines as the game wrote them; `keep`: false while the storage's room is
      // the progress's (they still wait in memory).
      add(text, keep) {
        mayKeep = keep;
        for (const line of text.split('\n')) {
          if (!line) continue;
          lines.push(line);
          chars += line.length + 1;
          ++stats.written;
        }
        let cut = 0;
        while (chars > keptChars && cut < lines.length - 1) chars -= lines[cut++].length + 1;
        if (cut) {
          lines.splice(0, cut);
          stats.dropped += cut;
          // The head batch keeps its id for the lines it has left: the collector drops it as a
          // repeat if it already has the whole, and takes what is left if it has none of it.
          if (batch) {
            batch.count -= cut;
            if (batch.count <= 0) batch = null;
          }
          console.warn(`analytics: ${cut} unsent lines dropped, the oldest, to keep within the storage`);
        }
        persist();
      },
      // The page is being hidden: the head batch goes with the beacon, unanswered, so it stays
      // until a later send is acknowledged.
      hide() {
        if (!allowed() || !navigator.sendBeacon) return;
        pull();
        if (!lines.length) return;
        const {id, body} = headBatch();
        let queued = false;
        try {
          queued = navigator.sendBeacon(target(id), new Blob([body], {type: 'application/x-ndjson'}));
        } catch (e) {
          // Some browsers refuse that type across origins without a preflight; the collector reads
          // the body the same way as plain text.
          queued = navigator.sendBeacon(target(id), new Blob([body], {type: 'text/plain'}));
        }
        if (queued) ++stats.beacons;
      },
      start() {
        setInterval(send, SEND_EVERY_MS);
        // Back online: no need to wait out the pause.
        window.addEventListener('online', () => {
          clearTimeout(retryTimer);
          retryTimer = null;
          retryMs = 0;
          send();
        });
        send();
      },
      send,
    };
  }

  return {create};
})();
