// The game in a real browser: Debian's Chromium, headless, plays the page
// as a player would, and every screen read back from its canvas is the one
// irrgarten-shot records for the same clock and keys, pixel for pixel.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  canvasPicture, countInstances, differingPixels, fakeGamepad, openGame, pressKey, settle, shotScreens, startBrowser,
  typeAndSettle,
} from './browser.mjs';
import { routeKeys } from './route.mjs';
// The page itself: offline play, installing, the hints, the keys' place, its messages.
import './page_test.mjs';
// The same page on a phone, by touch alone; run with these.
import './touch_test.mjs';
// The web server the page is played from.
import './serve_test.mjs';

const clock = 45296.07;
let session;

before(async () => { session = await startBrowser(); });
after(async () => { if (session) await session.close(); });

// Plays the steps in the page, each one the input that irrgarten-shot
// types at one wait: a line of the dialogue (its characters, then Enter),
// one key, or keys typed at one prompt. After each step the canvas must show the shot's next
// screen. The shot also records the sky and ground alone before the first
// frame, which the page never shows on its own: a step may pass over one
// recorded screen, never more, and the last screens must agree.
async function playAlongside(page, steps, screens) {
  let shown = 0;  // screens[0] is the first prompt
  assert.equal(differingPixels(await canvasPicture(page), screens[0].picture), 0, 'the first prompt');
  for (const [index, step] of steps.entries()) {
    const keys = step.keys || (step.line !== undefined ? [...Array.from(step.line), 'enter'] : [step.key]);
    const what = `step ${index + 1} (${JSON.stringify(step)})`;
    await typeAndSettle(page, keys.map((key) => (key === 'ö' ? { key: 'ö', code: 'Semicolon', text: 'ö' } : key)))
      .catch((error) => assert.fail(`${what}: the game did not wait again (${error.message})`));
    const picture = await canvasPicture(page);
    const match = [shown + 1, shown + 2].find((i) => i < screens.length && differingPixels(picture, screens[i].picture) === 0);
    assert.ok(match !== undefined, `${what}: the canvas shows screen ${shown + 2} of the shot` +
      ` (${differingPixels(picture, screens[Math.min(shown + 1, screens.length - 1)].picture)} pixels differ)`);
    shown = match;
  }
  assert.equal(shown, screens.length - 1, 'the page showed the shot\'s last screen last');
}

const asShotKey = (key) => (key === 'ö' ? 0x94 : key);

// A new game from a key or a click, once the last one has ended; back when
// it waits at its first prompt.
async function startNewGame(page, how) {
  const waits = await page.evaluate(() => window.irrgarten.waits);
  if (how === 'click') await page.mouse.click(300, 200);
  else await pressKey(page, 'x');
  await settle(page, waits);
}

// Where the page shows the line-input cursor.
const cursorBox = (page) => page.$eval('#cursor', (cursor) =>
  ['display', 'left', 'top', 'width', 'height', 'background'].map((property) => cursor.style[property]));

// A small maze walked from the entrance to the exit, where the program
// ends by itself: the steps (the dialogue's answers, then the keys) and the
// shot's screens of them.
function walkToTheExit() {
  const answers = ['6', '4', '.5', 't'];
  const map = shotScreens(clock, answers.join(','), ['space'])
    .find((screen) => screen.text && screen.text.startsWith('┌'));
  const keys = ['space', ...routeKeys(map.text)];
  return {
    steps: [...answers.map((line) => ({ line })), ...keys.map((key) => ({ key }))],
    screens: shotScreens(clock, answers.join(','), keys),
  };
}

