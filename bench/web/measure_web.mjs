// Figures of the browser version in headless Chromium (measurements, not
// tests; they vary with the machine and its load):
//   node bench/web/measure_web.mjs        (after scripts/setup.sh test)
// - page load to the first prompt, and the size of what a browser fetches
// - key to canvas changed, in the dialogue and in the walk
// - the renderer process's processor time waiting at a prompt, in the
//   keyboard walk (30 keys a second) and in the joystick walk
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {
  fakeGamepad, openGame, pressKey, settle, startBrowser, typeAndSettle, webBuild,
} from '../../tests/web/browser.mjs';

const clock = 45296.07;
const seconds = 5;

function report(what, value) {
  console.log(`${what.padEnd(58)} ${value}`);
}

// --- size ---

let total = 0;
for (const name of ['irrgarten.wasm', 'irrgarten.js', 'irrgarten-page.js', 'touch.js', 'touch.css', 'index.html']) {
  const bytes = fs.readFileSync(path.join(webBuild, name));
  const packed = zlib.gzipSync(bytes, { level: 9 }).length;
  total += packed;
  report(`${name} (bytes, gzipped)`, `${bytes.length}, ${packed}`);
}
report('all of it gzipped (bytes)', total);

const session = await startBrowser();
const browserSession = await session.browser.target().createCDPSession();

// The renderer processes' processor time in seconds (one page is open).
async function rendererSeconds() {
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
}

// Waiting is measured once the page has settled: the cursor blinks for ten
// seconds after it last moved, and V8 compiles the program's hot parts
// anew in the background for a few seconds after they first ran.
async function settledShare() {
  await idle(11000);
  return rendererShare(() => idle(seconds * 1000));
}

async function rendererShare(during) {
  const before = await rendererSeconds();
  const start = Date.now();
  await during();
  const spent = (Date.now() - start) / 1000;
  return `${((100 * (await rendererSeconds() - before)) / spent).toFixed(2)} % of one core`;
}

const idle = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- load, the dialogue ---

{
  const loads = [];
  for (let i = 0; i < 5; ++i) {
    // A first visit each time: a later one plays the files the page kept.
    const context = await session.browser.createBrowserContext();
    const page = await openGame({ browser: context, url: session.url }, { clock });
    loads.push(await page.evaluate(() => window.irrgarten.firstPromptAt));
    await context.close();
  }
  loads.sort((a, b) => a - b);
  report('page load to the first prompt (ms, median of 5)', loads[2].toFixed(0));
}

// Milliseconds from each key's keydown to the picture it changed.
async function keyToPicture(page, keys) {
  await page.evaluate(() => {
    window.keyTimes = [];
    document.getElementById('screen').addEventListener('keydown', () => window.keyTimes.push(performance.now()), true);
  });
  const latencies = [];
  for (const key of keys) {
    // A player's keys, each after the last picture was on the screen.
    await idle(50);
    const waits = await page.evaluate(() => window.irrgarten.waits);
    await pressKey(page, key);
    await settle(page, waits);
    latencies.push(await page.evaluate(() => window.irrgarten.lastPictureAt - window.keyTimes.at(-1)));
  }
  latencies.sort((a, b) => a - b);
  return `median ${latencies[latencies.length >> 1].toFixed(2)}, most ${latencies.at(-1).toFixed(2)}`;
}

const page = await openGame(session, { clock });
report(`renderer at the first prompt, the cursor blinking (${seconds} s)`, await rendererShare(() => idle(seconds * 1000)));
report(`renderer waiting at the first prompt (${seconds} s)`, await settledShare());
report('key to canvas changed, typing (ms)', await keyToPicture(page, [...'12345', 'backspace', 'backspace', 'backspace', 'backspace', 'backspace']));
for (const line of ['39', '24', '.9', 't']) await typeAndSettle(page, [...line, 'enter']);
report(`renderer waiting at the 80 x 50 map (${seconds} s)`, await settledShare());
await typeAndSettle(page, ['space']);
report('key to canvas changed, walking (ms)', await keyToPicture(page, ['up', 'up', 'left', 'left', 'right', 'up', 'down', 'pgup', 'up', 'right']));
report(`renderer in the keyboard walk, 30 keys a second (${seconds} s)`, await rendererShare(async () => {
  for (let i = 0; i < seconds * 30; ++i) {
    await pressKey(page, i % 40 < 20 ? 'left' : 'right');
    await idle(1000 / 30);
  }
}));
report(`renderer waiting in the walk (${seconds} s)`, await settledShare());
await page.close();

// --- the joystick walk: a frame at every animation frame ---

{
  const stickPage = await openGame(session, { before: fakeGamepad });
  for (const line of ['39', '24', '.9', 'J']) await typeAndSettle(stickPage, [...line, 'enter']);
  await stickPage.evaluate(() => window.plugTestPad());
  report(`renderer at the map, gamepad connected (${seconds} s)`, await settledShare());
  const press = async (button) => {
    await stickPage.evaluate((b) => { window.testPad.buttons[b].pressed = true; }, button);
    await idle(100);
    await stickPage.evaluate((b) => { window.testPad.buttons[b].pressed = false; }, button);
    await idle(100);
  };
  await press(0);
  report(`renderer at the calibration screen (${seconds} s)`, await rendererShare(() => idle(seconds * 1000)));
  await press(1);
  await stickPage.evaluate(() => { window.testPad.axes = [0.3, -0.2, 0, 0]; });
  const pictures = await stickPage.evaluate(() => window.irrgarten.pictures);
  report(`renderer in the joystick walk (${seconds} s)`, await rendererShare(() => idle(seconds * 1000)));
  const frames = (await stickPage.evaluate(() => window.irrgarten.pictures)) - pictures;
  report('frames a second in the joystick walk', (frames / seconds).toFixed(1));
  await stickPage.close();
}

await session.close();
