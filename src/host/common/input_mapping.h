// How a host's key presses, typed text and stick deflections become the
// game's input.
// Written once for every host: each host names the key that was pressed in
// these plain terms, and the rules of which key gives which text live here.
// Nothing of a host's libraries appears in this file.
#pragma once
#include <string>

// The keys that mean something to the game or to the hosts; every other
// key is Other. The keypad's keys are their own, since without Num Lock
// they are the PC's second set of cursor keys.
// clang-format off
enum class HostKey {
    Other,
    Escape, Enter, Backspace, Tab, Break,
    Up, Down, Left, Right, PageUp, PageDown, Home, End, Insert, Delete,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadEnter,
};
// clang-format on

struct KeyPress {
    HostKey key = HostKey::Other;
    char letter = 0;  // 'a' .. 'z' for a letter key (for Ctrl+C), else 0
    bool ctrl = false;
    bool alt = false;
    bool numLock = false;  // the keypad types digits
};

// Called by the hosts for every key press: the key text it gives the game
// (Esc 27, Enter 13, Backspace 8, Tab 9, Ctrl+C and Ctrl+Break 3, the
// cursor, page and function keys as NUL and their scan code), or empty for
// keys that give none here: those that type text (which arrives as text),
// and the hosts' own fullscreen toggle.
std::string keyTextOf(const KeyPress& press);

// Called by the hosts for every key press: Alt+Enter or F11, which the
// host keeps for itself to toggle fullscreen.
bool isFullscreenToggle(const KeyPress& press);

// Called by the hosts for typed text: its code page 437 bytes, one key text
// each; characters the code page lacks and malformed UTF-8 are dropped.
std::string typedBytes(const char* utf8);

// Called by the hosts for an analogue axis, given as a signed 16-bit
// deflection (-32768 .. 32767): the game's reading 0 .. 255.
int stickAxisReading(int value);

// Called by the web host for a stick the page reads as -1 .. 1 (a gamepad
// or the on-screen stick): the signed 16-bit deflection, beyond the ends
// held at them, and a reading that is not a number taken as the stick at rest.
int signedDeflection(double deflection);
