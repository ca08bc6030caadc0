// The page around the game: the canvas and its scaling, the keyboard and
// the gamepad, fullscreen, a new game after the end, the messages when it
// cannot start, and play without a network. The game itself (irrgarten.js
// and irrgarten.wasm, which this script loads) calls the functions of
// `page` below and is called back through its exports when input arrives.
'use strict';
(() => {
  const stage = document.getElementById('stage');
  const box = document.getElementById('box');
  const canvas = document.getElementById('screen');
  const cursor = document.getElementById('cursor');
  const line = document.getElementById('line');
  const fullscreenButton = document.getElementById('fullscreen');
  const context = canvas.getContext('2d', { alpha: false });

  // What the tests and the curious can read: the game's state ('loading',
  // 'running', 'waiting' for input, 'ended', 'unplayable' where it can
  // never start), how often it waited, how many animation frames it ran
  // in and how often it read the gamepad, how many
  // pictures went into the canvas, when (performance.now()) the first
  // prompt waited and the last picture went in, and the instance's memory
  // in use (bytes of its stack and of its heap) as the game started.
  const status = {
    state: 'loading', waits: 0, frames: 0, padSamples: 0, pictures: 0, exitStatus: null, firstPromptAt: null,
    lastPictureAt: null,
    stackInUse: null, heapInUse: null,
  };
  window.irrgarten = status;

  let game = null;          // the running game's module
  let compiled = null;      // its compiled WebAssembly, kept for a new instance
  let nextGame = null;      // starts a new game in the ended game's instance
  let wakeGame = null;      // resolves the game's wait for input
  let pictureWaiting = false;
  let lineInput = false;    // a line of the dialogue is being typed
  // Counts the instances started afresh: a wait of an instance left behind
  // never resumes it.
  let generation = 0;

  // --- scaling ---

  // The picture's box in device pixels inside an area of width x height: the
  // largest 4:3 box, unless a whole-number scale of the picture's dots on
  // both axes comes within 3 % of 4:3 and fills at least 90 % of that box's
  // height, which is then crisp with every row and column alike. Otherwise
  // the browser's nearest-neighbour scaling (image-rendering: pixelated)
  // makes some rows and columns one device pixel taller or wider than
  // others, spread evenly; the box lies on whole device pixels, so none is
  // blurred or lost.
  function pictureBox(width, height, dotsAcross, dotsDown) {
    let w = Math.min(width, Math.floor(height * 4 / 3));
    let h = Math.floor(w * 3 / 4);
    let best = null;
    for (let across = 1; dotsAcross * across <= w; ++across) {
      for (let down = 1; dotsDown * down <= h; ++down) {
        const aspect = (dotsAcross * across) / (dotsDown * down);
        if (Math.abs(aspect / (4 / 3) - 1) <= 0.03 && dotsDown * down >= 0.9 * h &&
            (!best || down > best[1])) best = [across, down];
      }
    }
    if (best) [w, h] = [dotsAcross * best[0], dotsDown * best[1]];
    return { x: Math.floor((width - w) / 2), y: Math.floor((height - h) / 2), w: Math.max(1, w), h: Math.max(1, h) };
  }

  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const area = stage.getBoundingClientRect();
    const b = pictureBox(Math.floor(area.width * ratio), Math.floor(area.height * ratio), canvas.width, canvas.height);
    Object.assign(box.style, {
      left: `${b.x / ratio}px`, top: `${b.y / ratio}px`, width: `${b.w / ratio}px`, height: `${b.h / ratio}px`,
    });
  }
  window.addEventListener('resize', layout);
  // The line below grows and shrinks with what it says.
  new ResizeObserver(layout).observe(stage);
  layout();

  // --- what the game calls ---

  const page = {
    // A game starts, with this much of the instance's memory in use.
    gameStarts(stackInUse, heapInUse) {
      status.stackInUse = stackInUse;
      status.heapInUse = heapInUse;
    },
    // The picture's bytes, and the rectangles of it (x, y, width, height
    // in dots, four numbers each) that changed since the last one.
    showPicture(bytes, width, height, areas) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        layout();
        changed();
      }
      const picture = new ImageData(bytes, width, height);
      for (let i = 0; i < areas.length; i += 4)
        context.putImageData(picture, 0, 0, areas[i], areas[i + 1], areas[i + 2], areas[i + 3]);
      status.pictures++;
      status.lastPictureAt = performance.now();
      if (!pictureWaiting) {
        pictureWaiting = true;
        requestAnimationFrame(() => { pictureWaiting = false; });
      }
    },
    // Whether the browser has yet to show the last picture put in.
    pictureWaiting() { return pictureWaiting; },
    // The cursor's box in picture dots, or width 0 for none.
    showCursor(left, top, width, height, rgb) {
      lineInput = width !== 0;
      if (width === 0) {
        cursor.style.display = 'none';
        return;
      }
      const percent = (part, whole) => `${(100 * part) / whole}%`;
      // Blinking again from the start.
      cursor.style.animation = 'none';
      void cursor.offsetWidth;
      cursor.style.animation = '';
      Object.assign(cursor.style, {
        display: 'block',
        left: percent(left, canvas.width), top: percent(top, canvas.height),
        width: percent(width, canvas.width), height: percent(height, canvas.height),
        background: `#${rgb.toString(16).padStart(6, '0')}`,
      });
    },
    // The game's turn at the next animation frame, when it also reads
    // the gamepad if it steers with one.
    nextAnimationFrame() {
      status.state = 'running';
      const instance = generation;
      return new Promise((resolve) => requestAnimationFrame(() => {
        if (instance !== generation) return;
        status.frames++;
        if (stickAsked()) {
          samplePad();
          if (!watchCalibration()) return;
        }
        resolve();
      }));
    },
    nextInput() {
      if (status.firstPromptAt === null) status.firstPromptAt = performance.now();
      status.state = 'waiting';
      status.waits++;
      if (stickAsked()) waitForPad();
      return new Promise((resolve) => { wakeGame = resolve; });
    },
    // The program is over: the last screen stays, the line below offers a
    // new game. The promise resolves when the player asks for one, which
    // the instance then runs from its first moment.
    end(exitStatus) {
      const instance = game;
      finish(exitStatus, 'Ende.', 'The end.');
      return new Promise((resolve) => {
        nextGame = () => {
          game = instance;
          resolve();
        };
      });
    },
  };

  function wake() {
    const resolve = wakeGame;
    wakeGame = null;
    stopWaitingForPad();
    if (resolve) {
      status.state = 'running';
      resolve();
    }
  }

  // The line below the picture: German, with the English beside it.
  function say(german, english) {
    const translation = document.createElement('span');
    translation.lang = 'en';
    translation.textContent = english;
    line.replaceChildren(`${german} `, translation);
  }

  function finish(exitStatus, german, english, again) {
    status.state = 'ended';
    status.exitStatus = exitStatus;
    cursor.style.display = 'none';
    lineInput = false;
    wakeGame = null;
    stopWaitingForPad();
    game = null;
    nextGame = null;
    say(`${german} ${again ? again[0] : 'Eine Taste oder ein Klick beginnt ein neues Spiel.'}`,
      `${english} ${again ? again[1] : 'A key or a click starts a new game.'}`);
    changed();
  }

  // --- when it cannot start ---

  // Why the game can never start on this page, as [German, English], or
  // null. A page opened as a file may not fetch its WebAssembly.
  function neverStarts() {
    if (location.protocol === 'file:') {
      return ['Als Datei geöffnet, lädt der Browser das Spiel nicht: es braucht einen Webserver.' +
        ' scripts/web.sh baut und bedient es und nennt die Adresse, die man dann öffnet.',
      'Opened as a file, the browser does not load the game: it needs a web server.' +
        ' scripts/web.sh builds and serves it and prints the address to open.'];
    }
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      return ['Dieser Browser kann kein WebAssembly (oder es ist abgeschaltet), und das Spiel braucht es.',
        'This browser has no WebAssembly (or it is turned off), and the game needs it.'];
    }
    return null;
  }

  // A file that did not come: the server lacks it, or there is no server.
  class MissingFile extends Error {
    constructor(file, httpStatus) {
      super(`${file}: ${httpStatus || 'no answer'}`);
      this.file = file;
      this.httpStatus = httpStatus;
    }
  }

  // It may come the next time: once it is back, a key or a click starts.
  function cannotLoad(error) {
    if (!(error instanceof MissingFile)) {
      finish(1, `Das Spiel lädt nicht (${error}).`, `The game does not load (${error}).`);
      return;
    }
    const again = ['Ist sie wieder da, beginnt eine Taste oder ein Klick ein neues Spiel.',
      'Once it is back, a key or a click starts a new game.'];
    if (error.httpStatus) {
      finish(1, `Das Spiel lädt nicht: die Datei ${error.file} fehlt auf dem Server (${error.httpStatus}).`,
        `The game does not load: the file ${error.file} is missing on the server (${error.httpStatus}).`, again);
    } else {
      finish(1, `Das Spiel lädt nicht: die Datei ${error.file} kam nicht an (keine Verbindung zum Server?).`,
        `The game does not load: the file ${error.file} did not arrive (no connection to the server?).`, again);
    }
  }

  // --- starting ---

  // A new game runs in the instance of the last one. The compiled program
  // is kept all the same: after an error or a failed load, a fresh
  // instance of it starts at once, with nothing fetched again.
  // A server that does not call the file application/wasm still serves it:
  // it is then compiled once it has arrived whole.
  // The preload in index.html has it on its way already.
  function compile() {
    const fetchWasm = () => fetch('irrgarten.wasm').then((response) => {
      if (!response.ok) throw new MissingFile('irrgarten.wasm', response.status);
      return response;
    }, () => { throw new MissingFile('irrgarten.wasm'); });
    return fetchWasm().then((response) => WebAssembly.compileStreaming(response)
      .catch(() => fetchWasm().then((again) => again.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes))));
  }

  function instantiateWasm(imports, receive) {
    const ready = compiled ? Promise.resolve(compiled) : compile().then((module) => (compiled = module));
    ready.then((module) => WebAssembly.instantiate(module, imports))
      .then((instance) => receive(instance), cannotLoad);
    return {};
  }

  // What the server says of a file that did not come.
  function askAfter(file) {
    return fetch(file, { method: 'HEAD', cache: 'no-store' })
      .then((response) => new MissingFile(file, response.ok ? 0 : response.status), () => new MissingFile(file));
  }

  // The program's script, once; after a failure it is asked for again.
  function loadProgram() {
    if (typeof createIrrgarten === 'function') return Promise.resolve();
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'irrgarten.js';
      script.onload = () => resolve();
      script.onerror = () => {
        script.remove();
        askAfter('irrgarten.js').then(reject);
      };
      document.body.append(script);
    });
  }

  function start() {
    status.exitStatus = null;
    line.textContent = '';
    canvas.focus();
    calibrationSince = null;
    stickCame = false;
    changed();
    if (nextGame) {
      status.state = 'running';
      nextGame();
      return;
    }
    // Keys kept while a load that failed went on are not this game's.
    earlyKeys.length = 0;
    status.state = 'loading';
    generation++;
    const onAbort = (what) => finish(1, `Fehler: ${what}.`, `Error: ${what}.`);
    loadProgram().then(() => createIrrgarten({ page, instantiateWasm, onAbort }).then((module) => {
      game = module;
      giveEarlyKeys();
    }, onAbort), cannotLoad);
  }

  // --- keyboard ---

  const modCtrl = 1, modAlt = 2, modMeta = 4;
  const usedByGame = 1, toggleFullscreen = 2;
  const modifierKeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock', 'OS']);

  canvas.addEventListener('keydown', (event) => {
    if (status.state === 'ended') {
      if (modifierKeys.has(event.key) || event.repeat) return;
      event.preventDefault();
      start();
      return;
    }
    const modifiers = (event.ctrlKey ? modCtrl : 0) | (event.altKey ? modAlt : 0) | (event.metaKey ? modMeta : 0);
    if (!game) {
      if (status.state === 'loading') keepEarlyKey(event, modifiers);
      return;
    }
    const result = sendKey(event.key, modifiers);
    if (result & usedByGame) event.preventDefault();
    if ((result & toggleFullscreen) && !event.repeat) toggleFullscreenMode();
  });

  // A key by its KeyboardEvent.key name into the game: the one way in of
  // the keyboard's keys and of the on-screen ones. Returns what the game
  // made of it (usedByGame, toggleFullscreen), 0 without a game.
  function sendKey(key, modifiers) {
    if (key === 'Escape' && atCalibration()) {
      leaveCalibration('Das Spiel ist beendet.', 'The game was left.');
      return usedByGame;
    }
    if (!game) return 0;
    const name = game._webKeyNameBuffer();
    game.stringToUTF8(key, name, 64);
    const result = game._webKeyDown(modifiers);
    wake();
    return result;
  }

  // --- keys typed while the game loads ---

  // Kept in order and given to the game once it runs, as if typed then:
  // characters and the keys of the dialogue and the walk, with Ctrl. Keys
  // with Alt or the system key, and function keys, stay the browser's.
  const earlyKeys = [];
  const keptKeyNames = new Set(['Enter', 'Backspace', 'Escape', 'Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
    'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End']);

  function keepEarlyKey(event, modifiers) {
    if (modifiers & (modAlt | modMeta)) return;
    if (Array.from(event.key).length !== 1 && !keptKeyNames.has(event.key)) return;
    event.preventDefault();
    earlyKeys.push([event.key, modifiers]);
  }

  function giveEarlyKeys() {
    if (!earlyKeys.length) return;
    for (const [key, modifiers] of earlyKeys) sendKey(key, modifiers);
    earlyKeys.length = 0;
    wake();
  }

  // --- gamepad ---

  // Read only while the game reads the stick: at each of its animation
  // frames while it runs, and while it waits (at the map, for button A) as
  // often as the PC's own button poll looked, about 18 times a second,
  // which catches a short press and costs the page next to nothing. A
  // game steered by the keyboard never looks at the stick, nor does any
  // game in its dialogue, and the pad is left alone.
  // The on-screen stick (touch.js) gives its readings in the same terms
  // and takes the place of the pad while it is used.
  const padChecksPerSecond = 18.2;
  let padReading = null;    // what the game was given last
  let touchReading = null;  // the on-screen stick's, while it is used
  let padTimer = null;

  function stickAsked() { return Boolean(game && game._webStickAsked()); }

  function connectedPad() {
    const pads = Array.from(navigator.getGamepads ? navigator.getGamepads() : []).filter((p) => p && p.connected);
    return pads.find((p) => p.mapping === 'standard') || pads[0] || null;
  }

  // The stick's reading: x and y (-1 .. 1, right and towards the player
  // positive), buttons A and B (1 held); null without a stick. The
  // on-screen stick at rest gives way to a gamepad.
  function currentReading() {
    if (touchReading && (touchReading.some((value) => value !== 0) || !connectedPad())) return touchReading;
    const pad = connectedPad();
    if (!pad) return null;
    const held = (button) => (button && button.pressed ? 1 : 0);
    return [pad.axes[0] || 0, pad.axes[1] || 0, held(pad.buttons[0]), held(pad.buttons[1])];
  }

  function samplePad() {
    status.padSamples++;
    const reading = currentReading();
    if (reading) stickCame = true;
    if (!reading) {
      if (padReading && game) {
        game._webGamepad(0, 0, 0, 0, 0);
        wake();
      }
      padReading = null;
      return;
    }
    if (game && (!padReading || reading.some((value, i) => value !== padReading[i]))) {
      padReading = reading;
      game._webGamepad(1, ...reading);
      wake();
    }
  }

  function waitForPad() {
    if (padTimer === null) padTimer = setInterval(samplePad, 1000 / padChecksPerSecond);
  }

  function stopWaitingForPad() {
    if (padTimer !== null) clearInterval(padTimer);
    padTimer = null;
  }

  // --- the calibration without a stick ---

  // The game waits at its calibration until a stick's button B comes,
  // which a player without one can never give. The page offers a way out
  // there, and only there: Esc, or after a while with no stick at all.
  const calibrationPatience = 10000;  // milliseconds
  let calibrationSince = null;
  let stickCame = false;  // in this game

  function atCalibration() {
    return Boolean(game && status.state === 'running' && game._webStickOnStillPage());
  }

  // At each animation frame of a game that steers with the stick: false
  // when it was left for want of one.
  function watchCalibration() {
    if (!atCalibration()) {
      calibrationSince = null;
      return true;
    }
    const now = performance.now();
    if (calibrationSince === null) calibrationSince = now;
    if (stickCame || now - calibrationSince < calibrationPatience) return true;
    leaveCalibration('Kein Joystick gefunden.', 'No joystick found.');
    return false;
  }

  // The instance is left where it waits and never resumes; the next game
  // starts in a fresh one, as after an error, with nothing fetched again.
  function leaveCalibration(german, english) {
    generation++;
    finish(0, german, english);
  }

  // --- what the touch layer (touch.js) uses ---

  let onChange = null;
  function changed() { if (onChange) onChange(); }

  window.irrgartenInput = {
    // What is on view, for the controls that suit it: 'typing' (a line of
    // the dialogue), 'text' (another text screen that waits, the map), the
    // walk or the calibration steered by 'keys' or by 'stick', 'loading'
    // and 'ended'.
    screen() {
      if (status.state === 'ended') return 'ended';
      if (!game) return 'loading';
      if (canvas.width === 320) return stickAsked() ? 'stick' : 'keys';
      return lineInput ? 'typing' : 'text';
    },
    stickAsked,
    key(key, modifiers = 0) { return status.state === 'ended' ? 0 : sendKey(key, modifiers); },
    // The on-screen stick's reading, as currentReading gives one.
    touchStick(reading) {
      touchReading = reading;
      samplePad();
    },
    newGame() { if (status.state === 'ended') start(); },
    set onChange(callback) { onChange = callback; },
  };

  // --- fullscreen ---

  function toggleFullscreenMode() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen().catch(() => {});
  }
  fullscreenButton.addEventListener('click', () => {
    toggleFullscreenMode();
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', layout);

  // A click on the picture starts a new game after the end.
  stage.addEventListener('mousedown', () => {
    if (status.state === 'ended') start();
  });

  // --- who has the keys ---

  // The game's keys go to the canvas, or to a control of the page marked
  // data-game-keys that passes them on. Any tap or click elsewhere on the
  // page gives them back, and the page shows whether the game has them.
  const takesKeysItself = 'input, textarea, select, [data-game-keys]';
  const forGame = (element) => element === canvas || (element instanceof Element && element.matches('[data-game-keys]'));
  const gameHasKeys = () => forGame(document.activeElement);

  function showWhoHasKeys(element) {
    document.body.classList.toggle('has-keys', forGame(element));
  }
  document.addEventListener('focusin', (event) => showWhoHasKeys(event.target));
  // The focus goes to the related element, or nowhere.
  document.addEventListener('focusout', (event) => showWhoHasKeys(event.relatedTarget));

  const takes = (target) => target instanceof Element && target.closest(takesKeysItself) !== null;
  document.addEventListener('pointerdown', (event) => {
    if (!takes(event.target) && !gameHasKeys()) canvas.focus();
  });
  // Nor does a click move them to the page or the button.
  document.addEventListener('mousedown', (event) => {
    if (!takes(event.target)) event.preventDefault();
  });

  // --- play without a network ---

  // Once the page has loaded, its service worker keeps its files.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.register('irrgarten-offline.js').catch(() => {});
  }
  if (document.readyState === 'complete') keepForOffline();
  else window.addEventListener('load', keepForOffline);

  // --- the first game ---

  const never = neverStarts();
  if (never) {
    status.state = 'unplayable';
    document.body.classList.add('unplayable');
    say(...never);
  } else {
    start();
  }
  showWhoHasKeys(document.activeElement);
})();
