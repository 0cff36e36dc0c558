// make web-bench: the browser bundle's size and speed beside the desktop's (figures, not checks).
//   - .wasm + .js compressed (gzip -9) and the asset package, fetched once;
//   - first frame from navigation on loopback, with a cold cache and warm (service worker);
//   - every scene change's busiest frame (of the 1.5 s from the frame that made it), with what the
//     browser's spent its time on, and per scene the busiest frame of its changes and of the play
//     after them, in the browser (frames=page) and on the desktop (--frame-times), same script.
// WEB_BENCH_SCRIPT picks the plays (paths under tests/scripts, comma-separated, or "full" for every
// scene's full play; menus/places.txt by default), WEB_BENCH_RUNS how many times each is played
// (the median is shown), WEB_BENCH=frames leaves out the sizes and first frames, WEB_BENCH_SAVE=DIR
// keeps each browser play's frames and events there as JSON, WEB_BENCH_SITE=DIR plays another
// bundle (an earlier build, to compare).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const root = path.resolve(__dirname, '../..');
const {chromium} = require(path.join(root, 'tests/web/node_modules/playwright-core'));
const {serve} = require(path.join(root, 'tests/web/serve.js'));
const site = process.env.WEB_BENCH_SITE || path.join(root, 'build-web/site');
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

// The first frame the game draws (after the title's pictures were warmed up), once the browser has
// shown it: the frame after it has started.
async function firstFrame(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const look = () => {
      if (window.sorvellaFirstFrameAt !== undefined) {
        requestAnimationFrame(() => resolve(performance.now()));
      } else {
        setTimeout(look, 2);
      }
    };
    look();
  }));
}

// A frame belongs to a scene change when it ends in the 1.5 s (the round fade) from the frame that
// made the change, that frame included: the tap or back key that built the scene is counted in it.
const kChangeSeconds = 1.5;
const scenesOf = (lines) => lines.map((l) => l.match(/^([0-9.]+) scene (\S+)$/)).filter(Boolean)
  .map((m) => [Number(m[1]), m[2]]);

// Every scene change: its scene, its start, and its busiest frame (the frame's entry), and the
// busiest frame while the scene showed. The first scene's own first frame, the load's, is left out
// of its change: the game shows its first picture then.
function changes(frames, sceneStarts) {
  const out = [];
  for (let i = 0; i < sceneStarts.length; ++i) {
    const [t0, name] = sceneStarts[i];
    const t1 = i + 1 < sceneStarts.length ? sceneStarts[i + 1][0] : Infinity;
    let change = null, shown = null;
    for (const f of frames) {
      const t = f[0];
      if (i === 0 && f === frames[0]) continue;
      if (t >= t0 - 1e-6 && t <= t0 + kChangeSeconds && (!change || f[1] > change[1])) change = f;
      if (t > t0 + kChangeSeconds && t < t1 - 1e-6 && (!shown || f[1] > shown[1])) shown = f;
    }
    out.push({name, t0, change, shown});
  }
  return out;
}

const ms = (f) => (f ? f[1] : NaN);
const median = (xs) => {
  const v = xs.filter((x) => !Number.isNaN(x)).sort((a, b) => a - b);
  return v.length ? v[Math.floor((v.length - 1) / 2)] : NaN;
};
const fmt = (x, w = 6) => (Number.isNaN(x) ? '-' : x.toFixed(1)).padStart(w);
// What a browser frame spent its time on: the kinds of work that took 0.5 ms or more.
function breakdown(f, names) {
  if (!f || f.length <= 2) return '';
  const parts = [];
  for (let i = 0; i < names.length; ++i) if (f[2 + i] >= 0.5) parts.push(names[i] + ' ' + f[2 + i].toFixed(1));
  return parts.join(', ');
}

async function playInBrowser(browser, rel) {
  const ctx = await browser.newContext({viewport: {width: 1024, height: 768}});
  try {
    const p = await ctx.newPage();
    await p.goto(origin + '/index.html?nosw&seed=1&frames=page&script=/scripts/' + rel);
    await p.waitForFunction(() => window.sorvellaDone, null, {timeout: 30 * 60000, polling: 500});
    return await p.evaluate(() => ({frames: window.sorvellaFrameTimes, events: window.sorvellaEvents,
      names: window.sorvellaFrameWork || [], status: window.sorvellaStatus}));
  } finally {
    await ctx.close();
  }
}

