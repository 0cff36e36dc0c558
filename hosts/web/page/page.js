// The page around the game (see docs/web.md): loads it with the arguments its address gives,
// passes the browser's input to it, keeps its settings in IndexedDB, shares its pictures, and
// for the runner collects the events stream, screenshots and dumps on window.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const scripted = params.has('script');

  // What the runner and the tests read.
  window.sorvellaEvents = [];
  window.sorvellaScreenshots = {};
  window.sorvellaDumps = {};
  window.sorvellaShared = [];
  window.sorvellaDone = false;
  window.sorvellaStatus = null;
  window.sorvellaStarted = false;

  const args = [];
  if (scripted) args.push('--script', '/run/script.txt');
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (params.get('events') === 'console') args.push('--events', 'console');
  if (params.has('lang')) args.push('--lang', params.get('lang'));
  if (params.has('start')) args.push('--start', params.get('start'));
  if (params.get('frames') === 'page') args.push('--frame-times', 'page');
  // analytics=URL: the collection endpoint (scheme, host and port) instead of the build's, as the
  // desktop's SORVELLA_ANALYTICS_ENDPOINT.
  const analytics = params.get('analytics');

  let game = null;  // the module once main has run

  // The canvas's drawing buffer is its CSS size in device pixels; the game stretches its design
  // space onto all of it (exact fit).
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (game) game._sorvella_resize(w, h);
  }

  // --- Input: the first finger plays (as on a phone); the mouse and a pen through pointer events.
  const BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3;
  let finger = null;   // the identifier of the finger that plays
  let pointer = null;  // the pointer id of a mouse or pen held down
  let unlocked = false;

  function toCanvas(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    return [(clientX - r.left) * canvas.width / r.width, (clientY - r.top) * canvas.height / r.height];
  }
  function send(phase, clientX, clientY) {
    if (!game) return;
    const [x, y] = toCanvas(clientX, clientY);
    game._sorvella_touch(phase, x, y);
  }
  // The first gesture: sound may start (the browser allows it only now) and full screen is asked
  // for where the browser allows it. A browser counts a finger as a gesture when it lifts
  // (touchend), a mouse when it is pressed, a pen when it lifts, and a key: asked any earlier,
  // sound would stay held back until the next touch.
  function firstGesture() {
    if (unlocked || !game) return;
    unlocked = true;
    game._sorvella_audio_unlocked();
    if (!scripted) {
      const el = document.documentElement;
      const ask = el.requestFullscreen || el.webkitRequestFullscreen;
      if (ask) { try { const p = ask.call(el); if (p && p.catch) p.catch(() => {}); } catch (e) { /* not allowed */ } }
    }
  }
  canvas.addEventListener('touchstart', (e) => {
    e.preventDefault();
    if (finger !== null) return;
    const t = e.changedTouches[0];
    finger = t.identifier;
    fingerAt = [t.clientX, t.clientY];
    send(BEGAN, t.clientX, t.clientY);
  }, {passive: false});
  let fingerAt = [0, 0];  // where the playing finger last was (client pixels)
  function fingerEvent(phase) {
    return (e) => {
      e.preventDefault();
      // Before the lift reaches the game: what sounds from the touch's end is not dropped.
      if (phase === ENDED) firstGesture();
      if (finger === null) return;
      for (const t of e.changedTouches) {
        if (t.identifier !== finger) continue;
        if (phase !== MOVED) finger = null;
        fingerAt = [t.clientX, t.clientY];
        send(phase, t.clientX, t.clientY);
        return;
      }
      // A cancel may name no finger at all: the system took every one back, ours too.
      if (phase === CANCELLED && ![...e.touches].some((t) => t.identifier === finger)) {
        finger = null;
        send(CANCELLED, fingerAt[0], fingerAt[1]);
      }
    };
  }
  canvas.addEventListener('touchmove', fingerEvent(MOVED), {passive: false});
  canvas.addEventListener('touchend', fingerEvent(ENDED), {passive: false});
  canvas.addEventListener('touchcancel', fingerEvent(CANCELLED), {passive: false});
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch') return;  // fingers come through the touch events above
    e.preventDefault();
    if (e.pointerType === 'mouse') firstGesture();
    if (pointer !== null || e.button !== 0) return;
    pointer = e.pointerId;
    canvas.setPointerCapture(e.pointerId);
    send(BEGAN, e.clientX, e.clientY);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (e.pointerId === pointer) send(MOVED, e.clientX, e.clientY);
  });
  canvas.addEventListener('pointerup', (e) => {
    if (e.pointerType !== 'touch') firstGesture();  // a pen's gesture
    if (e.pointerId !== pointer) return;
    pointer = null;
    send(ENDED, e.clientX, e.clientY);
  });
  canvas.addEventListener('pointercancel', (e) => {
    if (e.pointerId !== pointer) return;
    pointer = null;
    send(CANCELLED, e.clientX, e.clientY);
  });
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), {passive: false});
  }

  // --- The back key: the browser's back button (a history entry the game keeps for itself, so a
  // swipe back stays in the game) and Escape.
  function back() { if (game) game._sorvella_back(); }
  if (!scripted) {
    history.replaceState({sorvella: 'outside'}, '');
    history.pushState({sorvella: 'game'}, '');
    window.addEventListener('popstate', () => {
      history.pushState({sorvella: 'game'}, '');
      back();
    });
  }
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' || e.key === 'Backspace' || e.key === 'GoBack' || e.key === 'BrowserBack') {
      e.preventDefault();
      firstGesture();
      if (!e.repeat) back();
    }
  });

  // --- Lifecycle: a hidden page is the background (music paused, touches cancelled).
  function visibility() {
    if (!game) return;
    if (document.hidden) { finger = null; pointer = null; }
    game._sorvella_hidden(document.hidden ? 1 : 0);
  }
  document.addEventListener('visibilitychange', visibility);
  window.addEventListener('resize', fit);

  // --- Share: the Web Share API with the PNG where the browser has it, else a download.
  function pictureName() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return 'Sorvella_' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '_' +
      two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + '.png';
  }
  window.sorvellaShare = function (blob) {
    if (scripted && !params.has('share')) return;  // a script keeps its pictures in /data/shared
    const name = pictureName();
    window.sorvellaShared.push(name);
    const file = new File([blob], name, {type: 'image/png'});
    const download = () => {
      const a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    };
    if (navigator.canShare && navigator.canShare({files: [file]})) {
      navigator.share({files: [file]}).catch((e) => { if (e.name !== 'AbortError') download(); });
    } else {
      download();
    }
  };

  // --- Loading: the kept settings (IndexedDB) and a runner script are in the file system before
  // main runs.
  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [function () {
      if (analytics) Module.ENV.SORVELLA_ANALYTICS_ENDPOINT = analytics;
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      Module.addRunDependency('storage');
      FS.syncfs(true, (err) => {
        if (err) console.log('storage: the kept settings could not be read: ' + err);
        Module.removeRunDependency('storage');
      });
      if (scripted) {
        FS.mkdir('/run');
        Module.addRunDependency('script');
        fetch(params.get('script'), {cache: 'no-store'}).then((r) => {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.text();
        }).then((text) => {
          FS.writeFile('/run/script.txt', text);
          Module.removeRunDependency('script');
        }).catch((e) => {
          console.log('sorvella: cannot read the script ' + params.get('script') + ': ' + e);
          window.sorvellaStatus = 2;
          window.sorvellaDone = true;
        });
      }
    }],
    postRun: [function () {
      game = Module;
      window.sorvellaStarted = true;
      fit();
      if (document.hidden) visibility();
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.log(text),
  };

  if ('serviceWorker' in navigator && !params.has('nosw')) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.log('offline play unavailable: ' + e));
  }
})();
