// What a connected gamepad costs the page's main thread while the game
// waits (a figure, not a test; it varies with the machine and its load):
//   node bench/web/measure_pad_idle.mjs [FOLDER ...]
// FOLDER is a built page (default build-web); given two, say an older
// page beside the new one, both are measured in the same run.
import path from 'node:path';

import { fakeGamepad, openGame, settle, startBrowser, webBuild } from '../../tests/web/browser.mjs';

const clock = 45296.07;
const seconds = 5;
const folders = process.argv.length > 2 ? process.argv.slice(2).map((folder) => path.resolve(folder)) : [webBuild];
const idle = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The share of the wall time that the page's main thread spent in tasks,
// once the cursor has stopped blinking (ten seconds after it last moved).
async function mainThreadShare(page) {
  await idle(11000);
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  const taskSeconds = async () => (await client.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
  const before = await taskSeconds();
  const start = Date.now();
  await idle(seconds * 1000);
  const share = (100 * (await taskSeconds() - before)) / ((Date.now() - start) / 1000);
  await client.detach();
  return `${share.toFixed(2)} %`;
}

async function answer(page, lines) {
  for (const line of lines) {
    const waits = await page.evaluate(() => window.irrgarten.waits);
    for (const key of [...line, 'Enter']) await page.keyboard.press(key);
    await settle(page, waits);
  }
}

for (const folder of folders) {
  const session = await startBrowser(folder);
  const report = (what, value) => console.log(`${path.basename(folder)}: ${what.padEnd(52)} ${value}`);
  const open = async () => {
    const page = await openGame(session, { clock, before: fakeGamepad });
    await page.evaluate(() => window.plugTestPad());
    return page;
  };
  let page = await open();
  report('main thread at the first prompt, pad connected', await mainThreadShare(page));
  await answer(page, ['39', '24', '.9', 't']);
  report('main thread at a keyboard game\'s map, pad connected', await mainThreadShare(page));
  const waits = await page.evaluate(() => window.irrgarten.waits);
  await page.keyboard.press(' ');
  await settle(page, waits);
  report('main thread in the keyboard walk, pad connected', await mainThreadShare(page));
  await page.close();
  page = await open();
  await answer(page, ['39', '24', '.9', 'j']);
  report('main thread at a joystick game\'s map, pad connected', await mainThreadShare(page));
  await page.close();
  await session.close();
}
