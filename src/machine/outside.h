// Every call from the machine to what lies outside it: its host, and the
// demo tapped into its inputs, if any. Used by the machine's own files only.
#pragma once
#include <string_view>

#include "machine/machine_state.h"

// --- the host ---

// Every call into the host goes through one of these, so that an end which
// comes while the host has the call (the window closed, a signal, Esc
// during a playback) is known as the player's, not the game's.
void pollHost();
void waitOnHost();
void waitOnHostFor(int milliseconds);
void presentOnHost();

// --- the tap ---

// A playback's answer for this input, when one plays.
inline bool tapReplays(InputKind kind, int which, int& answer) {
    return machine.tap && machine.tap->replays(kind, which, answer);
}
inline void tapRecords(InputKind kind, int which, int answer) {
    if (machine.tap) machine.tap->record(kind, which, answer);
}
inline bool tapEndsWait() { return machine.tap && machine.tap->waitsForInput(); }
inline bool tapTakesHostKey(std::string_view keyText) { return machine.tap && machine.tap->takesHostKey(keyText); }
inline void tapFrameShown() {
    if (machine.tap) machine.tap->frameShown();
}
