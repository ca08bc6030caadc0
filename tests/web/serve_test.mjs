// The web server of scripts/web.sh and of these tests: what it answers for
// the paths a browser, or a page that means harm, may ask for, and that no
// request takes it down.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { serve } from '../../src/host/web/serve.mjs';

let folder;
let served;

before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'irrgarten-serve-'));
  fs.writeFileSync(path.join(folder, 'index.html'), '<p>page</p>');
  fs.writeFileSync(path.join(folder, 'a b.js'), 'js');
  fs.writeFileSync(path.join(os.tmpdir(), 'irrgarten-serve-outside.txt'), 'outside');
  served = await serve(folder);
});
after(() => {
  served?.server.close();
  fs.rmSync(folder, { recursive: true, force: true });
});

// The request's path is sent as it stands, not mended by a URL parser.
function statusOf(requestPath) {
  return new Promise((resolve, reject) => {
    const { port } = served.server.address();
    http.get({ host: '127.0.0.1', port, path: requestPath }, (response) => {
      response.resume();
      response.on('end', () => resolve(response.statusCode));
    }).on('error', reject);
  });
}

test('the server answers each path as it should, and stays up after every one', async () => {
  const cases = [
    ['/', 200],
    ['/index.html', 200],
    ['/a%20b.js', 200],
    ['/missing.js', 404],
    ['/..%2firrgarten-serve-outside.txt', 403],  // a slash the URL parser leaves escaped
    ['/%E0%A4%A', 400],  // an escape that decodes to nothing
    ['/%', 400],
    ['/a%00b', 400],  // a NUL, which the file system refuses
  ];
  for (const [requestPath, status] of cases) {
    assert.equal(await statusOf(requestPath), status, requestPath);
    assert.equal(await statusOf('/'), 200, `the page after ${requestPath}`);
  }
});
