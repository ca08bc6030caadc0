// What the browser tests and the browser figures share: Debian's Chromium
// driven headless, the game's page served from this machine, the page's
// clock frozen, keys typed as a player types them, the canvas read back,
// and irrgarten-shot's pictures of the same script.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

import { serve } from '../../src/host/web/serve.mjs';

const projectRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const nativeBuild = path.resolve(projectRoot, process.env.IRRGARTEN_BUILD || 'build');
export const webBuild = path.resolve(projectRoot, process.env.IRRGARTEN_WEB_BUILD || 'build-web');

// --- browser and server ---

export async function startBrowser(folder = webBuild) {
  const { server, url } = await serve(folder);
  const args = ['--disable-gpu', '--no-first-run', '--no-default-browser-check'];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.IRRGARTEN_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
  });
  return {
    url,
    browser,
    async close() {
      await browser.close();
      server.close();
    },
  };
}

// Before the page's own scripts run: the clock stands still at the given
// hundredths of a second after local midnight, as irrgarten-shot's does,
// until the test moves it on (window.moveTestClock(centiseconds)), as
// irrgarten-shot's stick script does.
function freezeClock(centiseconds) {
  const RealDate = Date;
  let frozen = new RealDate(2000, 0, 1, 0, 0, 0, centiseconds * 10).getTime();
  window.moveTestClock = (more) => { frozen += more * 10; };
  class FrozenDate extends RealDate {
    constructor(...args) {
      if (args.length) super(...args);
      else super(frozen);
    }
    static now() { return frozen; }
  }
  globalThis.Date = FrozenDate;
}

// Run in the page before its scripts: a gamepad that the test holds
// (window.testPad), shown by navigator.getGamepads as a browser does once a
// pad was plugged in and a button pressed; window.plugTestPad() tells the
// page it came.
export function fakeGamepad() {
  const button = () => ({ pressed: false, touched: false, value: 0 });
  const pad = {
    id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, button),
  };
  window.testPad = pad;
  navigator.getGamepads = () => [pad, null, null, null];
  window.plugTestPad = () => window.dispatchEvent(new Event('gamepadconnected'));
}

// Run in the page before its scripts: counts the WebAssembly instances the
// page makes (window.instances).
export function countInstances() {
  window.instances = 0;
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const make = WebAssembly[name];
    WebAssembly[name] = function (...args) {
      window.instances++;
      return make.apply(this, args);
    };
  }
}

// A new page with the game loaded and waiting for its first answer.
// options: clock (seconds after midnight, frozen), width, height (of the
// window), phone (a phone's screen: three device pixels to the CSS pixel,
// touch, the mobile viewport), before (a function run in the page before
// its scripts, with beforeArgument).
export async function openGame(session, options = {}) {
  const page = await session.browser.newPage();
  const width = options.width || 960, height = options.height || 744;
  await page.setViewport(options.phone
    ? { width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: width > height }
    : { width, height });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  if (options.clock !== undefined) await page.evaluateOnNewDocument(freezeClock, Math.round(options.clock * 100));
  if (options.before) await page.evaluateOnNewDocument(options.before, options.beforeArgument);
  await page.goto(session.url);
  await page.waitForFunction(() => window.irrgarten && window.irrgarten.state === 'waiting');
  page.problems = problems;
  return page;
}

// --- keys ---

const keyNames = {
  up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight',
  pgup: 'PageUp', pgdn: 'PageDown', home: 'Home', end: 'End', esc: 'Escape',
  enter: 'Enter', space: ' ', backspace: 'Backspace', tab: 'Tab',
};

// A key as a real key press (trusted, as a player's): irrgarten-shot's key
// names (and ctrl-NAME), a single character, or { key, code, text, modifiers } as the
// browser's input would deliver it.
export async function pressKey(page, key) {
  if (typeof key === 'object') {
    const client = await page.createCDPSession();
    const event = { key: key.key, code: key.code || '', text: key.text, unmodifiedText: key.text, modifiers: key.modifiers || 0 };
    await client.send('Input.dispatchKeyEvent', { type: 'keyDown', ...event });
    await client.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
    await client.detach();
  } else if (key.startsWith('ctrl-')) {
    const name = key.slice(5);
    await page.keyboard.down('Control');
    await page.keyboard.press(keyNames[name] || name);
    await page.keyboard.up('Control');
  } else {
    await page.keyboard.press(keyNames[key] || key);
  }
}

// Sends keys, then waits until the game has taken them all.
export async function typeAndSettle(page, keys) {
  const before = await page.evaluate(() => window.irrgarten.waits);
  for (const key of keys) await pressKey(page, key);
  await settle(page, before);
}

// Until the game waits for input again, or has ended.
export async function settle(page, waitsBefore) {
  await page.waitForFunction((before) => window.irrgarten.state === 'ended' ||
    (window.irrgarten.state === 'waiting' && window.irrgarten.waits > before), { timeout: 10000 }, waitsBefore);
}

// --- pictures ---

// The canvas as it is now: { width, height, data } with RGBA bytes.
export async function canvasPicture(page) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  return PNG.sync.read(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// How many pixels differ in colour (the sizes must agree).
export function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return Infinity;
  let count = 0;
  for (let i = 0; i < a.data.length; i += 4)
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) ++count;
  return count;
}

// --- the reference ---

// irrgarten-shot's screens for the script: [{ picture, text }] in order,
// text being the characters of a text screen (null for graphics). Keys are
// irrgarten-shot's key names; a key given as a number is that byte; stick,
// when given, is its stick script.
export function shotScreens(clock, answers, keys, stick) {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'irrgarten-shot-'));
  try {
    // Through the shell's printf, so that a byte above 127 reaches the
    // program as that byte.
    const keyWords = keys.map((key) => (typeof key === 'number' ? `$(printf '\\${key.toString(8)}')` : key));
    const stickWords = stick === undefined ? '' : ` --stick '${stick}'`;
    const script = `exec "$0" --clock ${clock} --answers '${answers}' --keys "${keyWords.join(' ')}"${stickWords}` +
      ` --out '${out}'`;
    execFileSync('sh', ['-c', script, path.join(nativeBuild, 'irrgarten-shot')], { stdio: ['ignore', 'ignore', 'inherit'] });
    const names = fs.readdirSync(out).filter((name) => name.endsWith('.png')).sort();
    return names.map((name) => {
      const text = path.join(out, name.replace(/\.png$/, '.txt'));
      return {
        picture: PNG.sync.read(fs.readFileSync(path.join(out, name))),
        text: fs.existsSync(text) ? fs.readFileSync(text, 'utf8') : null,
      };
    });
  } finally {
    fs.rmSync(out, { recursive: true, force: true });
  }
}
