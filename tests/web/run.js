// make web-test: the browser bundle (build-web/site) played in Debian's chromium, headless, its
// WebGL drawn by SwiftShader, driven over the DevTools protocol (playwright-core, pointed at the
// chromium on PATH: no browser is downloaded). Beside it the desktop runner (build/bin/sorvella)
// plays the same scripts with the same seed. Checks:
//   - runner scripts give the same events in the browser as on the desktop (the lines only one host
//     says are left out: see docs/web.md); WEB_TEST_SCRIPTS picks them (comma-separated paths
//     under tests/scripts, or "all" for every play there), a short play by default;
//   - the scenes of tests/web/scenes.txt look as on the desktop, within a small tolerance;
//   - real touch events play title → map → bath, and a touch cancel sends a held tool home;
//   - the settings survive a reload; the back button is the back key; with the server stopped a
//     reload still plays (offline); the audio context runs after the first touch and samples flow.
// Prints "ok - ..." / "not ok - ..." per check and "N passed, N failed" at the end.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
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

function scriptList() {
  const wanted = process.env.WEB_TEST_SCRIPTS || 'bath/bath_full.txt';
  if (wanted === 'none') return [];
  if (wanted !== 'all') return wanted.split(',').map((s) => s.trim()).filter(Boolean);
  const out = [];
  for (const dir of fs.readdirSync(scriptsDir).sort()) {
    for (const f of fs.readdirSync(path.join(scriptsDir, dir)).sort()) {
      if (f.endsWith('.txt')) out.push(dir + '/' + f);
    }
  }
  return out;
}

