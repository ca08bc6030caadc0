// The page on a phone: headless Chromium with a phone's screen (touch, three
// device pixels to the CSS pixel, the mobile viewport), upright and on its
// side, plays whole games by touch alone, and every screen read back from
// the canvas is one that irrgarten-shot records for the same clock, keys
// and stick, in the same order. The joystick game is also played with a
// gamepad against the same pictures.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { canvasPicture, differingPixels, fakeGamepad, openGame, settle, shotScreens, startBrowser, typeAndSettle } from './browser.mjs';
import { routeKeys } from './route.mjs';

const clock = 45296.07;
const phones = [{ name: 'upright', width: 390, height: 844 }, { name: 'on its side', width: 844, height: 390 }];
let session;

before(async () => { session = await startBrowser(); });
after(async () => { if (session) await session.close(); });

// --- touch, as a phone's screen gives it ---

async function client(page) {
  if (!page.touchClient) page.touchClient = await page.createCDPSession();
  return page.touchClient;
}

// Fingers down, moved or lifted: points are [x, y] in CSS pixels, the
// fingers still on the screen after the event.
async function touch(page, type, points) {
  const touchPoints = points.map(([x, y], id) => ({ x: Math.round(x), y: Math.round(y), id }));
  await (await client(page)).send('Input.dispatchTouchEvent', { type, touchPoints });
}

const boxOf = (page, selector) => page.$eval(selector, (element) => {
  const r = element.getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
});

async function centreOf(page, selector) {
  const box = await boxOf(page, selector);
  return [(box.left + box.right) / 2, (box.top + box.bottom) / 2];
}

async function tap(page, selector) {
  await touch(page, 'touchStart', [await centreOf(page, selector)]);
  await touch(page, 'touchEnd', []);
}

// A line typed on the phone's keyboard: text input events, never key codes;
// '\b' deletes the character before, as the keyboard's Backspace does.
async function typeOnPhone(page, line) {
  for (const character of [...line, '\n']) {
    if (character === '\b') await page.evaluate(() => document.execCommand('delete'));
    else await (await client(page)).send('Input.insertText', { text: character });
  }
}

// The dialogue's lines, each typed once the game waits for it: on the
// phone's keyboard unless another way of typing is given.
async function answerOnPhone(page, lines, type = typeOnPhone) {
  for (const line of lines) {
    const waits = await page.evaluate(() => window.irrgarten.waits);
    await type(page, line);
    await settle(page, waits);
  }
}

// --- the pictures ---

// Every screen the canvas shows at a step must be the shot's next one, or
// the one after (the shot also records the sky and ground alone before the
// walk's first frame); the last must be the shot's last.
function strictFollower(screens) {
  let shown = 0;
  return {
    async check(page, what) {
      const picture = await canvasPicture(page);
      const match = [shown + 1, shown + 2].find((i) => i < screens.length && differingPixels(picture, screens[i].picture) === 0);
      assert.ok(match !== undefined, `${what}: the canvas shows screen ${shown + 2} of the shot` +
        ` (${differingPixels(picture, screens[Math.min(shown + 1, screens.length - 1)].picture)} pixels differ)`);
      shown = match;
    },
    atTheEnd: () => assert.equal(shown, screens.length - 1, 'the page showed the shot\'s last screen last'),
  };
}

// The joystick walk draws frames all along, and the shot records each; the
// canvas, read whenever the game has come to rest, must show one of them,
// later than the last one it showed.
function frameFollower(screens) {
  let shown = 0;
  return {
    async check(page, what) {
      const picture = await canvasPicture(page);
      const match = screens.findIndex((screen, i) => i >= shown && differingPixels(picture, screen.picture) === 0);
      assert.ok(match >= 0, `${what}: the canvas shows a screen of the shot from number ${shown + 1} on`);
      shown = match;
    },
    atTheEnd: () => assert.equal(shown, screens.length - 1, 'the page showed the shot\'s last screen last'),
  };
}

// Until the game has had the given number of animation frames more.
async function framesPass(page, count) {
  const frames = await page.evaluate(() => window.irrgarten.frames);
  await page.waitForFunction((until) => window.irrgarten.frames >= until || window.irrgarten.state === 'ended',
    { timeout: 20000 }, frames + count);
}

