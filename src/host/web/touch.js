// The page's touch layer: a phone plays the game with the same keys and
// stick readings that a keyboard and a gamepad give, through the page's
// one way in (window.irrgartenInput of irrgarten-page.js). A tap on the
// picture opens the phone's own keyboard in the dialogue and goes on at
// the map; the walk has on-screen keys, or an on-screen stick with the
// buttons A and B. Nothing shows until the device is seen to be touched.
'use strict';
(() => {
  const input = window.irrgartenInput;
  if (!input) return;
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const bar = document.getElementById('bar');
  const body = document.body;
  const modCtrl = 1;

  // --- the phone's keyboard ---

  // A field out of sight takes what the phone's keyboard types. Phones
  // send text through input events, seldom through key codes, and their
  // Backspace deletes what the field holds: so the field always holds a
  // little text, and each change of it is told to the game as the keys
  // that make that change. A textarea, so that Enter arrives as a line
  // break where the keyboard gives no key code for it. The answers are
  // numbers, a decimal fraction and a letter, so the keyboard is the
  // ordinary one.
  const field = document.createElement('textarea');
  Object.assign(field, { id: 'typing', rows: 1, spellcheck: false, autocomplete: 'off' });
  // It passes the keys on to the game, so the game counts as having them.
  field.dataset.gameKeys = '';
  for (const [name, value] of [['inputmode', 'text'], ['autocapitalize', 'off'], ['autocorrect', 'off'],
    ['enterkeyhint', 'enter'], ['aria-label', 'Antwort eintippen (type the answer)']]) field.setAttribute(name, value);
  body.append(field);
  const resting = '  ';

  function restField() {
    field.value = resting;
    field.setSelectionRange(resting.length, resting.length);
  }
  restField();

  // The keys that turn the resting text into what the field holds now.
  function takeField() {
    const now = field.value;
    let same = 0;
    while (same < now.length && same < resting.length && now[same] === resting[same]) ++same;
    let sameAtEnd = 0;
    while (sameAtEnd < now.length - same && sameAtEnd < resting.length - same &&
           now[now.length - 1 - sameAtEnd] === resting[resting.length - 1 - sameAtEnd]) ++sameAtEnd;
    for (let i = same + sameAtEnd; i < resting.length; ++i) input.key('Backspace');
    for (const character of now.slice(same, now.length - sameAtEnd)) input.key(character === '\n' ? 'Enter' : character);
    restField();
  }
  field.addEventListener('input', (event) => { if (!event.isComposing) takeField(); });
  field.addEventListener('compositionend', takeField);
  // Keys with a code, from the phone (Enter) or a keyboard attached to it;
  // what types a character or deletes one comes as input.
  const typedKeys = new Set(['Backspace', 'Unidentified', 'Process', 'Dead', 'Shift', 'Control', 'Alt', 'AltGraph',
    'Meta', 'CapsLock']);
  field.addEventListener('keydown', (event) => {
    if (event.isComposing) return;
    const shortcut = event.ctrlKey && event.key.length === 1;
    if (!shortcut && (event.key.length === 1 || typedKeys.has(event.key))) return;
    event.preventDefault();
    input.key(event.key, event.ctrlKey ? modCtrl : 0);
  });

  // --- taps on the picture ---

  // In the dialogue a tap opens the phone's keyboard; at the map (and at
  // any other text screen that waits for a key) it goes on as a key does,
  // in a game steered by the stick as button A does; after the end it
  // starts a new game. The browser makes no mouse clicks of them, so the
  // keyboard stays open.
  let tapHoldsA = false;
  stage.addEventListener('touchstart', (event) => {
    event.preventDefault();
    seeTouch();
    if (input.screen() === 'text' && input.stickAsked()) {
      tapHoldsA = true;
      stick.buttons[0] = 1;
      feedStick();
    }
  }, { passive: false });
  stage.addEventListener('touchend', (event) => {
    event.preventDefault();
    if (event.touches.length) return;
    const screen = input.screen();
    if (tapHoldsA) {
      tapHoldsA = false;
      stick.buttons[0] = 0;
      feedStick();
    } else if (screen === 'ended') {
      input.newGame();
    } else if (screen === 'typing') {
      // Focused afresh: a keyboard the player put away comes back.
      field.blur();
      field.focus({ preventScroll: true });
    } else if (screen === 'text') {
      input.key(' ');
    }
  }, { passive: false });
  // The system may take a touch over (an edge swipe, a call): button A,
  // held by the tap, is let go as the finger's lifting would, or it would
  // stay held into the walk.
  stage.addEventListener('touchcancel', () => {
    if (!tapHoldsA) return;
    tapHoldsA = false;
    stick.buttons[0] = 0;
    feedStick();
  });

  // --- the on-screen keys ---

  // Held, a key repeats as a PC keyboard's does by default: after half a
  // second, then about eleven times a second.
  const repeatDelay = 500, repeatEvery = 1000 / 10.9;
  // data-key (irrgarten-shot's name): the key's KeyboardEvent name, its
  // modifiers, what it shows and what it is called.
  const walkKeys = {
    'ctrl-left': ['ArrowLeft', modCtrl, '⇤', 'Seitwärts links (sidestep left)'],
    up: ['ArrowUp', 0, '↑', 'Vorwärts (forward)'],
    'ctrl-right': ['ArrowRight', modCtrl, '⇥', 'Seitwärts rechts (sidestep right)'],
    left: ['ArrowLeft', 0, '←', 'Links drehen (turn left)'],
    down: ['ArrowDown', 0, '↓', 'Zurück (back)'],
    right: ['ArrowRight', 0, '→', 'Rechts drehen (turn right)'],
    pgup: ['PageUp', 0, 'Bild↑', 'Größere Schritte (Page Up, larger steps)'],
    pgdn: ['PageDown', 0, 'Bild↓', 'Kleinere Schritte (Page Down, smaller steps)'],
    e: ['e', 0, 'E', 'Rastermodus (E, grid mode)'],
    o: ['o', 0, 'O', 'Aufs Raster (O, onto the grid)'],
    esc: ['Escape', 0, 'Esc', 'Spiel beenden (Esc, end the game)'],
  };

  function control(className, label, shows) {
    const element = document.createElement('button');
    element.type = 'button';
    element.className = className;
    element.setAttribute('aria-label', label);
    element.textContent = shows;
    return element;
  }

  function keyControl(name) {
    const [key, modifiers, shows, label] = walkKeys[name];
    const element = control('key', label, shows);
    element.dataset.key = name;
    let delay = null, repeat = null;
    const stop = () => {
      clearTimeout(delay);
      clearInterval(repeat);
      delay = repeat = null;
      element.classList.remove('held');
    };
    element.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      element.setPointerCapture(event.pointerId);
      stop();
      element.classList.add('held');
      input.key(key, modifiers);
      delay = setTimeout(() => { repeat = setInterval(() => input.key(key, modifiers), repeatEvery); }, repeatDelay);
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) element.addEventListener(type, stop);
    return element;
  }

  // --- the on-screen stick and its buttons ---

  // The stick's deflection is counted from where the thumb came down, so
  // that a touch anywhere on it starts at rest; a thumb as far as the
  // stick's reach gives full deflection. Like a real stick it passes
  // through the readings between, at most half its travel per animation
  // frame: the game rebuilds the stick's wide counts from readings that
  // change by less than half their range.
  const stepPerFrame = 0.5;
  const stick = { shown: [0, 0], target: [0, 0], buttons: [0, 0], origin: null, pointer: null, moving: false };
  const stickArea = document.createElement('div');
  stickArea.className = 'stick';
  stickArea.dataset.stick = '';
  stickArea.setAttribute('role', 'application');
  stickArea.setAttribute('aria-label', 'Joystick');
  const knob = document.createElement('div');
  knob.className = 'knob';
  stickArea.append(knob);

  function feedStick() {
    input.touchStick([...stick.shown, ...stick.buttons]);
    stickArea.dataset.x = stick.shown[0];
    stickArea.dataset.y = stick.shown[1];
  }

  function moveStick() {
    stick.moving = false;
    let changed = false;
    for (let axis = 0; axis < 2; ++axis) {
      const to = stick.target[axis], from = stick.shown[axis];
      if (to === from) continue;
      stick.shown[axis] = Math.abs(to - from) <= stepPerFrame ? to : from + Math.sign(to - from) * stepPerFrame;
      changed = true;
    }
    if (!changed) {
      stickArea.dataset.settled = '';
      return;
    }
    knob.style.transform = `translate(${stick.shown[0] * 87.5}%, ${stick.shown[1] * 87.5}%)`;
    feedStick();
    stick.moving = true;
    requestAnimationFrame(moveStick);
  }

  function aimStick(x, y) {
    stick.target = [x, y];
    delete stickArea.dataset.settled;
    if (!stick.moving) moveStick();
  }

  const reach = () => stickArea.getBoundingClientRect().width * 0.35;
  // A stick hidden with a thumb still on it has no size: it reads at rest
  // rather than as 0 / 0.
  const deflection = (offset) => {
    const size = reach();
    return size > 0 ? Math.max(-1, Math.min(1, offset / size)) : 0;
  };
  stickArea.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    stickArea.setPointerCapture(event.pointerId);
    stick.pointer = event.pointerId;
    stick.origin = [event.clientX, event.clientY];
  });
  stickArea.addEventListener('pointermove', (event) => {
    if (event.pointerId !== stick.pointer) return;
    aimStick(deflection(event.clientX - stick.origin[0]), deflection(event.clientY - stick.origin[1]));
  });
  for (const type of ['pointerup', 'pointercancel']) {
    stickArea.addEventListener(type, (event) => {
      if (event.pointerId !== stick.pointer) return;
      stick.pointer = null;
      aimStick(0, 0);
    });
  }

  function buttonControl(name, index, label) {
    const element = control('key button', label, name);
    element.dataset.button = name;
    const set = (held) => (event) => {
      event.preventDefault();
      if (held) element.setPointerCapture(event.pointerId);
      element.classList.toggle('held', held);
      stick.buttons[index] = held ? 1 : 0;
      feedStick();
    };
    element.addEventListener('pointerdown', set(true));
    for (const type of ['pointerup', 'pointercancel']) element.addEventListener(type, set(false));
    return element;
  }

  // --- the controls and where they go ---

  const panel = document.createElement('div');
  panel.id = 'touch';
  const cluster = (className, ...children) => {
    const element = document.createElement('div');
    element.className = `cluster ${className}`;
    element.append(...children);
    return element;
  };
  const keys = [
    cluster('left keys', ...['ctrl-left', 'up', 'ctrl-right', 'left', 'down', 'right'].map(keyControl)),
    cluster('right keys', ...['pgup', 'pgdn', 'e', 'o', 'esc'].map(keyControl)),
  ];
  const stickControls = [
    cluster('left sticks', stickArea),
    cluster('right sticks', buttonControl('B', 1, 'Knopf B (button B)'), buttonControl('A', 0, 'Knopf A (button A)'),
      keyControl('esc')),
  ];
  panel.append(...keys, ...stickControls);
  stage.after(panel);

  // Below the picture when the screen is tall enough, beside it when it
  // is wide enough, else over it, see-through.
  const clusterSize = 170;  // CSS pixels, of each group of controls
  let arranged = '';
  function arrange() {
    if (!body.classList.contains('touch')) return;
    const width = window.innerWidth, height = window.innerHeight - bar.offsetHeight;
    const pictureHeight = Math.floor((width * 3) / 4);
    let place = 'over';
    if (height - pictureHeight >= clusterSize) place = 'below';
    else if ((width - (height * 4) / 3) / 2 >= clusterSize) place = 'beside';
    const now = `${place} ${pictureHeight} ${bar.offsetHeight}`;
    if (now === arranged) return;
    arranged = now;
    body.dataset.controls = place;
    body.style.setProperty('--picture-height', `${pictureHeight}px`);
    // Beside the picture the groups stand on the line at the bottom, whose
    // hints wrap to more lines on a narrow screen, never over it.
    body.style.setProperty('--bar-height', `${bar.offsetHeight}px`);
    // The page lays the picture out anew in the room it now has.
    window.dispatchEvent(new Event('resize'));
  }
  window.addEventListener('resize', arrange);
  new ResizeObserver(arrange).observe(bar);

  function showControls() {
    const screen = input.screen();
    panel.dataset.show = screen === 'keys' || screen === 'stick' ? screen : '';
    if (screen !== 'typing' && document.activeElement === field) {
      field.blur();
      canvas.focus({ preventScroll: true });
    }
  }
  input.onChange = showControls;

  function seeTouch() {
    if (body.classList.contains('touch')) return;
    body.classList.add('touch');
    arrange();
    showControls();
  }
  window.addEventListener('pointerdown', (event) => { if (event.pointerType === 'touch') seeTouch(); }, true);
  if (navigator.maxTouchPoints > 0 && window.matchMedia('(pointer: coarse)').matches) seeTouch();
  showControls();
})();
