// make web-test: the browser bundle (build-web/site) played in Debian's chromium, headless, its
// WebGL drawn by SwiftShader, driven over the DevTools protocol (playwright-core, pointed at the
// chromium on PATH: no browser is downloaded). Beside it the desktop runner (build/bin/sorvella)
// plays the same scripts with the same seed. Checks:
//   - runner scripts give the same events in the browser as on the desktop (the lines only one host
//     says are left out: see docs/web.md); WEB_TEST_SCRIPTS picks them: "plays" (the default) for
//     every full and rough play under tests/scripts, "all" for every script there, "none", or
//     comma-separated paths under tests/scripts;
//   - the scenes of tests/web/scenes.txt look as on the desktop, within a small tolerance;
//   - the dress-up's share hands the PNG to the Web Share API, or without it downloads it as
//     Sorvella_<date>_<time>.png; analytics hits reach a collection server on loopback that the
//     page's address names, and with that server stopped the play goes on as on the desktop;
//   - before the first touch no sound comes out and none waits to burst out; after it samples flow;
//   - real touch events play title → map → bath, and a touch cancel sends a held tool home;
//   - the settings survive a reload; the back button is the back key; with the server stopped a
//     reload still plays (offline).
// The scripted checks run side by side: WEB_TEST_JOBS browsers (by default a third of the cores,
// at most 4), each playing one script after another. Each browser has its own GPU process, and
// that process's drawing is what bounds a page, so pages of one browser would only take turns.
// Time in a script is stepped, so pages and desktop runs play as fast as they can; both draw at
// 256 × 192 (the design space is stretched onto any canvas, and the events do not depend on it).
// Prints "ok - ..." / "not ok - ..." per check and "N passed, N failed" at the end.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const {execFileSync, spawn} = require('child_process');
const {chromium} = require('playwright-core');
const {serve} = require('./serve.js');

const root = path.resolve(__dirname, '../..');
const site = process.env.WEB_SITE || path.join(root, 'build-web/site');
const desktop = process.env.WEB_DESKTOP || path.join(root, 'build/bin/sorvella');
const scriptsDir = path.join(root, 'tests/scripts');
const port = Number(process.env.WEB_TEST_PORT || 18730 + (process.pid % 200));
const origin = 'http://127.0.0.1:' + port;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'sorvella-web-test-'));
const SCRIPT_TIMEOUT_MS = 20 * 60 * 1000;
const JOBS = Math.max(1, Number(process.env.WEB_TEST_JOBS) || Math.min(4, Math.floor(os.availableParallelism() / 3)));
const PLAY_SIZE = {width: 256, height: 192};

// Lines only one host says: the analytics answer's log lines (when and how a refused loopback
// request fails is the network stack's: libcurl's text and timing on the desktop, the browser's
// fetch here).
const HOST_LINES = /^[0-9.]+ log (POST test1 completed|response code: .*|response failed|error buffer: .*|Success\. Thank You|Http Test, dump data: .*)$/;
// The runner names the script by its path, and a saved picture by its place in the data folder:
// each host's own.
function comparable(lines, dataDir) {
  return lines.filter((l) => l !== '' && !HOST_LINES.test(l))
    .map((l) => l.replace(/ log script \S+:(\d+): /, ' log script SCRIPT:$1: ')
      .split(dataDir + '/').join('DATA/'));
}

// Every full and rough play (or every script, or the ones named), the longest first, so that
// side by side they end close together.
function scriptList() {
  const wanted = process.env.WEB_TEST_SCRIPTS || 'plays';
  if (wanted === 'none') return [];
  if (wanted !== 'all' && wanted !== 'plays') return wanted.split(',').map((s) => s.trim()).filter(Boolean);
  const out = [];
  for (const dir of fs.readdirSync(scriptsDir).sort()) {
    for (const f of fs.readdirSync(path.join(scriptsDir, dir)).sort()) {
      if (f.endsWith('.txt') && (wanted === 'all' || /_(full|rough)\.txt$/.test(f))) out.push(dir + '/' + f);
    }
  }
  const waits = (rel) => fs.readFileSync(path.join(scriptsDir, rel), 'utf8').split('\n')
    .reduce((sum, l) => sum + (Number((l.match(/^\s*wait\s+([0-9.]+)/) || [])[1]) || 0), 0);
  return out.sort((a, b) => waits(b) - waits(a));
}