// The controls lie beside the picture, never over it, and each says what it is.
async function expectControlsOutsideThePicture(page, shown) {
  const picture = await boxOf(page, '#box');
  const controls = await page.$$eval(`#touch .cluster.${shown}`, (clusters) => clusters.map((cluster) => {
    const r = cluster.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, visible: r.width > 0 && r.height > 0 };
  }));
  assert.equal(controls.length, 2);
  for (const box of controls) {
    assert.ok(box.visible, `the ${shown} are on view`);
    const apart = box.right <= picture.left || box.left >= picture.right || box.bottom <= picture.top ||
      box.top >= picture.bottom;
    assert.ok(apart, `the ${shown} ${JSON.stringify(box)} lie outside the picture ${JSON.stringify(picture)}`);
  }
  const unnamed = await page.$$eval('#touch button, #touch [data-stick]', (all) => all
    .filter((element) => !element.getAttribute('aria-label')).length);
  assert.equal(unnamed, 0, 'every control has an aria-label');
}

const onView = (page, selector) => page.$eval(selector, (element) => element.getBoundingClientRect().width > 0);

// --- the keyboard game ---

for (const phone of phones) {
  test(`a phone ${phone.name}: the dialogue on the phone's keyboard, a tap at the map, the walk to the exit` +
    ' on the on-screen keys, and a tap for a new game', async () => {
    const answers = ['7\b6', '4', '.5', 't'];
    const map = shotScreens(clock, answers.join(','), ['space']).find((screen) => screen.text && screen.text.startsWith('┌'));
    const keys = ['space', ...routeKeys(map.text)];
    const screens = shotScreens(clock, answers.join(','), keys);
    assert.match(screens.at(-1).text, /Gratuliere!/);

    const page = await openGame(session, { clock, phone: true, width: phone.width, height: phone.height });
    const follow = strictFollower(screens);
    assert.equal(differingPixels(await canvasPicture(page), screens[0].picture), 0, 'the first prompt');
    assert.equal(await onView(page, '[data-key="up"]'), false, 'no walking keys in the dialogue');
    // A tap on the picture opens the phone's keyboard.
    await tap(page, '#screen');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
    assert.equal(await page.evaluate(() => document.body.classList.contains('touch')), true);
    for (const line of answers) {
      const waits = await page.evaluate(() => window.irrgarten.waits);
      await typeOnPhone(page, line);
      await settle(page, waits);
      await follow.check(page, `the answer ${JSON.stringify(line)}`);
    }
    for (const [index, key] of keys.entries()) {
      const waits = await page.evaluate(() => window.irrgarten.waits);
      // The map goes on at a tap on the picture; the walk has its keys.
      await tap(page, key === 'space' ? '#screen' : `[data-key="${key}"]`);
      await settle(page, waits);
      await follow.check(page, `key ${index + 1} (${key})`);
      if (index === 0) await expectControlsOutsideThePicture(page, 'keys');
    }
    follow.atTheEnd();
    await page.waitForFunction(() => window.irrgarten.state === 'ended');
    assert.equal(await page.evaluate(() => window.irrgarten.exitStatus), 0);
    assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page never scrolled');
    // A tap starts the program afresh.
    const waits = await page.evaluate(() => window.irrgarten.waits);
    await tap(page, '#screen');
    await settle(page, waits);
    assert.equal(differingPixels(await canvasPicture(page), screens[0].picture), 0, 'a fresh first prompt');
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

test('an on-screen key held repeats, each repetition a key of its own', async () => {
  const answers = '5,4,.5,t';
  const page = await openGame(session, { clock, phone: true, width: 390, height: 844 });
  await tap(page, '#screen');
  await answerOnPhone(page, answers.split(','));
  let waits = await page.evaluate(() => window.irrgarten.waits);
  await tap(page, '#screen');
  await settle(page, waits);
  // Held until the game has taken three keys of it.
  waits = await page.evaluate(() => window.irrgarten.waits);
  await touch(page, 'touchStart', [await centreOf(page, '[data-key="right"]')]);
  await page.waitForFunction((until) => window.irrgarten.waits >= until, { timeout: 20000 }, waits + 3);
  await touch(page, 'touchEnd', []);
  // The game waits again only once it has taken every key sent.
  await settle(page, waits);
  const held = await page.evaluate(() => window.irrgarten.waits) - waits;
  assert.ok(held >= 3, `${held} keys`);
  const screens = shotScreens(clock, answers, ['space', `right*${held}`]);
  assert.equal(differingPixels(await canvasPicture(page), screens.at(-1).picture), 0, `the view after ${held} turns`);
  assert.deepEqual(page.problems, []);
  await page.close();
});

// --- the joystick game ---

// Readings of the stick's deflections -1, -0.5, 0, 0.5 and 1 as the host
// maps them (0 .. 255).
const readingOf = (deflection) => [0, 63, 127, 191, 255][Math.round(deflection * 2) + 2];

// A joystick game to the exit of a 2 x 2 maze, as steps that a player's
// stick takes and irrgarten-shot's stick script of them: the stick passes
// through the readings between, half its travel at a time, as a real one
// does; each reading holds for long enough (40 polls) for the game to come
// to rest at it, and the walk moves only when the clock moves on.
const joystickAnswers = '2,2,.5,J';
function joystickGame() {
  const steps = [{ tapAtTheMap: true }];
  const script = ['127,127*130', '127,127,a*3', '127,127*40'];
  let at = [0, 0];
  let buttons = '';
  const aim = (x, y) => {
    steps.push({ aim: [x, y] });
    while (at[0] !== x || at[1] !== y) {
      at = at.map((now, axis) => now + Math.sign([x, y][axis] - now) * 0.5);
      script.push(`${readingOf(at[0])},${readingOf(at[1])}${buttons}*40`);
    }
  };
  // The calibration: the stick to two corners and back, then button B.
  aim(1, 1);
  aim(0, 0);
  aim(-1, -1);
  aim(0, 0);
  steps.push({ button: 'B' });
  script.push('127,127,b*5', '127,127*40');
  // With A held the stick slides: a little to the right, 0.9 units a
  // second for 0.2 s, A and the stick held together.
  steps.push({ hold: 'A' });
  buttons = ',a';
  script.push('127,127,a*40');
  aim(1, 0);
  steps.push({ clock: 20 });
  script.push('+0.2', '255,127,a*40');
  aim(0, 0);
  steps.push({ letGo: 'A' });
  buttons = '';
  script.push('127,127*40');
  // The walk along the route: a cell forward at 0.9 units a second, a
  // quarter turn at 70 degrees a second, the stick at rest between.
  const moves = { up: [0, -1, 112], left: [-1, 0, 129], right: [1, 0, 129] };
  for (const key of ['up', 'left', 'up', 'right', 'up']) {
    const [x, y, centiseconds] = moves[key];
    aim(x, y);
    steps.push({ clock: centiseconds });
    script.push(`+${centiseconds / 100}`, `${readingOf(x)},${readingOf(y)}*40`);
    aim(0, 0);
  }
  return { steps, screens: shotScreens(clock, joystickAnswers, [], script.join(' ')) };
}

// The on-screen stick: a finger held on it from where it came down, and
// one on a button beside it; each finger keeps its number while it is down.
function touchStick(page) {
  let origin = null;
  const fingers = new Map();  // number: [x, y]
  const send = async (type) => (await client(page)).send('Input.dispatchTouchEvent', {
    type, touchPoints: [...fingers].map(([id, [x, y]]) => ({ x: Math.round(x), y: Math.round(y), id })),
  });
  return {
    async tapAtTheMap() { await tap(page, '#screen'); },
    async aim([x, y]) {
      if (!origin) {
        origin = await centreOf(page, '[data-stick]');
        fingers.set(0, origin);
        await send('touchStart');
      }
      // Further than the stick's reach gives full deflection.
      const reach = (await boxOf(page, '[data-stick]')).right - origin[0];
      fingers.set(0, [origin[0] + x * reach, origin[1] + y * reach]);
      await send('touchMove');
      await page.waitForFunction(() => document.querySelector('[data-stick]').dataset.settled !== undefined);
    },
    async button(name) {
      if (origin) {
        fingers.delete(0);
        await send('touchEnd');
      }
      origin = null;
      await tap(page, `[data-button="${name}"]`);
    },
    async hold(name) {
      fingers.set(1, await centreOf(page, `[data-button="${name}"]`));
      await send('touchStart');
    },
    // A touchEnd lifts the fingers it names, or all when it names none.
    async letGo() {
      const [x, y] = fingers.get(1);
      fingers.delete(1);
      await (await client(page)).send('Input.dispatchTouchEvent', {
        type: 'touchEnd', touchPoints: [{ x: Math.round(x), y: Math.round(y), id: 1 }],
      });
    },
  };
}

// A gamepad, moved by the test through the same readings.
function gamepad(page) {
  let at = [0, 0];
  const hold = async (change, argument) => {
    const samples = await page.evaluate(() => window.irrgarten.padSamples);
    await page.evaluate(change, argument);
    await page.waitForFunction((until) => window.irrgarten.padSamples >= until, {}, samples + 2);
  };
  const press = async (index) => {
    await hold((i) => { window.testPad.buttons[i].pressed = true; }, index);
    await hold((i) => { window.testPad.buttons[i].pressed = false; }, index);
  };
  return {
    async tapAtTheMap() {
      await page.evaluate(() => window.plugTestPad());
      await press(0);
    },
    async aim(target) {
      while (at[0] !== target[0] || at[1] !== target[1]) {
        at = at.map((now, axis) => now + Math.sign(target[axis] - now) * 0.5);
        await hold((axes) => { window.testPad.axes = [...axes, 0, 0]; }, at);
        await framesPass(page, 2);
      }
    },
    async button(name) { await press(name === 'A' ? 0 : 1); },
    async hold(name) { await hold((i) => { window.testPad.buttons[i].pressed = true; }, name === 'A' ? 0 : 1); },
    async letGo(name) { await hold((i) => { window.testPad.buttons[i].pressed = false; }, name === 'A' ? 0 : 1); },
  };
}

async function playJoystickGame(page, stick) {
  const { steps, screens } = joystickGame();
  assert.match(screens.at(-1).text, /Gratuliere!/);
  const follow = frameFollower(screens);
  await answerOnPhone(page, joystickAnswers.split(','), page.typeLine);
  await follow.check(page, 'the map');
  for (const [index, step] of steps.entries()) {
    const what = `step ${index + 1} (${JSON.stringify(step)})`;
    if (step.tapAtTheMap) {
      await stick.tapAtTheMap();
      await page.waitForFunction(() => document.getElementById('screen').width === 320);
    }
    if (step.aim) await stick.aim(step.aim);
    if (step.button) await stick.button(step.button);
    if (step.hold) await stick.hold(step.hold);
    if (step.letGo) await stick.letGo(step.letGo);
    if (step.clock) await page.evaluate((centiseconds) => window.moveTestClock(centiseconds), step.clock);
    await framesPass(page, 8);
    if (await page.evaluate(() => window.irrgarten.state === 'ended')) break;
    await follow.check(page, what);
  }
  await page.waitForFunction(() => window.irrgarten.state === 'ended');
  await follow.check(page, 'the end');
  follow.atTheEnd();
  assert.equal(await page.evaluate(() => window.irrgarten.exitStatus), 0);
}

for (const phone of phones) {
  test(`a phone ${phone.name}: a joystick game on the on-screen stick and buttons, through the calibration, a slide with A held, to the exit`, async () => {
    const page = await openGame(session, { clock, phone: true, width: phone.width, height: phone.height });
    await tap(page, '#screen');
    await playJoystickGame(page, touchStickChecked(page));
    assert.deepEqual(page.problems, []);
    await page.close();
  });
}

// A tap at a joystick game's map holds button A; a touch the system takes
// over lets it go again, as a lifted finger does, and the map goes on.
test('a tap at a joystick game\'s map that the system takes over lets button A go', async () => {
  const page = await openGame(session, { clock, phone: true, width: 390, height: 844 });
  await tap(page, '#screen');
  await answerOnPhone(page, joystickAnswers.split(','));
  await touch(page, 'touchStart', [await centreOf(page, '#screen')]);
  await touch(page, 'touchCancel', []);
  await page.waitForFunction(() => document.getElementById('screen').width === 320);
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The on-screen stick, its controls checked once they first show.
function touchStickChecked(page) {
  const stick = touchStick(page);
  let checked = false;
  const aim = stick.aim;
  stick.aim = async (target) => {
    if (!checked) {
      checked = true;
      await expectControlsOutsideThePicture(page, 'sticks');
    }
    await aim(target);
  };
  return stick;
}

test('a gamepad plays the same joystick game, screen for screen as the shot', async () => {
  const page = await openGame(session, { clock, before: fakeGamepad });
  page.typeLine = async (p, line) => {
    for (const key of [...line, 'Enter']) await p.keyboard.press(key);
  };
  await playJoystickGame(page, gamepad(page));
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a keyboard game never reads the gamepad, however long it waits', async () => {
  const page = await openGame(session, { clock, before: fakeGamepad });
  await page.evaluate(() => window.plugTestPad());
  for (const line of ['5', '4', '.5', 't']) await typeAndSettle(page, [...line, 'enter']);
  const waits = await page.evaluate(() => window.irrgarten.waits);
  await page.keyboard.press(' ');
  await settle(page, waits);
  await page.keyboard.press('ArrowUp');
  // A while of waiting in the walk, in which a page that read the pad a
  // few times a second would have read it.
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));
  assert.equal(await page.evaluate(() => window.irrgarten.padSamples), 0);
  await page.close();
});

test('Esc at the calibration screen, with no stick, offers a new game; elsewhere it is the game\'s', async () => {
  const page = await openGame(session, { clock });
  for (const line of ['5', '4', '.5', 'J']) await typeAndSettle(page, [...line, 'enter']);
  // Esc goes on at the map, as any key does; the calibration screen follows.
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.getElementById('screen').width === 320);
  await framesPass(page, 8);
  assert.equal(await page.evaluate(() => window.irrgarten.state), 'running');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.irrgarten.state === 'ended');
  assert.match(await page.$eval('#line', (line) => line.textContent), /neues Spiel/);
  const screens = shotScreens(clock, '1,x,x,x', []);
  const waits = await page.evaluate(() => window.irrgarten.waits);
  await page.keyboard.press('x');
  await settle(page, waits);
  assert.equal(differingPixels(await canvasPicture(page), screens[0].picture), 0, 'a fresh first prompt');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// Run in the page before its scripts: the page's own clock
// (performance.now) runs on, and window.skipTime(ms) moves it on at once.
function skippableTime() {
  const now = performance.now.bind(performance);
  let skipped = 0;
  performance.now = () => now() + skipped;
  window.skipTime = (ms) => { skipped += ms; };
}

test('the calibration screen without any stick offers a new game after a while; with a gamepad it waits', async () => {
  for (const pad of [false, true]) {
    const page = await openGame(session, { clock, before: skippableTime });
    if (pad) await page.evaluate(fakeGamepad);
    for (const line of ['5', '4', '.5', 'J']) await typeAndSettle(page, [...line, 'enter']);
    if (pad) await page.evaluate(() => window.plugTestPad());
    await page.keyboard.press(' ');
    await page.waitForFunction(() => document.getElementById('screen').width === 320);
    await framesPass(page, 8);
    await page.evaluate(() => window.skipTime(11000));
    await framesPass(page, 8);
    assert.equal(await page.evaluate(() => window.irrgarten.state), pad ? 'running' : 'ended', pad ? 'with a pad' : 'without');
    if (!pad) assert.match(await page.$eval('#line', (line) => line.textContent), /Kein Joystick.*neues Spiel/);
    await page.close();
  }
});

test('where neither below nor beside the picture has room, the controls lie over it, see-through', async () => {
  const page = await openGame(session, { clock, phone: true, width: 600, height: 400 });
  await tap(page, '#screen');
  for (const line of ['5', '4', '.5', 't']) {
    const waits = await page.evaluate(() => window.irrgarten.waits);
    await typeOnPhone(page, line);
    await settle(page, waits);
  }
  const waits = await page.evaluate(() => window.irrgarten.waits);
  await tap(page, '#screen');
  await settle(page, waits);
  const picture = await boxOf(page, '#box');
  const up = await boxOf(page, '[data-key="up"]');
  assert.ok(up.right > picture.left && up.left < picture.right && up.bottom > picture.top, 'over the picture');
  assert.ok(Number(await page.$eval('#touch .cluster.keys', (cluster) => getComputedStyle(cluster).opacity)) < 1);
  // A tap on a key still walks.
  const before = await page.evaluate(() => window.irrgarten.waits);
  await tap(page, '[data-key="up"]');
  await settle(page, before);
  assert.equal(differingPixels(await canvasPicture(page), shotScreens(clock, '5,4,.5,t', ['space', 'up']).at(-1).picture), 0);
  // And Esc there ends the game as the key does.
  await tap(page, '[data-key="esc"]');
  await page.waitForFunction(() => window.irrgarten.state === 'ended');
  assert.equal(differingPixels(await canvasPicture(page), shotScreens(clock, '5,4,.5,t', ['space', 'up', 'esc']).at(-1).picture), 0);
  assert.equal(await onView(page, '[data-key="up"]'), false, 'the keys go with the walk');
  await page.close();
});

test('with a mouse and keyboard no touch control shows; on a phone the page keeps every gesture from zooming or scrolling', async () => {
  const page = await openGame(session, { clock });
  for (const line of ['5', '4', '.5', 't']) await typeAndSettle(page, [...line, 'enter']);
  const waits = await page.evaluate(() => window.irrgarten.waits);
  await page.keyboard.press(' ');
  await settle(page, waits);
  assert.equal(await onView(page, '[data-key="up"]'), false);
  assert.equal(await page.evaluate(() => document.body.classList.contains('touch')), false);
  await page.close();
  // On a phone the page takes every gesture for itself.
  const phone = await openGame(session, { clock, phone: true, width: 390, height: 844 });
  await tap(phone, '#screen');
  assert.deepEqual(await phone.evaluate(() => ['body', '#stage'].map((selector) =>
    getComputedStyle(document.querySelector(selector)).touchAction)), ['none', 'none']);
  await phone.close();
});
