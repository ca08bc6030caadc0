// How the program ended, said by whoever ends it, just before the end: the
// game (through the exit, or Esc in the walk), the machine (*Break*, its
// error) or the host (the window closed, a signal, a host that cannot go
// on). A recorded demo keeps it in its end line, so that its playback can
// tell an end the game must reach by itself from one that came from outside
// and may come anywhere.
#pragma once

enum class EndCause : char {
    Host,  // the host ended it for a reason of its own; what no one names
    Exit,
    Escape,
    Break,
    Error,
    Closed,
    Signal,
};

// Ends the game reaches by itself, from its inputs alone.
constexpr bool endComesFromGame(EndCause cause) {
    return cause == EndCause::Exit || cause == EndCause::Escape || cause == EndCause::Break || cause == EndCause::Error;
}

// Called just before hostExit (or before returning from the game) by the
// part that ends the program; the last one said counts.
void setEndCause(EndCause cause);