// A script may say how it is played ("played with `--start party:2 --seed 1`"): both hosts play it so.
function howPlayed(script) {
  const text = fs.readFileSync(script, 'utf8');
  const start = text.match(/--start (\S+?)[`\s]/);
  const seed = text.match(/--start \S+ --seed (\d+)/);
  return {start: start ? start[1] : null, seed: seed ? Number(seed[1]) : 1};
}

// The desktop runner plays a script (its screenshots into shotsDir when given); resolves with its
// exit status, its events and its data folder. Mesa draws on the runner's own thread
// (LP_NUM_THREADS=0), so runs side by side take a core each.
function desktopRun(script, seed, {shotsDir = null, start = null, size = null, env = {}} = {}) {
  const data = fs.mkdtempSync(path.join(work, 'desktop-'));
  const events = path.join(data, 'events.txt');
  let text = fs.readFileSync(script, 'utf8');
  if (shotsDir) text = text.replace(/^(\s*screenshot\s+)(\S+)/gm, (m, a, f) => a + path.join(shotsDir, f));
  const copy = path.join(data, 'script.txt');
  fs.writeFileSync(copy, text);
  const args = ['--headless', '--script', copy, '--seed', String(seed), '--events', events,
    '--data-dir', data].concat(start ? ['--start', start] : [])
    .concat(size ? ['--size', size.width + 'x' + size.height] : []);
  return new Promise((resolve, reject) => {
    // A script's screenshots and dumps with plain names land in its data folder, nowhere else.
    const child = spawn(desktop, args, {cwd: data, stdio: ['ignore', 'ignore', 'pipe'],
      env: {...process.env, LP_NUM_THREADS: '0', ...env}});
    child.stderr.resume();
    child.on('error', reject);
    child.on('close', (status) => resolve({status, events: fs.readFileSync(events, 'utf8').split('\n'), data}));
  });
}

const results = [];
async function check(name, fn) {
  const t0 = Date.now();
  try {
    await fn();
    results.push(true);
    console.log('ok - ' + name + ' (' + ((Date.now() - t0) / 1000).toFixed(1) + ' s)');
  } catch (e) {
    results.push(false);
    console.log('not ok - ' + name + ': ' + (e && e.message ? e.message : e));
  }
}
function assert(ok, why) { if (!ok) throw new Error(why); }

async function newPage(browser, size = {width: 1024, height: 768}, options = {}) {
  const context = await browser.newContext({viewport: size, hasTouch: true, ...options});
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('  page error: ' + e.message));
  return {context, page};
}

// Plays a runner script in a page of its own: `query` is the rest of the page's address
// (script=..., seed=...). `init` runs in the page before anything of it loads; `listen(page)` before
// it loads, and its result goes to `after(page, listened)` once the script is done, while the page
// is still open. Resolves with the exit status, the events and the screenshots (base64), and what
// `after` gave as `after`.
async function playScript(browser, query, size, {init = null, listen = null, after = null} = {}) {
  const {context, page} = await newPage(browser, size);
  try {
    if (init) await context.addInitScript(init);
    const listened = listen ? listen(page) : null;
    if (listened && listened.catch) listened.catch(() => {});  // a failure shows in after()
    await page.goto(origin + '/index.html?nosw&' + query);
    await page.waitForFunction(() => window.sorvellaDone, null, {timeout: SCRIPT_TIMEOUT_MS, polling: 250});
    const got = await page.evaluate(async () => {
      const shots = {};
      for (const [name, blob] of Object.entries(window.sorvellaScreenshots)) {
        const b = new Uint8Array(await blob.arrayBuffer());
        let s = '';
        for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode.apply(null, b.subarray(i, i + 0x8000));
        shots[name] = btoa(s);
      }
      return {status: window.sorvellaStatus, events: window.sorvellaEvents, shots};
    });
    if (after) got.after = await after(page, listened);
    return got;
  } finally {
    await context.close();
  }
}

// The two hosts' events streams agree but for the lines only one says.
function assertSameEvents(want, got) {
  assert(got.status === want.status, 'exit status ' + got.status + ', the desktop\'s ' + want.status);
  const desk = comparable(want.events, want.data), page = comparable(got.events, '/data');
  // At its exit the desktop shuts the game down, and what still sounds is stopped ("sfx stop
  // N" at the last frame's time); the page plays on, so it never says those lines.
  const stamp = (l) => Number(l.split(' ')[0]);
  const extra = desk.slice(page.length);
  const atExit = extra.length && extra.every((l) => stamp(l) === stamp(extra[0])) &&
    (!page.length || stamp(extra[0]) >= stamp(page[page.length - 1]));
  const diff = firstDifference(atExit ? desk.slice(0, page.length) : desk, page);
  assert(!diff, diff);
}

function firstDifference(a, b) {
  for (let i = 0; i < Math.max(a.length, b.length); ++i) {
    if (a[i] !== b[i]) return 'line ' + (i + 1) + ': desktop "' + a[i] + '", browser "' + b[i] + '"';
  }
  return null;
}

// Compares two PNGs (base64) in the page: the mean difference per channel and the share of
// pixels that differ by more than 48 in some channel.
async function compareImages(page, a, b, box) {
  return page.evaluate(async ([a, b, box]) => {
    const load = async (s) => {
      const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + s)).blob());
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return {w: img.width, h: img.height, px: g.getImageData(0, 0, img.width, img.height).data};
    };
    const [x, y] = [await load(a), await load(b)];
    if (x.w !== y.w || x.h !== y.h) return {sizes: [x.w, x.h, y.w, y.h]};
    const [x0, y0, x1, y1] = box || [0, 0, x.w, x.h];
    let sum = 0, far = 0, n = 0;
    for (let j = y0; j < y1; ++j) {
      for (let i = x0; i < x1; ++i) {
        const k = (j * x.w + i) * 4;
        let worst = 0;
        for (let c = 0; c < 3; ++c) {
          const d = Math.abs(x.px[k + c] - y.px[k + c]);
          sum += d;
          worst = Math.max(worst, d);
        }
        if (worst > 48) ++far;
        ++n;
      }
    }
    return {mean: sum / (3 * n), far: far / n};
  }, [a, b, box]);
}

// Real touch input through the DevTools protocol, in design units (y up, 1024 × 768 on a canvas of
// the viewport's size).
function touchInput(cdp, size) {
  const at = (x, y) => [{x: x * size.width / 1024, y: (768 - y) * size.height / 768, id: 1}];
  return {
    start: (x, y) => cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(x, y)}),
    move: (x, y) => cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: at(x, y)}),
    end: () => cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []}),
    cancel: () => cdp.send('Input.dispatchTouchEvent', {type: 'touchCancel', touchPoints: []}),
    tap: async function (x, y) { await this.start(x, y); await this.end(); },
  };
}
async function waitForLine(page, pattern, timeout = 60000) {
  await page.waitForFunction((p) => window.sorvellaEvents.some((l) => new RegExp(p).test(l)), pattern.source,
    {timeout, polling: 100});
}
async function scene(page) {
  return page.evaluate(() => {
    const s = window.sorvellaEvents.filter((l) => / scene /.test(l));
    return s.length ? s[s.length - 1].replace(/^.* scene /, '') : null;
  });
}
async function waitForScene(page, name, timeout = 60000) {
  await page.waitForFunction((n) => {
    const s = window.sorvellaEvents.filter((l) => / scene /.test(l));
    return s.length && s[s.length - 1].endsWith(' scene ' + n);
  }, name, {timeout, polling: 100});
}
const pause = (ms) => new Promise((r) => setTimeout(r, ms));


// An analytics collection server on loopback: records the path and query of every hit (and lets
// the page read its answer, as a collector serving browsers does).
function collectServer() {
  const hits = [];
  const server = http.createServer((req, res) => {
    hits.push(req.url);
    res.writeHead(200, {'Content-Type': 'text/plain', 'Access-Control-Allow-Origin': '*'}).end('ok');
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    hits, endpoint: 'http://127.0.0.1:' + server.address().port,
    close: () => new Promise((r) => server.close(r)),
  })));
}
// The width and height a PNG's header gives; null when the bytes are not a PNG.
function pngSize(bytes) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (bytes.length < 24 || !bytes.subarray(0, 8).equals(signature) || bytes.toString('latin1', 12, 16) !== 'IHDR') return null;
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}
const PICTURE_NAME = /^Sorvella_\d{8}_\d{6}\.png$/;
// The Web Share API as a browser with a share sheet has it: what it is handed is kept on window.
const WITH_SHARE_SHEET = () => {
  window.testShared = [];
  Object.defineProperty(Navigator.prototype, 'canShare', {configurable: true, value: (d) => !!(d && d.files && d.files.length)});
  Object.defineProperty(Navigator.prototype, 'share', {configurable: true, value: async (d) => {
    for (const f of d.files) {
      const b = new Uint8Array(await f.arrayBuffer());
      let s = '';
      for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode.apply(null, b.subarray(i, i + 0x8000));
      window.testShared.push({name: f.name, type: f.type, png: btoa(s)});
    }
  }});
};
// A browser without it.
const WITHOUT_SHARE_SHEET = () => {
  Object.defineProperty(Navigator.prototype, 'canShare', {configurable: true, value: undefined});
  Object.defineProperty(Navigator.prototype, 'share', {configurable: true, value: undefined});
};
// Taps the sound the page makes: whatever is connected to the audio destination goes through an
// analyser first (window.testTaps), before any of the game's code runs.
const TAP_AUDIO = () => {
  window.testTaps = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const tap = this.context.createAnalyser();
      tap.fftSize = 2048;
      connect.call(this, tap);
      window.testTaps.push(tap);
      return connect.call(tap, target, ...rest);
    }
    return connect.call(this, target, ...rest);
  };
};
// Evaluates in the page over the DevTools protocol as a plain script: playwright's own
// evaluations count as a user's gesture, which would let sound start without a touch.
async function inPage(cdp, expression) {
  const r = await cdp.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
  if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception ? r.exceptionDetails.exception.description : r.exceptionDetails.text);
  return r.result.value;
}
async function untilInPage(cdp, expression, what, timeoutMs = 60000) {
  for (const end = Date.now() + timeoutMs; Date.now() < end; await pause(100)) {
    if (await inPage(cdp, expression)) return;
  }
  throw new Error('gave up waiting for ' + what);
}
// The loudest sample the taps hold now (their last 2048), the audio context's state and how many
// effects the mixer holds as sounding.
async function heard(cdp) {
  return inPage(cdp, `(() => {
    let peak = 0;
    for (const tap of window.testTaps) {
      const a = new Float32Array(tap.fftSize);
      tap.getFloatTimeDomainData(a);
      for (const x of a) peak = Math.max(peak, Math.abs(x));
    }
    const c = Module.SDL2 && Module.SDL2.audioContext;
    return {peak, taps: window.testTaps.length, state: c ? c.state : 'none', sounding: Module._sorvella_effects_sounding()};
  })()`);
}

// `extra`: more switches for chromium.
function launch(extra = []) {
  return chromium.launch({
    executablePath: process.env.WEB_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding'].concat(extra),
  });
}
// Runs the checks `jobs` at a time, each worker in a browser of its own.
async function sideBySide(tasks, jobs) {
  let next = 0;
  await Promise.all(Array.from({length: Math.min(jobs, tasks.length)}, async () => {
    const browser = await launch();
    try {
      while (next < tasks.length) {
        const t = tasks[next++];
        await check(t.name, () => t.run(browser));
      }
    } finally {
      await browser.close();
    }
  }));
}

// The scripted checks, each on its own page.
function scriptedChecks() {
  const tasks = scriptList().map((rel) => ({
    name: 'the browser plays ' + rel + ' as the desktop does',
    run: async (browser) => {
      const how = howPlayed(path.join(scriptsDir, rel));
      const [want, got] = await Promise.all([
        desktopRun(path.join(scriptsDir, rel), how.seed, {start: how.start, size: PLAY_SIZE}),
        playScript(browser, 'seed=' + how.seed + (how.start ? '&start=' + how.start : '') + '&script=/scripts/' + rel, PLAY_SIZE),
      ]);
      assertSameEvents(want, got);
    },
  }));

  if (!process.env.WEB_TEST_NO_SHOTS) tasks.push({
    name: 'each scene looks as on the desktop',
    run: async (browser) => {
      const shots = fs.mkdtempSync(path.join(work, 'shots-'));
      const [want, got] = await Promise.all([
        desktopRun(path.join(__dirname, 'scenes.txt'), 1, {shotsDir: shots}),
        playScript(browser, 'seed=1&script=/webtest/scenes.txt', {width: 1024, height: 768}),
      ]);
      assert(want.status === 0, 'the desktop failed its screenshots');
      const {context, page} = await newPage(browser);
      const bad = [];
      try {
        for (const name of ['title.png', 'map.png', 'bath.png']) {
          assert(got.shots[name], 'the browser made no ' + name);
          const d = await compareImages(page, fs.readFileSync(path.join(shots, name)).toString('base64'), got.shots[name]);
          if (d.sizes) bad.push(name + ' sizes ' + d.sizes.join(','));
          else if (d.mean > 3 || d.far > 0.01) bad.push(name + ' mean ' + d.mean.toFixed(2) + ', far ' + (100 * d.far).toFixed(2) + '%');
          else console.log('  ' + name + ': mean difference ' + d.mean.toFixed(2) + ', ' + (100 * d.far).toFixed(2) + '% of pixels far off');
        }
      } finally {
        await context.close();
      }
      assert(!bad.length, bad.join('; '));
    },
  });

  // The dress-up's share in the browser as it is on a device, and its analytics hits going to a
  // collection server the page's address names. The shared picture is the desktop's.
  const shareScript = path.join(__dirname, 'share.txt');
  const shareQuery = (endpoint) => 'seed=1&start=dress-up&share&analytics=' + encodeURIComponent(endpoint) +
    '&script=/webtest/share.txt';
  const desktopShare = async (endpoint) => {
    const want = await desktopRun(shareScript, 1, {start: 'dress-up', size: PLAY_SIZE,
      env: {SORVELLA_ANALYTICS_ENDPOINT: endpoint}});
    const dir = path.join(want.data, 'shared');
    const files = fs.existsSync(dir) ? fs.readdirSync(dir) : [];
    assert(files.length === 1, 'the desktop shared ' + files.length + ' pictures');
    want.picture = fs.readFileSync(path.join(dir, files[0]));
    return want;
  };
  // Both hosts play it, sending their hits to `endpoint`; `options` are the page's (playScript).
  const playShare = (browser, endpoint, options) => Promise.all([desktopShare(endpoint),
    playScript(browser, shareQuery(endpoint), PLAY_SIZE, options)]);
  const samePicture = async (browser, desk, png) => {
    const size = pngSize(png), deskSize = pngSize(desk);
    assert(size, 'what was shared is not a PNG');
    assert(size.join('x') === deskSize.join('x'), 'the picture is ' + size.join('x') + ', the scene ' + deskSize.join('x'));
    const {context, page} = await newPage(browser);
    try {
      const d = await compareImages(page, desk.toString('base64'), png.toString('base64'));
      assert(d.mean <= 3 && d.far <= 0.01, 'the picture is not the desktop\'s: mean difference ' +
        d.mean.toFixed(2) + ', ' + (100 * d.far).toFixed(2) + '% of pixels far off');
    } finally {
      await context.close();
    }
  };
  tasks.push({
    name: 'the dress-up\'s share hands the PNG to the Web Share API; analytics hits reach the collection server the page names',
    run: async (browser) => {
      const collect = await collectServer();
      try {
        const [want, got] = await playShare(browser, collect.endpoint,
          {init: WITH_SHARE_SHEET, after: (page) => page.evaluate(() => window.testShared)});
        assertSameEvents(want, got);
        const shared = got.after;
        assert(shared.length === 1, 'the share sheet was handed ' + shared.length + ' files');
        assert(PICTURE_NAME.test(shared[0].name) && shared[0].type === 'image/png',
          'the share sheet was handed ' + shared[0].name + ' (' + shared[0].type + ')');
        await samePicture(browser, want.picture, Buffer.from(shared[0].png, 'base64'));
        // Each host sent its hits, in the same order, each the URL its events stream shows.
        const sent = (lines) => lines.filter((l) => / analytics /.test(l)).map((l) => l.replace(/^.* analytics /, ''));
        const pageHits = sent(got.events).map((u) => u.slice(collect.endpoint.length));
        assert(pageHits.length >= 1 && pageHits.every((h) => h.startsWith('/collect?v=1&')), 'hits: ' + pageHits.join(' '));
        assert(JSON.stringify(sent(got.events)) === JSON.stringify(sent(want.events)), 'the hosts sent other hits');
        // Both hosts sent them to this server.
        assert(JSON.stringify([...collect.hits].sort()) === JSON.stringify(pageHits.concat(pageHits).sort()),
          'the server got ' + collect.hits.join(' ') + '; each host sent ' + pageHits.join(' '));
        assert(got.events.some((l) => / log Success\. Thank You$/.test(l)), 'the page read no answer');
      } finally {
        await collect.close();
      }
    },
  });
  tasks.push({
    name: 'without the Web Share API the picture downloads as Sorvella_<date>_<time>.png; a hit to a stopped server costs nothing',
    run: async (browser) => {
      const collect = await collectServer();
      await collect.close();  // nobody listens there any more
      const [want, got] = await playShare(browser, collect.endpoint, {init: WITHOUT_SHARE_SHEET,
        listen: (page) => page.waitForEvent('download', {timeout: SCRIPT_TIMEOUT_MS}),
        after: async (page, downloaded) => {
          const download = await downloaded;
          return {name: download.suggestedFilename(), png: fs.readFileSync(await download.path())};
        }});
      assertSameEvents(want, got);
      assert(got.events.some((l) => / log response failed$/.test(l)), 'no hit failed');
      assert(PICTURE_NAME.test(got.after.name), 'the download is named ' + got.after.name);
      await samePicture(browser, want.picture, got.after.png);
    },
  });
  return tasks;
}

(async () => {
  assert(fs.existsSync(path.join(site, 'sorvella.wasm')), 'no bundle in ' + site + ' (make web)');
  assert(fs.existsSync(desktop), 'no desktop runner ' + desktop + ' (make build)');
  let server = await serve({root: site, port, mounts: {'/scripts': scriptsDir, '/webtest': __dirname}});
  let browser = null;
  try {
    const t0 = Date.now();
    await sideBySide(scriptedChecks(), JOBS);
    console.log('  the scripted checks took ' + ((Date.now() - t0) / 1000).toFixed(0) + ' s, ' + JOBS + ' side by side');

    // Play by hand: real touches, sound, the back button, a reload, offline.
    // Sound waits for the page's first gesture, as in a tablet's browser (chromium's own rule,
    // named here so that no other default lets the page sound at once).
    browser = await launch(['--autoplay-policy=document-user-activation-required']);
    const size = {width: 1024, height: 768};
    const {context, page} = await newPage(browser, size);
    await context.addInitScript(TAP_AUDIO);
    const cdp = await context.newCDPSession(page);
    const touch = touchInput(cdp, size);
    await check('no sound before the first touch and none waiting to burst out; samples flow after it', async () => {
      await page.goto(origin + '/index.html?events=console&seed=1');
      // The title's voice is asked for at once; the title takes touches 1.5 s in.
      await untilInPage(cdp, 'window.sorvellaEvents.some((l) => / sfx play \\d+ "sorvella\\.mp3"$/.test(l)) && ' +
        'window.sorvellaEvents.some((l) => / host mainScreenTrue/.test(l))', 'the title');
      const before = await heard(cdp);
      assert(before.taps >= 1, 'nothing is connected to the audio destination');
      assert(before.state === 'suspended', 'the audio context is ' + before.state + ' before the first touch');
      assert(before.peak === 0, 'sound came out before the first touch (peak ' + before.peak + ')');
      assert(before.sounding >= 1, 'the title\'s voice is not held while the browser holds sound back');
      await touch.tap(900, 420);  // nothing there: the touch only lets sound start
      await untilInPage(cdp, 'Module.SDL2.audioContext.state === "running"', 'sound to start', 10000);
      const after = await heard(cdp);
      assert(after.sounding === 0, after.sounding + ' effects asked for before the touch still sound after it');
      let peak = 0;
      for (let i = 0; i < 30 && peak < 0.01; ++i) {
        await pause(100);
        peak = Math.max(peak, (await heard(cdp)).peak);
      }
      assert(peak >= 0.01, 'the title\'s music does not come out after the first touch (peak ' + peak + ')');
      await pause(2500);  // the title answers one tap per 2.4 s
      await touch.tap(507, 550);  // the title: her voice
      await waitForLine(page, / sfx play (?!1 )\d+ "sorvella\.mp3"$/);
      assert((await heard(cdp)).sounding >= 1, 'the title\'s voice does not sound after the unlock');
    });

    await check('real touches play title → map → bath', async () => {
      await pause(2500);  // the title answers one tap per 2.4 s
      await touch.tap(415, 140);  // play
      await waitForScene(page, 'LevelScreen');
      await pause(2200);  // the map's back key and places answer after its opening
      await touch.tap(183, 227);  // the bathtub
      await waitForScene(page, 'BathView');
    });
    await check('a touch cancel sends a held tool home', async () => {
      await pause(3500);
      const home = await page.screenshot();
      const box = [799 - 60, 768 - 187 - 60, 799 + 60, 768 - 187 + 60];  // the flower tray
      await touch.start(799, 187);
      // Up and to the right, away from the tub (over it the tray would pour its flowers).
      for (let i = 1; i <= 10; ++i) await touch.move(799 + 15 * i, 187 + 20 * i);
      await pause(300);
      const held = await page.screenshot();
      await touch.cancel();
      await pause(2000);
      const back = await page.screenshot();
      const moved = await compareImages(page, home.toString('base64'), held.toString('base64'), box);
      const returned = await compareImages(page, home.toString('base64'), back.toString('base64'), box);
      assert(moved.mean > 8, 'the tray did not follow the finger (difference ' + moved.mean.toFixed(1) + ')');
      assert(returned.mean < moved.mean / 3, 'the tray is not home after the cancel (difference ' +
        returned.mean.toFixed(1) + ', held ' + moved.mean.toFixed(1) + ')');
    });

    await check('the back button is the back key', async () => {
      await page.goBack();
      await waitForScene(page, 'LevelScreen');
      assert(page.url().includes('index.html'), 'the page left the game: ' + page.url());
    });

    await check('the settings survive a reload', async () => {
      // The language pop-up on the title: the last flag chooses Hindi (9), which is stored.
      await page.goto(origin + '/index.html?nosw&seed=1&script=/webtest/language.txt');
      await page.waitForFunction(() => window.sorvellaDone, null, {timeout: SCRIPT_TIMEOUT_MS});
      const stored = await page.evaluate(() => window.sorvellaEvents.filter((l) => / store /.test(l)));
      assert(stored.some((l) => /MyMultiLanguageID=/.test(l)), 'no language stored: ' + stored.join(' | '));
      const id = stored.filter((l) => /MyMultiLanguageID=/.test(l)).pop().replace(/.*=/, '');
      await page.goto(origin + '/index.html?events=console&seed=1');
      await waitForLine(page, new RegExp('log LanguageID = ' + id + ' '));
    });

    await check('with the server stopped a reload still plays (offline)', async () => {
      await page.goto(origin + '/index.html?events=console');
      await page.evaluate(async () => { await navigator.serviceWorker.ready; });
      await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, {timeout: 30000})
        .catch(async () => { await page.reload(); });
      await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, {timeout: 30000});
      await new Promise((r) => {
        server.close(r);
        server.closeAllConnections();  // the browser's kept-alive ones too
      });
      server = null;
      await page.reload();
      await waitForScene(page, 'MainScreen');
    });
    await context.close();
  } finally {
    if (browser) await browser.close();
    if (server) server.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
  const passed = results.filter(Boolean).length;
  console.log(passed + ' passed, ' + (results.length - passed) + ' failed');
  process.exit(passed === results.length ? 0 : 1);
})().catch((e) => {
  console.log('web-test: ' + (e && e.stack ? e.stack : e));
  console.log('0 passed, 1 failed');
  process.exit(1);
});
