// A static web server for the browser build on this machine only:
//   node serve.mjs FOLDER [PORT]
// serves FOLDER on 127.0.0.1 (on a free port unless PORT is given) and
// prints the address of the game's page. Also used by the browser tests.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Sent gzipped to a browser that takes it, as most web servers do: on a
// phone's network the bytes decide how soon the game starts. Each file is
// packed once for as long as it stays the same.
const packed = new Set(['.html', '.js', '.mjs', '.wasm', '.webmanifest']);
const packedCopies = new Map();

function gzipped(file, data, stats) {
  const known = packedCopies.get(file);
  if (known && known.mtimeMs === stats.mtimeMs && known.size === stats.size) return known.bytes;
  const bytes = zlib.gzipSync(data, { level: 9 });
  packedCopies.set(file, { mtimeMs: stats.mtimeMs, size: stats.size, bytes });
  return bytes;
}

// The file a request's path names, or undefined when no file can have that
// name: a path that does not decode, or one with a NUL, which the file
// system calls would throw on and take the server down with them.
function requestedFile(root, url) {
  let wanted;
  try {
    wanted = decodeURIComponent(new URL(url, 'http://127.0.0.1').pathname);
  } catch {
    return undefined;
  }
  if (wanted.includes('\0')) return undefined;
  return path.join(root, wanted === '/' ? 'index.html' : wanted);
}

// Resolves to { server, url } once listening.
export function serve(folder, port = 0) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const file = requestedFile(root, request.url);
    if (file === undefined) {
      response.writeHead(400).end();
      return;
    }
    // Nothing outside the folder is served.
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.stat(file, (statError, stats) => fs.readFile(file, (error, data) => {
      if (statError || error) {
        response.writeHead(404).end();
        return;
      }
      const headers = {
        'content-type': types[path.extname(file)] || 'application/octet-stream',
        'cache-control': 'no-cache',
      };
      let body = data;
      if (packed.has(path.extname(file))) {
        headers.vary = 'accept-encoding';
        if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
          body = gzipped(file, data, stats);
          headers['content-encoding'] = 'gzip';
        }
      }
      response.writeHead(200, headers);
      response.end(body);
    }));
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const { url } = await serve(folder, port ? Number(port) : 0);
  console.log(`Irrgarten is served at ${url} (Ctrl+C stops the server)`);
}