test('the dialogue with a wrong answer, the small map, the entrance message, a turn, a walk to the exit and the congratulation', async () => {
  const answers = ['abc', '6', '4', '.5'];
  const dialogueKeys = ['ö', 'enter', 't', 'enter'];
  const toTheEntrance = ['space', ...Array(6).fill('down'), ...Array(6).fill('up')];
  // A full turn and more in steps of 14.0625 degrees: some of these headings
  // have a cosine or sine whose last bit the C libraries of the window and
  // the browser round differently; the turn ends near 90 degrees, where
  // grid mode takes over again.
  const turning = ['pgup', 'pgup', ...Array(50).fill('right'), 'pgdn', 'pgdn'];
  // The route comes from the map that the shot draws for this clock.
  const mapScreens = shotScreens(clock, answers.join(','), [...dialogueKeys, 'space'].map(asShotKey));
  const map = mapScreens.find((screen) => screen.text && screen.text.startsWith('┌'));
  assert.ok(map, 'the shot shows a map');
  const route = routeKeys(map.text);
  const keys = [...dialogueKeys, ...toTheEntrance, ...turning, ...route];
  const screens = shotScreens(clock, answers.join(','), keys.map(asShotKey));

  assert.ok(screens.some((s) => s.text && s.text.includes('Redo from start')), 'the shot says Redo from start');
  assert.ok(screens.some((s) => s.text && s.text.includes('ö')), 'the shot echoes ö');
  assert.match(screens.at(-1).text, /Gratuliere! :-\) Sie haben den Ausgang gefunden/);
  assert.equal(map.text.split('\n').length - 1, 25, 'a 40 x 25 map');

  const page = await openGame(session, { clock });
  await playAlongside(page, [...answers.map((line) => ({ line })), ...keys.map((key) => ({ key }))], screens);
  // Once the walk is over the program has ended; the page offers a new game.
  await page.waitForFunction(() => window.irrgarten.state === 'ended');
  assert.equal(await page.evaluate(() => window.irrgarten.exitStatus), 0);
  assert.match(await page.$eval('#line', (line) => line.textContent), /neues Spiel/);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the large map (80 x 50), Esc in the walk, and a new game from a key', async () => {
  const answers = ['39', '24', '.9', 't'];
  const keys = ['space', 'up', 'esc'];
  const screens = shotScreens(clock, answers.join(','), keys);
  const map = screens.find((screen) => screen.text && screen.text.startsWith('┌'));
  assert.equal(map.text.split('\n').length - 1, 50, 'an 80 x 50 map');
  const page = await openGame(session, { clock });
  await playAlongside(page, [...answers.map((line) => ({ line })), ...keys.map((key) => ({ key }))], screens);
  await page.waitForFunction(() => window.irrgarten.state === 'ended');
  // The last screen stays until a key starts the program afresh.
  assert.equal(differingPixels(await canvasPicture(page), screens.at(-1).picture), 0);
  const waits = await page.evaluate(() => window.irrgarten.waits);
  await pressKey(page, 'x');
  await settle(page, waits);
  assert.equal(differingPixels(await canvasPicture(page), screens[0].picture), 0, 'a fresh first prompt');
  assert.equal(await page.$eval('#line', (line) => line.textContent), '');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('Ctrl+C in the dialogue ends with *Break* and the new-game line', async () => {
  const screens = shotScreens(clock, '1\x03,x,x,x', []);
  assert.match(screens.at(-1).text, /\*Break\*\nHit any key to return to system/);
  const page = await openGame(session, { clock });
  await typeAndSettle(page, ['1', 'ctrl-c']);
  assert.equal(differingPixels(await canvasPicture(page), screens.at(-1).picture), 0);
  await pressKey(page, 'x');
  await page.waitForFunction(() => window.irrgarten.state === 'ended');
  assert.equal(await page.evaluate(() => window.irrgarten.exitStatus), 1);
  assert.match(await page.$eval('#line', (line) => line.textContent), /neues Spiel/);
  assert.equal(differingPixels(await canvasPicture(page), screens.at(-1).picture), 0, 'the last screen stays');
  // A click starts the program afresh, as a key does.
  const waits = await page.evaluate(() => window.irrgarten.waits);
  await page.mouse.click(300, 200);
  await settle(page, waits);
  assert.equal(differingPixels(await canvasPicture(page), screens[0].picture), 0, 'a fresh first prompt');
  await page.close();
});

// The ways a game ends, each followed by a new game in the same page: the
// steps, the shot's screens of them, the key that leaves a stopped
// program, and the exit status.
const endings = [
  { name: 'the walk to the exit', game: walkToTheExit, exitStatus: 0 },
  {
    name: 'Esc in the walk',
    game: () => ({
      steps: [...['5', '3', '.9', 't'].map((line) => ({ line })), { key: 'space' }, { key: 'up' }, { key: 'esc' }],
      screens: shotScreens(clock, '5,3,.9,t', ['space', 'up', 'esc']),
    }),
    exitStatus: 0,
  },
  {
    name: 'Ctrl+C in the dialogue',
    game: () => ({ steps: [{ line: '7' }, { keys: ['5', 'ctrl-c'] }], screens: shotScreens(clock, '7,5\x03,x,x', []) }),
    keyAfterStop: 'x',
    exitStatus: 1,
  },
];

for (const ending of endings) {
  test(`after ${ending.name}, a new game runs in the same instance and plays as the shot does`, async () => {
    const first = ending.game();
    const again = walkToTheExit();
    assert.match(again.screens.at(-1).text, /Gratuliere!/);
    const page = await openGame(session, { clock, before: countInstances });
    const firstCursor = await cursorBox(page);
    assert.equal(firstCursor[0], 'block', 'the first prompt shows the cursor');
    const firstStack = await page.evaluate(() => window.irrgarten.stackInUse);
    await playAlongside(page, first.steps, first.screens);
    if (ending.keyAfterStop) await pressKey(page, ending.keyAfterStop);
    await page.waitForFunction(() => window.irrgarten.state === 'ended');
    assert.equal(await page.evaluate(() => window.irrgarten.exitStatus), ending.exitStatus);

    await startNewGame(page, 'key');
    assert.deepEqual(await cursorBox(page), firstCursor, 'the cursor at the first prompt');
    assert.equal(await page.$eval('#line', (line) => line.textContent), '');
    await playAlongside(page, again.steps, again.screens);
    await page.waitForFunction(() => window.irrgarten.state === 'ended');
    assert.equal(await page.evaluate(() => window.irrgarten.exitStatus), 0);
    assert.equal(await page.evaluate(() => window.instances), 1, 'one instance for both games');
    assert.equal(await page.evaluate(() => window.irrgarten.stackInUse), firstStack, 'the stack as at the first game');
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

test('Ctrl+C in the dialogue again and again: every new game in the same instance, and no memory lost', async () => {
  const screens = shotScreens(clock, '12\x03,x,x,x', []);
  assert.match(screens.at(-1).text, /\*Break\*/);
  const page = await openGame(session, { clock, before: countInstances });
  const memory = [];
  for (let game = 1; game <= 6; ++game) {
    assert.equal(differingPixels(await canvasPicture(page), screens[0].picture), 0, `game ${game}: the first prompt`);
    memory.push(await page.evaluate(() => [window.irrgarten.stackInUse, window.irrgarten.heapInUse]));
    await typeAndSettle(page, ['1', '2', 'ctrl-c']);
    assert.equal(differingPixels(await canvasPicture(page), screens.at(-1).picture), 0, `game ${game}: *Break*`);
    await pressKey(page, 'x');
    await page.waitForFunction(() => window.irrgarten.state === 'ended');
    assert.equal(await page.evaluate(() => window.irrgarten.exitStatus), 1);
    await startNewGame(page, game % 2 ? 'click' : 'key');
  }
  assert.equal(await page.evaluate(() => window.instances), 1, 'one instance for all games');
  // The stack is as deep at every start however deep the last game
  // stopped; the heap, once the first game has drawn its screens, stays
  // as it was.
  memory.push(await page.evaluate(() => [window.irrgarten.stackInUse, window.irrgarten.heapInUse]));
  assert.ok(memory[0][0] > 0 && memory[1][1] > 0, JSON.stringify(memory));
  for (const [stack, heap] of memory.slice(1))
    assert.deepEqual([stack, heap], [memory[0][0], memory[1][1]], JSON.stringify(memory));
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('F11, Alt+Enter and the button toggle fullscreen, and the game never sees them', async () => {
  const page = await openGame(session, { clock });
  const fullscreen = () => page.evaluate(() => document.fullscreenElement !== null);
  const toggles = [
    () => pressKey(page, 'F11'),
    async () => {
      await page.keyboard.down('Alt');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Alt');
    },
    () => page.click('#fullscreen'),
  ];
  for (const toggle of toggles) {
    const before = await fullscreen();
    await toggle();
    await page.waitForFunction((was) => (document.fullscreenElement !== null) !== was, {}, before);
  }
  assert.equal(await fullscreen(), true, 'three toggles leave fullscreen on');
  // The prompt is untouched: no key of the toggles was typed.
  const screens = shotScreens(clock, '1,x,x,x', []);
  assert.equal(differingPixels(await canvasPicture(page), screens[0].picture), 0);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the canvas keeps the keyboard');
  await page.close();
});

test('keys the game uses do not scroll or leave the page; the browser keeps its function keys and Tab', async () => {
  const page = await openGame(session, { clock });
  // A page much taller than the window, which keys would scroll.
  await page.evaluate(() => {
    for (const element of [document.documentElement, document.body]) element.style.overflow = 'auto';
    document.body.style.height = 'auto';
    const tall = document.createElement('div');
    tall.style.height = '5000px';
    document.body.append(tall);
    window.seenKeys = [];
    window.addEventListener('keydown', (event) => window.seenKeys.push([event.key, event.defaultPrevented]));
  });
  const gameKeys = ['space', 'pgdn', 'down', 'end', 'pgup', 'up', 'home', 'left', 'right', 'backspace', 'ctrl-right'];
  await typeAndSettle(page, gameKeys);
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page has not scrolled');
  await pressKey(page, 'F1');
  // Tab moves on to the page's next control, as on any page: no trap.
  await pressKey(page, 'tab');
  const seen = await page.evaluate(() => window.seenKeys);
  assert.deepEqual(seen.filter(([key]) => key !== 'Control').map(([, prevented]) => prevented),
    [...gameKeys.map(() => true), false, false], JSON.stringify(seen));
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'screen', 'Tab left the picture');
  // The same keys do scroll a page whose canvas does not have the keyboard.
  await page.evaluate(() => document.getElementById('screen').blur());
  await pressKey(page, 'pgdn');
  await page.waitForFunction(() => window.scrollY > 0);
  await page.close();
});

test('a gamepad leaves the map, calibrates and steers', async () => {
  // The clock runs here: the steering moves by the time a frame takes.
  const page = await openGame(session, { before: fakeGamepad });
  for (const line of ['5', '4', '.5', 'J']) await typeAndSettle(page, [...line, 'enter']);
  // The page reads the pad while the game does: a change holds until the
  // page has read it twice.
  const setPad = async (change) => {
    const samples = await page.evaluate(() => window.irrgarten.padSamples);
    await page.evaluate(change);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await page.waitForFunction((before) => window.irrgarten.padSamples >= before + 2, {}, samples);
  };
  await page.evaluate(() => window.plugTestPad());
  // Button A leaves the map; the calibration screen waits for its release.
  await setPad(() => { window.testPad.buttons[0].pressed = true; });
  await setPad(() => { window.testPad.buttons[0].pressed = false; });
  await page.waitForFunction(() => document.getElementById('screen').width === 320);
  const calibration = await canvasPicture(page);
  // The stick to its corners: the cross follows it.
  await setPad(() => { window.testPad.axes = [1, 1, 0, 0]; });
  const corner = await canvasPicture(page);
  assert.ok(differingPixels(calibration, corner) > 0, 'the cross moved');
  await setPad(() => { window.testPad.axes = [-1, -1, 0, 0]; });
  await setPad(() => { window.testPad.axes = [0, 0, 0, 0]; });
  // Button B ends the calibration; the walk starts at once.
  await setPad(() => { window.testPad.buttons[1].pressed = true; });
  await setPad(() => { window.testPad.buttons[1].pressed = false; });
  const standing = await canvasPicture(page);
  assert.ok(differingPixels(standing, calibration) > 1000, 'the view replaced the calibration screen');
  // Full forward: the walk moves on by itself, frame after frame.
  const picturesBefore = await page.evaluate(() => window.irrgarten.pictures);
  await setPad(() => { window.testPad.axes = [0, -1, 0, 0]; });
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));
  const walking = await canvasPicture(page);
  assert.ok(differingPixels(standing, walking) > 0, 'the view moved');
  assert.ok(await page.evaluate(() => window.irrgarten.pictures) - picturesBefore >= 5, 'frames keep coming');
  await setPad(() => { window.testPad.axes = [0, 0, 0, 0]; });
  await pressKey(page, 'esc');
  await page.waitForFunction(() => window.irrgarten.state === 'ended');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a program that cannot be loaded ends as an error does, with the new-game line', async () => {
  // A first visit, with nothing kept from the other tests' visits.
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setRequestInterception(true);
  let refuse = true;
  page.on('request', (request) => {
    if (refuse && request.url().endsWith('/irrgarten.wasm')) request.respond({ status: 404, body: '' });
    else request.continue();
  });
  await page.goto(session.url);
  await page.waitForFunction(() => window.irrgarten.state === 'ended');
  assert.equal(await page.evaluate(() => window.irrgarten.exitStatus), 1);
  assert.match(await page.$eval('#line', (line) => line.textContent), /lädt nicht.*neues Spiel/);
  // Once the server has it again, a key starts the game.
  refuse = false;
  await pressKey(page, 'x');
  await page.waitForFunction(() => window.irrgarten.state === 'waiting');
  await context.close();
});
