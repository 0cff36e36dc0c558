// A small static server on loopback for the browser bundle: `node serve.js --root DIR [--port N]
// [--mount /PREFIX=DIR]...`. make web-serve runs it on build-web/site; the browser tests also mount
// the runner scripts. Answers GET and HEAD only; nothing outside the given folders is served.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8',
};

function serve({root, port = 8080, host = '127.0.0.1', mounts = {}}) {
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405).end();
      return;
    }
    let urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let base = root;
    for (const [prefix, dir] of Object.entries(mounts)) {
      if (urlPath.startsWith(prefix + '/')) {
        base = dir;
        urlPath = urlPath.slice(prefix.length);
        break;
      }
    }
    if (urlPath.endsWith('/')) urlPath += 'index.html';
    const file = path.join(base, path.normalize(urlPath));
    if (!file.startsWith(path.resolve(base) + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-cache',
      });
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = {serve};

if (require.main === module) {
  const argv = process.argv.slice(2);
  const opts = {mounts: {}};
  for (let i = 0; i < argv.length; i += 2) {
    const [k, v] = [argv[i], argv[i + 1]];
    if (k === '--root') opts.root = path.resolve(v);
    else if (k === '--port') opts.port = Number(v);
    else if (k === '--mount') { const [p, d] = v.split('='); opts.mounts[p] = path.resolve(d); }
    else { console.error('serve.js: unknown argument ' + k); process.exit(2); }
  }
  if (!opts.root) { console.error('usage: node serve.js --root DIR [--port N] [--mount /P=DIR]'); process.exit(2); }
  serve(opts).then(() => console.log('serving ' + opts.root + ' on http://127.0.0.1:' + (opts.port || 8080)));
}
