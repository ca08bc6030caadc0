// The page's load on a phone's network in headless Chromium (a figure, not
// a test; it varies with the machine and its load):
//   node bench/web/measure_load.mjs [RUNS]     (after scripts/setup.sh test)
// Chromium's emulated "Fast 4G" (165 ms round trip, 8.1 Mbit/s down):
// milliseconds from the start of the page's load to the first prompt, for
// a first visit (a fresh browser profile each time, nothing kept) and for
// a visit after one, when the page's files come from what it kept.
import { PredefinedNetworkConditions } from 'puppeteer-core';

import { startBrowser } from '../../tests/web/browser.mjs';

const runs = Number(process.argv[2] || 7);

function report(what, value) {
  console.log(`${what.padEnd(58)} ${value}`);
}

async function firstPrompt(page, url) {
  await page.emulateNetworkConditions(PredefinedNetworkConditions['Fast 4G']);
  await page.goto(url);
  await page.waitForFunction(() => window.irrgarten && window.irrgarten.state === 'waiting', { timeout: 30000 });
  return page.evaluate(() => window.irrgarten.firstPromptAt);
}

// The offline store is filled once the page has loaded; a later visit
// finds it when its service worker is active.
async function offlineReady(page) {
  await page.evaluate(async () => {
    if (!('serviceWorker' in navigator) || !navigator.serviceWorker.getRegistration) return;
    const registration = await navigator.serviceWorker.getRegistration();
    if (registration) await navigator.serviceWorker.ready;
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const range = (values) => `${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)}`;

const session = await startBrowser();
const first = [];
const again = [];
for (let i = 0; i < runs; ++i) {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  first.push(await firstPrompt(page, session.url));
  await offlineReady(page);
  await page.close();
  const second = await context.newPage();
  again.push(await firstPrompt(second, session.url));
  await context.close();
}
report(`Fast 4G, first visit to the first prompt (ms, median of ${runs})`, `${median(first).toFixed(0)} (${range(first)})`);
report(`Fast 4G, next visit to the first prompt (ms, median of ${runs})`, `${median(again).toFixed(0)} (${range(again)})`);
await session.close();
