// What the machine asks of its host: the boundary between the emulated PC
// and the real world. The other direction, what a host pushes into the
// machine and may read of it, is machine.h; docs/HOSTS.md tells how the two
// meet and how a new host is added.
//
// Exactly one host is linked into a program, each from its own folder under
// host/: sdl for the game in its window (Linux and Windows), headless, the
// null host, for the tests and the picture recorder, web for the browser's
// page. The choice is made at link time, not through a table of function
// pointers, because a program never has more than one host and the game
// code must stay unchanged between them. The host only pushes plain data
// (key texts, stick readings, the time of day) into the machine; nothing of
// the host's libraries is visible above this file.
#pragma once

// Called by the machine whenever the game polls for input (readKey, the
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

// Called by the machine when a different screen or page becomes visible:
// show it now.
void hostPresent();

// Called by the machine for the time of day: hundredths of a second since
// local midnight, 0 .. 8639999.
int hostTimeOfDayCentiseconds();

// Called by the machine when the program ends (normal end, the machine's error,
// Break), and by the host itself when the player ends it: the host calls
// machineEnd first, then shuts down and leaves with the status it gives.
[[noreturn]] void hostExit(int status);
