// The page around the game: it plays without a network after one visit and
// takes a new version on the next, it installs (a manifest, icons, the tab's
// icon), it keeps keys typed while it loads, it gives the keys back to the
// game on any click and shows who has them, and it says plainly why it
// cannot start. Every visit here starts in a browser profile of its own,
// so that nothing one visit kept reaches another.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { PNG } from 'pngjs';

import { serve } from '../../src/host/web/serve.mjs';
import {
  canvasPicture, differingPixels, pressKey, settle, shotScreens, startBrowser, typeAndSettle, webBuild,
} from './browser.mjs';

const clock = 45296.07;
let session;

before(async () => { session = await startBrowser(); });
after(async () => { if (session) await session.close(); });

// Before the page's scripts: the clock stands still, as irrgarten-shot's.
function freezeClock(centiseconds) {
  const RealDate = Date;
  const frozen = new RealDate(2000, 0, 1, 0, 0, 0, centiseconds * 10).getTime();
  globalThis.Date = class extends RealDate {
    constructor(...args) {
      if (args.length) super(...args);
      else super(frozen);
    }
    static now() { return frozen; }
  };
}

// A page in a fresh profile: { context, page, problems }.
async function freshPage(options = {}) {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 960, height: 744 });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.evaluateOnNewDocument(freezeClock, Math.round(clock * 100));
  if (options.before) await page.evaluateOnNewDocument(options.before);
  return { context, page, problems };
}

const untilWaiting = (page) =>
  page.waitForFunction(() => window.irrgarten && window.irrgarten.state === 'waiting', { timeout: 10000 });

// The files the service worker keeps, as the build listed them.
function keptFiles(folder) {
  const worker = fs.readFileSync(path.join(folder, 'irrgarten-offline.js'), 'utf8');
  return Object.keys(JSON.parse(worker.match(/const digests = (\{.*\});/)[1].replaceAll('\'', '"')));
}

// A web server's folder with only what the README lists: the kept files
// and the service worker.
function servedCopy() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'irrgarten-page-'));
  for (const file of [...keptFiles(webBuild), 'irrgarten-offline.js'])
    fs.copyFileSync(path.join(webBuild, file), path.join(folder, file));
  return folder;
}

// A new version, as the build writes it: the service worker with a version
// of its own and the digests of the changed files (name: contents). The
// files themselves are copied onto the server apart, as a copy of a
// build's folder goes, one after the other.
function newWorker(folder, version, changed) {
  const worker = path.join(folder, 'irrgarten-offline.js');
  let text = fs.readFileSync(worker, 'utf8').replace(/const version = '[^']*'/, `const version = '${version}'`);
  for (const [file, contents] of Object.entries(changed)) {
    const digest = crypto.createHash('sha256').update(contents).digest('hex');
    text = text.replace(new RegExp(`'${file.replaceAll('.', '\\.')}': '[0-9a-f]+'`), `'${file}': '${digest}'`);
  }
  fs.writeFileSync(worker, text);
}
const copyOnto = (folder, changed) => {
  for (const [file, contents] of Object.entries(changed)) fs.writeFileSync(path.join(folder, file), contents);
};
const secondPage = (folder) => fs.readFileSync(path.join(folder, 'index.html'), 'utf8')
  .replace('<title>Irrgarten</title>', '<title>Irrgarten 2</title>');

// Run in the page before its scripts: every state that a service worker
// the page installs goes through, in window.workerStates.
function followWorkers() {
  window.workerStates = [];
  const container = navigator.serviceWorker;
  const register = container.register.bind(container);
  container.register = async (...args) => {
    const registration = await register(...args);
    const follow = (worker) => worker && worker.addEventListener('statechange', () => window.workerStates.push(worker.state));
    follow(registration.installing);
    registration.addEventListener('updatefound', () => follow(registration.installing));
    return registration;
  };
}

async function stopServer(server) {
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
}

// Once the service worker has kept the files (it is active only then) and
// answers for the page.
const untilKept = (page) =>
  page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });

// Plays the dialogue's lines and then keys; after each, the canvas must
// show the shot's next screen. The shot also records the sky and ground
// alone before the walk's first frame, which the page never shows on its
// own: a step may pass over one screen, never more, and the last must agree.
async function playAlongside(page, answers, keys) {
  const screens = shotScreens(clock, answers.join(','), keys);
  assert.equal(differingPixels(await canvasPicture(page), screens[0].picture), 0, 'the first prompt');
  let shown = 0;
  for (const step of [...answers.map((line) => [...line, 'enter']), ...keys.map((key) => [key])]) {
    await typeAndSettle(page, step);
    const picture = await canvasPicture(page);
    const match = [shown + 1, shown + 2].find((i) => i < screens.length && differingPixels(picture, screens[i].picture) === 0);
    assert.ok(match !== undefined, `after ${step.join(' ')}: the shot's screen ${shown + 2}`);
    shown = match;
  }
  assert.equal(shown, screens.length - 1, 'the shot\'s last screen last');
}

