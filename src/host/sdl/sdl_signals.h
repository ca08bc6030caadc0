// Ctrl+C in the terminal, a closed terminal, a kill: the game ends as at a
// normal end, at the next point where the core's state is whole.
#pragma once

// Called first thing in main: a write to a pipe nobody reads any longer
// fails instead of ending the game, which then ends with its own status.
void sdlIgnoreBrokenPipes();
// Called first thing at the start, before SDL starts any thread: SIGINT,
// SIGTERM and SIGHUP (unless ignored from the start) are taken from now on.
void sdlCatchSignals();
// Called by the host's start once SDL's event queue is up: a signal now
// wakes a wait through it.
void sdlSignalsCanWake();
// Called by the polls, the waits and the presents: after a signal, ends the
// game as at a normal end, with status 128 + the signal's number.
void sdlEndOnSignal();
// Called by the system's own part (sdl_signals.cpp, sdl_signals_windows.cpp)
// from its thread when an end from outside comes, with the number of the
// Unix signal it stands for: notes the first one and wakes the main
// thread; false for any after it.
bool sdlNoteSignal(int signal);
// The signal noted, or 0.
int sdlSignalCaught();
// Called by hostExit on Windows (through sdlDisplayGone): whether the
// console asked the game to end.
bool sdlConsoleEnded();
