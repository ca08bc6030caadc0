// The machine as its host sees it: what a host pushes into it and what it
// may read of it. The other direction, what the machine asks of its host,
// is host.h; docs/HOSTS.md tells how the two meet.
#pragma once
#include <string>
#include <string_view>

#include "machine/machine_state.h"

// --- start and end ---

// Called by the hosts at start, by the browser before a new game and by the
// tests between cases: the machine of a freshly started program (empty
// 80 x 25 screen, no keys waiting, random state 327680, joystick at rest, no
// demo). Reset in place: the record holds eight pages, too large for a
// stack copy on the smaller stacks of the browser and of Windows.
void machineReset();

// Called by every host as the program ends, however it ends (the game's
// own end, the machine's error, the window closed, a signal), before the
// host lets go: a demo being recorded gets its end and is closed. Returns
// the status to end with, which a playback that went wrong makes 1.
int machineEnd(int status);

// --- pushed in by the host ---

// Every key typed, in the order typed, as its key text: one code page 437
// byte, or NUL and the PC scan code (keyboard.h has the codes).
void pushKey(std::string_view keyText);
// How many keys are waiting.
int keysWaiting();
// Stick readings: axis 0..3 (A x, A y, B x, B y), clamped to 0..255; button
// 0 = A's button 1 ("Knopf A"), 1 = A's button 2 ("Knopf B"), 2 and 3 the
// same of joystick B.
void joystickSetAxis(int axis, int value);
void joystickSetButton(int button, bool down);
// The device went away: buttons up, axes keep their values.
void joystickReleaseAll();

// --- read by the host ---
//
// A host draws from machine (machine_state.h) and changes nothing in it:
//   console.kind          the text screen or the graphics screen on view
//   console.version       bumped on every change of what is on view; equal
//                         versions are equal screens, also across a reset
//   console.columns, rows, chars, colors   the text screen's cells
//   console.lineInputActive, cursorRow, cursorColumn   a line being typed:
//                         the host blinks a cursor there
//   graphics.visiblePage  and its pixels (visiblePixels() in graphics.h)
//   joystick.asked        the game steers with the stick
//   hostCalls             the machine's calls into the host now running

// The non-blank rows of the current text screen as UTF-8 lines (trailing
// blanks removed, blank rows at the end left out), for a terminal at the end.
std::string textScreenUtf8();
