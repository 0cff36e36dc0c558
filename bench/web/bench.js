// make web-bench: the browser bundle's size and speed beside the desktop's (figures, not checks).
//   - .wasm + .js compressed (gzip -9) and the asset package, fetched once;
//   - first frame from navigation on loopback, with a cold cache and warm (service worker);
//   - the busiest frame of each scene and of each scene change (the 1.5 s after it starts), in
//     the browser (frames=page) and on the desktop (--frame-times), playing the same script.
// WEB_BENCH_SCRIPT picks the play (a path under tests/scripts; menus/places.txt by default).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const root = path.resolve(__dirname, '../..');
const {chromium} = require(path.join(root, 'tests/web/node_modules/playwright-core'));
const {serve} = require(path.join(root, 'tests/web/serve.js'));
const site = path.join(root, 'build-web/site');
const rel = process.env.WEB_BENCH_SCRIPT || 'menus/places.txt';
const port = 18930 + (process.pid % 50);
const origin = 'http://127.0.0.1:' + port;

const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
function sizes() {
  const code = ['sorvella.wasm', 'sorvella.js'].map((f) => fs.readFileSync(path.join(site, f)));
  const gz = code.reduce((s, b) => s + zlib.gzipSync(b, {level: 9}).length, 0);
  const data = fs.statSync(path.join(site, 'sorvella.data')).size;
  console.log('.wasm + .js: ' + mb(code[0].length + code[1].length) + ', gzip -9 ' + mb(gz));
  console.log('asset package: ' + mb(data) + ' (fetched once, then kept by the service worker)');
}

async function firstFrame(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const look = () => {
      if ((window.sorvellaEvents || []).some((l) => / scene MainScreen$/.test(l))) {
        requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
      } else {
        setTimeout(look, 2);
      }
    };
    look();
  }));
}

// Per scene: the busiest frame while it shows, and the busiest of the 1.5 s after it started.
function busiest(frames, sceneStarts) {
  const out = {};
  for (let i = 0; i < sceneStarts.length; ++i) {
    const [t0, name] = sceneStarts[i];
    const t1 = i + 1 < sceneStarts.length ? sceneStarts[i + 1][0] : Infinity;
    const e = out[name] || (out[name] = {frame: 0, change: 0});
    for (const [t, ms] of frames) {
      if (t > t0 && t <= t1) e.frame = Math.max(e.frame, ms);
      if (t > t0 && t <= t0 + 1.5) e.change = Math.max(e.change, ms);
    }
  }
  return out;
}
const scenesOf = (lines) => lines.map((l) => l.match(/^([0-9.]+) scene (\S+)$/)).filter(Boolean)
  .map((m) => [Number(m[1]), m[2]]);

(async () => {
  sizes();
  const server = await serve({root: site, port, mounts: {'/scripts': path.join(root, 'tests/scripts')}});
  const browser = await chromium.launch({
    executablePath: execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
  try {
    const context = await browser.newContext({viewport: {width: 1024, height: 768}});
    const page = await context.newPage();
    await page.goto(origin + '/index.html?events=console');
    const cold = await firstFrame(page);
    await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    await page.reload();
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, {timeout: 60000});
    await page.reload();
    const warm = await firstFrame(page);
    console.log('first frame from navigation: cold cache ' + (cold / 1000).toFixed(2) + ' s, warm ' +
      (warm / 1000).toFixed(2) + ' s');
    await context.close();

    const ctx = await browser.newContext({viewport: {width: 1024, height: 768}});
    const p = await ctx.newPage();
    await p.goto(origin + '/index.html?nosw&seed=1&frames=page&script=/scripts/' + rel);
    await p.waitForFunction(() => window.sorvellaDone, null, {timeout: 30 * 60000, polling: 500});
    const web = await p.evaluate(() => ({frames: window.sorvellaFrameTimes, events: window.sorvellaEvents}));
    await ctx.close();

    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sorvella-web-bench-'));
    execFileSync(path.join(root, 'build/bin/sorvella'), ['--headless', '--script',
      path.join(root, 'tests/scripts', rel), '--seed', '1', '--events', path.join(dir, 'events.txt'),
      '--data-dir', dir, '--frame-times', path.join(dir, 'frames.txt')], {stdio: 'ignore'});
    const deskFrames = fs.readFileSync(path.join(dir, 'frames.txt'), 'utf8').split('\n')
      .filter((l) => l && l[0] !== '#').map((l) => l.split(' ').map(Number))
      .map(([t, u, d, s]) => [t, u + d + s]);
    const deskEvents = fs.readFileSync(path.join(dir, 'events.txt'), 'utf8').split('\n');
    fs.rmSync(dir, {recursive: true, force: true});

    const w = busiest(web.frames, scenesOf(web.events));
    const d = busiest(deskFrames, scenesOf(deskEvents));
    console.log('frame times (ms) playing ' + rel + ': scene, busiest frame browser / desktop, ' +
      'busiest frame of its scene change browser / desktop');
    for (const name of Object.keys(w)) {
      const dd = d[name] || {frame: NaN, change: NaN};
      console.log('  ' + name.padEnd(16) + w[name].frame.toFixed(1).padStart(7) + ' / ' +
        dd.frame.toFixed(1).padStart(6) + '   ' + w[name].change.toFixed(1).padStart(7) + ' / ' +
        dd.change.toFixed(1).padStart(6));
    }
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
