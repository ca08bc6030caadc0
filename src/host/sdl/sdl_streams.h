// The standard streams as the window game finds them: some may be closed,
// and the one the last screen goes to may take nothing more.
#pragma once

#include <string>

// Called first thing in main, before anything opens a file or a
// connection: each of descriptors 0 to 2 that is closed gets /dev/null.
// On Windows, standard output and error missing (a windowed program
// started from a console) go to the console of the program that started
// the game, if it has one.
void sdlOpenMissingStreams();
// Called by hostExit: writes text to standard output, giving up once the
// output has taken nothing for a second. Returns whether all of it went.
bool sdlWriteOut(const std::string& text);
