// The boundary between the machine and the real world.
//
// Exactly one host is linked into a program, each from its own folder:
// host/sdl for the game in its window, host/headless for the tests and the
// picture recorder, host/web for the game in a browser page. The choice is
// made at link time, not through a table of function pointers, because a
// program never has more than one host and the game code must stay
// unchanged between them. The host only pushes plain data (key texts,
// stick readings, the time of day) into the core; nothing of the host's
// libraries is visible above this file.
#pragma once

// Called by the core whenever the game polls for input (readKey, the
// joystick reads): take in whatever input is pending, without waiting,
// and show the current screen if it changed since the last showing.
void hostPollEvents();

// Called by the game's wait loops after a poll found nothing to do: sleep
// until input arrives (or a short while has passed), so that waiting does
// not burn the processor.
void hostWaitEvents();

// Called by a demo's playback, whose inputs come from the file: the same
// as hostWaitEvents, but back after at most milliseconds (0: only what is
// pending), since no input of the player is waited for.
void hostWaitEventsFor(int milliseconds);

// Called by the core when a different screen or page becomes visible:
// show it now.
void hostPresent();

// Called by the core for the time of day: hundredths of a second since
// local midnight, 0 .. 8639999.
int hostTimeOfDayCentiseconds();

// Called by the core when the program ends (normal end, platform error,
// Break), and by the host itself when the player ends it: the host calls
// machineEnd first, then shuts down and leaves with the status it gives.
[[noreturn]] void hostExit(int status);