test('after one visit the page plays with the server gone, and a new version replaces the kept files on the next visit', async () => {
  const folder = servedCopy();
  let { server, url } = await serve(folder);
  const port = Number(new URL(url).port);
  const { context, page, problems } = await freshPage();
  try {
    await page.goto(url);
    await untilWaiting(page);
    await untilKept(page);
    await stopServer(server);
    server = null;
    // Nothing answers on the page's address any more.
    await assert.rejects(fetch(url), 'the server is gone');

    await page.reload();
    await untilWaiting(page);
    await playAlongside(page, ['5', '4', '.5', 't'], ['space', 'up', 'left']);
    assert.equal(await page.title(), 'Irrgarten');

    // A new version on the server: another page, and a service worker
    // whose version says so, as the build writes it.
    const changed = { 'index.html': secondPage(folder) };
    newWorker(folder, 'second', changed);
    copyOnto(folder, changed);
    ({ server } = await serve(folder, port));
    // This visit still plays the kept files, and fetches the new ones.
    await page.reload();
    await untilWaiting(page);
    assert.equal(await page.title(), 'Irrgarten', 'the visit plays the kept version');
    await page.waitForFunction(async () => JSON.stringify(await caches.keys()) === '["irrgarten-second"]', { timeout: 10000 });
    // The next one plays the new version, and so it stays without a network.
    await page.reload();
    await untilWaiting(page);
    assert.equal(await page.title(), 'Irrgarten 2', 'the next visit plays the new version');
    await stopServer(server);
    server = null;
    await page.reload();
    await untilWaiting(page);
    assert.equal(await page.title(), 'Irrgarten 2', 'the new version offline');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    if (server) await stopServer(server);
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// A visit while a new version is only partly copied onto the server: the
// new service worker finds a file that is not its version's and does not
// install; the kept version plays on, and once the copy is whole the next
// visit fetches all of it.
test('a visit in the middle of copying a new version keeps the old one whole, and the next takes the new one whole', async () => {
  const folder = servedCopy();
  const { server, url } = await serve(folder);
  const { context, page, problems } = await freshPage({ before: followWorkers });
  try {
    await page.goto(url);
    await untilWaiting(page);
    await untilKept(page);
    const kept = await page.evaluate(() => caches.keys());
    const script = fs.readFileSync(path.join(folder, 'irrgarten-page.js'), 'utf8');
    const changed = { 'index.html': secondPage(folder), 'irrgarten-page.js': `${script}\n// the second version\n` };
    newWorker(folder, 'second', changed);
    copyOnto(folder, { 'index.html': changed['index.html'] });

    await page.reload();
    await untilWaiting(page);
    assert.equal(await page.title(), 'Irrgarten', 'the visit plays the kept version');
    await page.waitForFunction(() => window.workerStates.includes('redundant'), { timeout: 10000 });
    assert.deepEqual(await page.evaluate(() => caches.keys()), kept, 'only the kept version is kept');

    copyOnto(folder, changed);
    await page.reload();
    await untilWaiting(page);
    await page.waitForFunction(async () => JSON.stringify(await caches.keys()) === '["irrgarten-second"]', { timeout: 10000 });
    await page.reload();
    await untilWaiting(page);
    assert.equal(await page.title(), 'Irrgarten 2', 'the next visit plays the new version');
    const played = await page.evaluate(async () => (await (await fetch('irrgarten-page.js')).text()).endsWith('// the second version\n'));
    assert.ok(played, 'with the new version\'s script');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    await stopServer(server);
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// Some hosts send /index.html on to the folder's own address. The page is
// kept as a plain answer, so that the next visit, answered from what was
// kept, still plays.
test('on a host that sends /index.html on to /, the next visit still plays', async () => {
  const folder = servedCopy();
  const inner = await serve(folder);
  const host = http.createServer((request, response) => {
    if (new URL(request.url, 'http://127.0.0.1').pathname === '/index.html') {
      response.writeHead(308, { location: '/' }).end();
      return;
    }
    const forwarded = http.request(new URL(request.url, inner.url), { headers: request.headers }, (answer) => {
      response.writeHead(answer.statusCode, answer.headers);
      answer.pipe(response);
    });
    forwarded.end();
  });
  await new Promise((resolve) => host.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${host.address().port}/`;
  const { context, page, problems } = await freshPage();
  try {
    await page.goto(url);
    await untilWaiting(page);
    await untilKept(page);
    await page.reload();
    await untilWaiting(page);
    assert.equal(await page.title(), 'Irrgarten');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    await stopServer(host);
    await stopServer(inner.server);
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('the page installs: a manifest with the game\'s name, display and icons, and the tab\'s icon', async () => {
  // A browser's own profile: one kept for no longer than a session installs nothing.
  const page = await session.browser.newPage();
  try {
    await page.goto(session.url);
    await untilWaiting(page);
    await untilKept(page);
    const client = await page.createCDPSession();
    const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { url, errors, data } = await client.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, 'Irrgarten');
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display), manifest.display);
    assert.equal(manifest.orientation, 'any');
    assert.equal(new URL(manifest.start_url, url).href, session.url);
    // Every icon is the PNG of the size it claims, and one is large enough
    // for a home screen.
    const icons = [...manifest.icons.map((icon) => [icon.src, icon.sizes])];
    const tabIcon = await page.$eval('link[rel="icon"]', (link) => link.getAttribute('href'));
    icons.push([tabIcon, '32x32']);
    for (const [src, sizes] of icons) {
      const response = await fetch(new URL(src, url));
      assert.equal(response.status, 200, src);
      const picture = PNG.sync.read(Buffer.from(await response.arrayBuffer()));
      assert.equal(`${picture.width}x${picture.height}`, sizes, src);
      // The game's picture: more than one colour.
      const colours = new Set();
      for (let i = 0; i < picture.data.length; i += 4) colours.add(picture.data.readUInt32BE(i));
      assert.ok(colours.size > 3, `${src} has ${colours.size} colours`);
    }
    assert.ok(manifest.icons.some((icon) => Number(icon.sizes.split('x')[0]) >= 512), 'an icon of 512 pixels');
  } finally {
    await page.close();
  }
});

test('keys typed while the page loads reach the game in order', async () => {
  const { context, page, problems } = await freshPage();
  try {
    // The WebAssembly is held back until the keys are typed.
    await page.setRequestInterception(true);
    let held = null;
    let release = null;
    const arrived = new Promise((resolve) => { release = resolve; });
    page.on('request', (request) => {
      if (request.url().endsWith('/irrgarten.wasm') && !held) {
        held = request;
        release();
      } else {
        request.continue();
      }
    });
    await page.goto(session.url, { waitUntil: 'domcontentloaded' });
    await arrived;
    await page.waitForFunction(() => window.irrgarten && window.irrgarten.state === 'loading');
    for (const key of ['7', 'backspace', '5', 'enter', '4']) await pressKey(page, key);
    assert.equal(await page.evaluate(() => window.irrgarten.state), 'loading', 'typed while loading');
    held.continue();
    await untilWaiting(page);
    // The first answer went in, and the second is under way.
    await typeAndSettle(page, ['enter']);
    const screens = shotScreens(clock, '5,4,x,x', []);
    assert.match(screens[2].text, /4/);
    assert.equal(differingPixels(await canvasPicture(page), screens[2].picture), 0, 'the third question after 5 and 4');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('any click on the page gives the keys back to the game, and the page shows who has them', async () => {
  const { context, page } = await freshPage();
  try {
    await page.goto(session.url);
    await untilWaiting(page);
    const state = () => page.evaluate(() => [document.activeElement.id, document.body.classList.contains('has-keys'),
      getComputedStyle(document.getElementById('box')).outlineStyle]);
    assert.deepEqual(await state(), ['screen', true, 'none'], 'the game has the keys at the start');
    // Elsewhere: the fullscreen button, or nothing at all.
    const takeAway = [
      () => page.evaluate(() => document.getElementById('fullscreen').focus()),
      () => page.evaluate(() => document.getElementById('screen').blur()),
    ];
    // Clicks on the hints, on the line below, and on the picture.
    const places = ['#hints', '#bar', '#screen'];
    for (const [i, where] of places.entries()) {
      await takeAway[i % takeAway.length]();
      const [owner, hasKeys, outline] = await state();
      assert.notEqual(owner, 'screen');
      assert.equal(hasKeys, false, 'shown as not having the keys');
      assert.equal(outline, 'dashed', 'the picture\'s edge says so');
      await page.click(where);
      assert.deepEqual(await state(), ['screen', true, 'none'], `a click on ${where} gives the keys back`);
      await typeAndSettle(page, [String(i + 1)]);
    }
    // The game took every key: the answer was 123.
    await typeAndSettle(page, ['enter']);
    const screens = shotScreens(clock, '123,x,x,x', []);
    assert.equal(differingPixels(await canvasPicture(page), screens[1].picture), 0, 'the answer 123 went in');
  } finally {
    await context.close();
  }
});

test('the hints name the keys and the tap, in German with English beside them, outside the picture', async () => {
  const { context, page } = await freshPage();
  try {
    await page.goto(session.url);
    await untilWaiting(page);
    const hints = await page.$eval('#hints', (element) => element.textContent.replace(/\s+/g, ' '));
    for (const words of ['Esc', 'Bild↑↓', 'Strg+←→', 'Ins Bild tippen oder klicken', 'tap or click the picture'])
      assert.ok(hints.includes(words), `${words} in "${hints}"`);
    const [hintsBox, pictureBox] = await page.evaluate(() => ['hints', 'box'].map((id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return [r.top, r.bottom];
    }));
    assert.ok(hintsBox[0] >= pictureBox[1], `the hints ${hintsBox} below the picture ${pictureBox}`);
  } finally {
    await context.close();
  }
});

// --- why it cannot start ---

// Ways the page cannot start for good: where it is opened, what runs before
// its scripts, and what its line must say.
const neverStarts = [
  {
    name: 'opened as a file',
    url: () => `file://${path.join(webBuild, 'index.html')}`,
    says: /Als Datei geöffnet.*Webserver.*scripts\/web\.sh.*Opened as a file.*web server.*scripts\/web\.sh/,
  },
  {
    name: 'without WebAssembly',
    url: () => session.url,
    before: () => { delete globalThis.WebAssembly; },
    says: /kein WebAssembly.*no WebAssembly/,
  },
];

for (const way of neverStarts) {
  test(`${way.name}, the page says why, in German and English, and offers no game`, async () => {
    const { context, page, problems } = await freshPage({ before: way.before });
    try {
      await page.goto(way.url());
      await page.waitForFunction(() => window.irrgarten && window.irrgarten.state === 'unplayable');
      const line = () => page.$eval('#line', (element) => element.textContent);
      assert.match(await line(), way.says);
      assert.doesNotMatch(await line(), /neues Spiel|new game/);
      // Neither a key nor a click starts anything.
      await pressKey(page, 'x');
      await page.mouse.click(300, 200);
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 200)));
      assert.equal(await page.evaluate(() => window.irrgarten.state), 'unplayable');
      assert.match(await line(), way.says);
      assert.equal(await page.evaluate(() => typeof window.createIrrgarten), 'undefined', 'the program never ran');
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
}

// A file the server lacks: its name in the message, and once it is back, a
// key or a click starts the game.
for (const file of ['irrgarten.js', 'irrgarten.wasm']) {
  test(`without ${file} on the server, the page names it, and starts once it is back`, async () => {
    const { context, page } = await freshPage();
    try {
      await page.setRequestInterception(true);
      let refuse = true;
      page.on('request', (request) => {
        if (refuse && request.url().endsWith(`/${file}`)) request.respond({ status: 404, body: '' });
        else request.continue();
      });
      await page.goto(session.url);
      await page.waitForFunction(() => window.irrgarten.state === 'ended');
      const words = new RegExp(`Datei ${file.replace('.', '\\.')} fehlt auf dem Server \\(404\\)` +
        `.*Ist sie wieder da.*neues Spiel.*file ${file.replace('.', '\\.')} is missing on the server.*new game`);
      assert.match(await page.$eval('#line', (element) => element.textContent), words);
      refuse = false;
      const waits = await page.evaluate(() => window.irrgarten.waits);
      await page.mouse.click(300, 200);
      await settle(page, waits);
      const screens = shotScreens(clock, '1,x,x,x', []);
      assert.equal(differingPixels(await canvasPicture(page), screens[0].picture), 0, 'the first prompt');
    } finally {
      await context.close();
    }
  });
}

test('without the page\'s own script on the server, the line names it', async () => {
  const { context, page } = await freshPage();
  try {
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (request.url().endsWith('/irrgarten-page.js')) request.respond({ status: 404, body: '' });
      else request.continue();
    });
    await page.goto(session.url);
    await page.waitForFunction(() => /irrgarten-page\.js/.test(document.getElementById('line').textContent));
    assert.match(await page.$eval('#line', (element) => element.textContent),
      /Datei irrgarten-page\.js fehlt auf dem Server.*file irrgarten-page\.js is missing on the server/);
  } finally {
    await context.close();
  }
});
