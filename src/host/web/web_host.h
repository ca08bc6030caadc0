// The browser host: the page's canvas, keyboard, gamepad and clock behind
// the machine. Its parts share this file only; nothing above the
// platform includes it.
#pragma once

// --- web_host.cpp ---

// Called before each game starts, after the game's own reset: the platform
// as at program start, and the empty first screen on the canvas.
void webHostStart();
// The game's polls since a different page or screen was last shown.
int webPollsWithoutFlip();

// --- web_screen.cpp ---

// Called by the host's polls, waits and page flips: the current screen
// into the canvas now, with the line-input cursor beside it.
void webShowScreen();
// Whether the screen changed since it was last shown.
bool webScreenChanged();
// Called as a game starts: the page took the last game's cursor away with
// its end.
void webForgetCursor();