// A script may say how it is played ("played with `--start party:2 --seed 1`"): both hosts play it so.
function howPlayed(script) {
  const text = fs.readFileSync(script, 'utf8');
  const start = text.match(/--start (\S+?)[`\s]/);
  const seed = text.match(/--start \S+ --seed (\d+)/);
  return {start: start ? start[1] : null, seed: seed ? Number(seed[1]) : 1};
}

function desktopRun(script, seed, shotsDir, start) {
  const data = fs.mkdtempSync(path.join(work, 'desktop-'));
  const events = path.join(data, 'events.txt');
  let text = fs.readFileSync(script, 'utf8');
  if (shotsDir) text = text.replace(/^(\s*screenshot\s+)(\S+)/gm, (m, a, f) => a + path.join(shotsDir, f));
  const copy = path.join(data, 'script.txt');
  fs.writeFileSync(copy, text);
  let status = 0;
  try {
    execFileSync(desktop, ['--headless', '--script', copy, '--seed', String(seed), '--events', events,
      '--data-dir', data].concat(start ? ['--start', start] : []),
    // A script's screenshots and dumps with plain names land in its data folder, nowhere else.
    {cwd: data, stdio: ['ignore', 'ignore', 'pipe']});
  } catch (e) {
    status = e.status;
  }
  return {status, events: fs.readFileSync(events, 'utf8').split('\n'), data};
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

async function playScript(browser, rel, seed, size, start) {
  const {context, page} = await newPage(browser, size);
  try {
    await page.goto(origin + '/index.html?nosw&seed=' + seed + (start ? '&start=' + start : '') +
      '&script=/scripts/' + rel);
    await page.waitForFunction(() => window.sorvellaDone, null, {timeout: SCRIPT_TIMEOUT_MS, polling: 250});
    return await page.evaluate(async () => {
      const shots = {};
      for (const [name, blob] of Object.entries(window.sorvellaScreenshots)) {
        const b = new Uint8Array(await blob.arrayBuffer());
        let s = '';
        for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode.apply(null, b.subarray(i, i + 0x8000));
        shots[name] = btoa(s);
      }
      return {status: window.sorvellaStatus, events: window.sorvellaEvents, shots};
    });
  } finally {
    await context.close();
  }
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

(async () => {
  assert(fs.existsSync(path.join(site, 'sorvella.wasm')), 'no bundle in ' + site + ' (make web)');
  assert(fs.existsSync(desktop), 'no desktop runner ' + desktop + ' (make build)');
  let server = await serve({root: site, port, mounts: {'/scripts': scriptsDir, '/webtest': __dirname}});
  const browser = await chromium.launch({
    executablePath: process.env.WEB_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
  });
  try {
    // Event streams: a smaller canvas draws the same game four times faster.
    for (const rel of scriptList()) {
      await check('the browser plays ' + rel + ' as the desktop does', async () => {
        const how = howPlayed(path.join(scriptsDir, rel));
        const want = desktopRun(path.join(scriptsDir, rel), how.seed, null, how.start);
        const got = await playScript(browser, rel, how.seed, {width: 512, height: 384}, how.start);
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
      });
    }

    if (!process.env.WEB_TEST_NO_SHOTS) await check('each scene looks as on the desktop', async () => {
      const shots = fs.mkdtempSync(path.join(work, 'shots-'));
      const want = desktopRun(path.join(__dirname, 'scenes.txt'), 1, shots);
      assert(want.status === 0, 'the desktop failed its screenshots');
      const {context, page} = await newPage(browser);
      try {
        await page.goto(origin + '/index.html?nosw&seed=1&script=/webtest/scenes.txt');
        await page.waitForFunction(() => window.sorvellaDone, null, {timeout: SCRIPT_TIMEOUT_MS, polling: 250});
      } finally { /* the page stays open for the comparison */ }
      const got = await page.evaluate(async () => {
        const out = {};
        for (const [n, blob] of Object.entries(window.sorvellaScreenshots)) {
          const b = new Uint8Array(await blob.arrayBuffer());
          let s = '';
          for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode.apply(null, b.subarray(i, i + 0x8000));
          out[n] = btoa(s);
        }
        return out;
      });
      const bad = [];
      for (const name of ['title.png', 'map.png', 'bath.png']) {
        assert(got[name], 'the browser made no ' + name);
        const d = await compareImages(page, fs.readFileSync(path.join(shots, name)).toString('base64'), got[name]);
        if (d.sizes) bad.push(name + ' sizes ' + d.sizes.join(','));
        else if (d.mean > 3 || d.far > 0.01) bad.push(name + ' mean ' + d.mean.toFixed(2) + ', far ' + (100 * d.far).toFixed(2) + '%');
        else console.log('  ' + name + ': mean difference ' + d.mean.toFixed(2) + ', ' + (100 * d.far).toFixed(2) + '% of pixels far off');
      }
      await context.close();
      assert(!bad.length, bad.join('; '));
    });

    // Play by hand: real touches, the back button, a reload, offline.
    const size = {width: 1024, height: 768};
    const {context, page} = await newPage(browser, size);
    const cdp = await context.newCDPSession(page);
    const touch = touchInput(cdp, size);
    await check('real touches play title → map → bath; sound runs after the first touch', async () => {
      await page.goto(origin + '/index.html?events=console&seed=1');
      await waitForScene(page, 'MainScreen');
      await page.waitForFunction(() => window.sorvellaEvents.some((l) => / host mainScreenTrue/.test(l)),
        null, {timeout: 30000});  // the title takes touches 2 s in
      await pause(700);
      await touch.tap(415, 140);  // play
      await waitForScene(page, 'LevelScreen');
      const audio = await page.evaluate(async () => {
        const a = Module.SDL2 && Module.SDL2.audioContext;
        if (!a) return {state: 'none'};
        const t0 = a.currentTime;
        await new Promise((r) => setTimeout(r, 500));
        return {state: a.state, advanced: a.currentTime - t0};
      });
      assert(audio.state === 'running', 'the audio context is ' + audio.state + ' after the first touch');
      assert(audio.advanced > 0.2, 'audio time advanced only ' + audio.advanced + ' s in 0.5 s');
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
      await new Promise((r) => server.close(r));
      server = null;
      await page.reload();
      await waitForScene(page, 'MainScreen');
    });
    await context.close();
  } finally {
    await browser.close();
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
