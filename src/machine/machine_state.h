// Everything the emulated PC holds between two calls, in one record: the
// screens and pages, the keys waiting, the stick, the random sequence. A
// program starts with machineReset's copy of it, and a test or a new game
// in the browser gets that first moment back the same way.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "machine/input_tap.h"
#include "machine/program_end.h"

enum class ScreenKind { Text, Graphics };

// --- the text screen ---

// Text screens and the text cursor (also used for text on the graphics
// screen). The game sees 40 x 25, 80 x 25 and 80 x 50 character cells of
// code page 437 bytes; rows and columns count from 1, row first.
struct Console {
    ScreenKind kind = ScreenKind::Text;
    int columns = 80;         // 40 or 80; 40 also on the graphics screen
    int rows = 25;            // 25 or 50
    uint8_t chars[80 * 50];   // row-major, columns per row
    uint8_t colors[80 * 50];  // foreground colour; background is always 0
    int cursorRow = 1;
    int cursorColumn = 1;
    int color = 7;
    bool lineInputActive = false;  // a line is being typed: hosts show a blinking cursor
    unsigned scrolls = 0;          // how often rows 1 .. R-1 have moved up so far
    unsigned version = 0;          // bumped on every change of what is on view
};

// --- the graphics screen ---

constexpr int screenWidth = 320;
constexpr int screenHeight = 200;
// Text on the graphics screen: cells of 8 x 8 pixels, 40 x 25 of them.
constexpr int graphicsCellSize = 8;
constexpr int pageCount = 8;
constexpr int pageSize = screenWidth * screenHeight;

// Pages are held column by column, each column top to bottom: the walk
// paints the screen in vertical runs, and those are then contiguous.
struct GraphicsScreen {
    uint8_t pages[pageCount][pageSize];  // colour numbers
    int activePage = 0;
    int visiblePage = 0;
};

// --- the stick ---

// The analogue joystick: two axes 0..255 and buttons with press latches.
struct JoystickState {
    int axes[4] = {0, 0, 0, 0};
    bool down[4] = {false, false, false, false};     // A1, A2, B1, B2 held now
    bool latched[4] = {false, false, false, false};  // pressed since last read
    // The game has asked for an axis or a button: it is steered with the
    // stick. A game on the keyboard never asks, and none asks before its
    // setup dialogue is over; until then a host's waits may leave the
    // stick alone.
    bool asked = false;
};

// --- the random sequence ---

struct RandomState {
    uint32_t x = 327680;  // 24 bits; this value at program start
};

// --- the whole machine ---

struct Machine {
    Console console;
    GraphicsScreen graphics;
    // Kept: keys typed while the game is busy wait here, in the order typed,
    // and are used one at a time; none is merged or dropped.
    std::deque<std::string> keys;
    JoystickState joystick;
    RandomState random;
    // The machine's calls into its host now running: an end that comes
    // while the host has the call (the window closed, a signal) is the
    // player's, not the game's.
    int hostCalls = 0;
    // How the program is ending, once someone has said so.
    EndCause endCause = EndCause::Host;
    // The demo being recorded or played, if any.
    const InputTap* tap = nullptr;
    // Set by a host that records what was on view (the scripted host);
    // called just before another screen or page replaces the one on view.
    void (*screenWillChange)() = nullptr;
};
inline Machine machine;
