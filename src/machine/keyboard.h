// The keyboard queue. Key texts are one code page 437 byte, or NUL followed
// by the PC scan code for keys without a character.
#pragma once
#include <string>
#include <string_view>

// Called by the game: the oldest waiting key, or "" when none is waiting.
// Never waits (it takes in pending host input first).
std::string readKey();
// Called by the line input, the keyboard walk and the stop message: the
// oldest waiting key, idling until one is typed.
std::string waitForKey();

// Called by the game's wait loops after a poll found nothing: idles until
// input may have arrived.
void waitForInput();

// Called by machineReset and tests: forget every waiting key.
void clearKeyQueue();

// Scan codes, as the second byte of an extended key: those the game relies
// on, and the other keys without a character that the hosts pass on.
// F1 .. F10 are f1 .. f1 + 9.
namespace scan {
constexpr char up = 72, left = 75, right = 77, down = 80;
constexpr char pageUp = 73, pageDown = 81, ctrlLeft = 115, ctrlRight = 116;
constexpr char home = 71, end = 79, insert = 82, deleteKey = 83, f1 = 59;
}  // namespace scan
inline std::string extendedKey(char scanCode) { return std::string(1, '\0') + scanCode; }