function playOnDesktop(rel) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sorvella-web-bench-'));
  try {
    execFileSync(path.join(root, 'build/bin/sorvella'), ['--headless', '--script',
      path.join(root, 'tests/scripts', rel), '--seed', '1', '--events', path.join(dir, 'events.txt'),
      '--data-dir', dir, '--frame-times', path.join(dir, 'frames.txt')],
    // A script's screenshots and dumps land where it plays: in the run's own folder.
    {stdio: 'ignore', cwd: dir});
    const frames = fs.readFileSync(path.join(dir, 'frames.txt'), 'utf8').split('\n')
      .filter((l) => l && l[0] !== '#').map((l) => l.split(' ').map(Number))
      .map(([t, u, d, s]) => [t, u + d + s, u, d, s]);
    const events = fs.readFileSync(path.join(dir, 'events.txt'), 'utf8').split('\n');
    return {frames, events, names: ['update', 'draw', 'swap']};
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// The plays: WEB_BENCH_SCRIPT names one or more (comma-separated) under tests/scripts, or "full"
// for every scene's full play.
function plays() {
  const want = process.env.WEB_BENCH_SCRIPT || 'menus/places.txt';
  if (want !== 'full') return want.split(',').map((s) => s.trim()).filter(Boolean);
  const dir = path.join(root, 'tests/scripts');
  const out = [];
  for (const d of fs.readdirSync(dir).sort()) {
    const sub = path.join(dir, d);
    if (!fs.statSync(sub).isDirectory()) continue;
    for (const f of fs.readdirSync(sub).sort()) if (/_full\.txt$/.test(f)) out.push(d + '/' + f);
  }
  return out;
}

// Plays `rel` `runs` times on each host and prints every scene change's busiest frame (the median
// over the runs, the slowest run's breakdown beside it), then per scene the busiest frames of its
// changes and of its play after them.
async function frameTimes(browser, rel, runs) {
  const web = [], desk = [];
  for (let r = 0; r < runs; ++r) {
    const w = await playInBrowser(browser, rel);
    if (process.env.WEB_BENCH_SAVE) {
      fs.mkdirSync(process.env.WEB_BENCH_SAVE, {recursive: true});
      fs.writeFileSync(path.join(process.env.WEB_BENCH_SAVE, rel.replace(/\W+/g, '_') + '.' + r + '.json'),
        JSON.stringify({names: w.names, frames: w.frames, events: w.events}));
    }
    if (w.status !== 0) console.log('  (the browser play ended with status ' + w.status + ')');
    web.push({names: w.names, list: changes(w.frames, scenesOf(w.events))});
    const d = playOnDesktop(rel);
    desk.push({names: d.names, list: changes(d.frames, scenesOf(d.events))});
  }
  console.log('frame times (ms) playing ' + rel + ', ' + runs + ' run' + (runs > 1 ? 's (median)' : '') +
    ', load ' + os.loadavg().map((x) => x.toFixed(1)).join(' ') + ':');
  console.log('  every scene change, its busiest frame browser / desktop, and what the browser\'s ' +
    'slowest such frame spent its time on:');
  const count = Math.min(...web.map((x) => x.list.length), ...desk.map((x) => x.list.length));
  const perScene = {};
  for (let i = 0; i < count; ++i) {
    const c = web[0].list[i];
    const wm = median(web.map((x) => ms(x.list[i].change)));
    const dm = median(desk.map((x) => ms(x.list[i].change)));
    const ws = median(web.map((x) => ms(x.list[i].shown)));
    const ds = median(desk.map((x) => ms(x.list[i].shown)));
    let worst = null;
    for (const x of web) if (x.list[i].change && (!worst || x.list[i].change[1] > worst[1])) worst = x.list[i].change;
    console.log('  ' + c.t0.toFixed(3).padStart(8) + ' ' + c.name.padEnd(16) + fmt(wm, 7) + ' / ' + fmt(dm) +
      '   at ' + (worst ? worst[0].toFixed(3) : '-') + ': ' + breakdown(worst, web[0].names));
    const e = perScene[c.name] || (perScene[c.name] = {frame: [], change: [], dframe: [], dchange: []});
    e.change.push(wm);
    e.dchange.push(dm);
    e.frame.push(ws);
    e.dframe.push(ds);
  }
  if (web.some((x) => x.list.length !== count) || desk.some((x) => x.list.length !== count)) {
    console.log('  (the runs changed scene a different number of times; the first ' + count + ' are shown)');
  }
  console.log('  per scene: busiest frame of its changes browser / desktop, busiest frame after them ' +
    'browser / desktop');
  const max = (xs) => xs.reduce((m, x) => (Number.isNaN(x) ? m : Math.max(Number.isNaN(m) ? -Infinity : m, x)), NaN);
  for (const [name, e] of Object.entries(perScene)) {
    console.log('  ' + name.padEnd(16) + fmt(max(e.change), 7) + ' / ' + fmt(max(e.dchange)) + '   ' +
      fmt(max(e.frame), 7) + ' / ' + fmt(max(e.dframe)));
  }
}

// The first frame from navigation, with a cold cache and warm (served by the service worker).
async function firstFrames(browser) {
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
}

(async () => {
  const framesOnly = process.env.WEB_BENCH === 'frames';
  if (!framesOnly) sizes();
  const server = await serve({root: site, port, mounts: {'/scripts': path.join(root, 'tests/scripts')}});
  const browser = await chromium.launch({
    executablePath: execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
  try {
    if (!framesOnly) await firstFrames(browser);
    const runs = Math.max(1, Number(process.env.WEB_BENCH_RUNS || 1));
    for (const rel of plays()) await frameTimes(browser, rel, runs);
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
