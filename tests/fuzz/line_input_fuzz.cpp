// The line input and its readers under arbitrary typing: any key text, lines
// past 255 characters and past the screen's end, Ctrl+C, on every text
// screen with the cursor anywhere. After every key the typed line stands
// where it was typed and the cursor is on the screen; the value returned is
// what the readers make of the line, an integer in range, a finite real.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "machine/machine.h"
#include "machine/console.h"
#include "machine/line_input.h"

namespace {

// --- the model of the typed line ---

// Where the harness saw each typed character go, as the console reports it.
struct Placed {
    char c;
    int row, column;
    unsigned scrolls;
};

struct Typing {
    FuzzedDataProvider* in = nullptr;
    ValueKind kind = ValueKind::Integer;
    std::vector<Placed> line;
    std::string lastKey;
    std::string entered;  // the line as it stood at the last Enter
    bool expectBreak = false;
    int keys = 0;
};
Typing typing;

// The row a cell written then is on now: rows above the bottom one move up
// with each scroll; 0 or less when it went off the top.
int rowNow(const Placed& p) {
    return p.row < machine.console.rows ? p.row - static_cast<int>(machine.console.scrolls - p.scrolls) : p.row;
}

void checkCursor() {
    if (machine.console.cursorRow < 1 || machine.console.cursorRow > machine.console.rows ||
        machine.console.cursorColumn < 1 || machine.console.cursorColumn > machine.console.columns)
        fuzz::fail("the cursor left the screen: row " + std::to_string(machine.console.cursorRow) + ", column " +
                   std::to_string(machine.console.cursorColumn));
}

// The characters of the line from the first one given on still show in
// their cells.
void checkLineShown(size_t first = 0) {
    for (size_t i = first; i < typing.line.size(); ++i) {
        const Placed& p = typing.line[i];
        int row = rowNow(p);
        if (row < 1) continue;
        uint8_t shown = machine.console.chars[cellIndex(row, p.column)];
        uint8_t want = static_cast<uint8_t>(p.c == '\t' ? ' ' : p.c);
        if (shown != want)
            fuzz::fail("typed character " + std::to_string(want) + " shows as " + std::to_string(shown) + " at row " +
                       std::to_string(row) + ", column " + std::to_string(p.column));
    }
}

std::string lineText() {
    std::string text;
    for (const Placed& p : typing.line) text += p.c;
    return text;
}

// --- keys ---

std::string nextKey(FuzzedDataProvider& in) {
    uint8_t pick = in.ConsumeIntegral<uint8_t>();
    if (pick < 96) return std::string(1, static_cast<char>(32 + pick));  // printable ASCII
    if (pick < 160) return fuzz::namedKeys[pick % fuzz::namedKeyCount];
    if (pick < 176) return extendedKey(static_cast<char>(in.ConsumeIntegral<uint8_t>()));
    if (pick < 184) return in.ConsumeBytesAsString(in.ConsumeIntegralInRange(0, 3));  // stray texts
    if (pick < 188) return std::string(1, '\b');
    return std::string(1, static_cast<char>(in.ConsumeIntegral<uint8_t>()));  // any byte
}

// What the last key did to the line, as the line input promises it.
void applyToModel(const std::string& key, int rowBefore, int columnBefore, unsigned scrollsBefore) {
    if (key.size() != 1) return;
    char c = key[0];
    if (c == '\b') {
        if (!typing.line.empty()) {
            Placed gone = typing.line.back();
            typing.line.pop_back();
            int row = rowNow(gone);
            if (row >= 1 && (machine.console.cursorRow != row || machine.console.cursorColumn != gone.column))
                fuzz::fail("Backspace left the cursor off the erased character's cell");
            if (row >= 1 && machine.console.chars[cellIndex(row, gone.column)] != ' ')
                fuzz::fail("Backspace did not blank the erased character's cell");
        }
    } else if ((c == '\t' || static_cast<uint8_t>(c) >= 32) && typing.line.size() < 255) {
        typing.line.push_back({c, rowBefore, columnBefore, scrollsBefore});
    }
}

// Each time the line input waits, the last key has been taken in: check
// what it did, then type the next one.
void onWait() {
    static int rowBefore, columnBefore;
    static unsigned scrollsBefore;
    checkCursor();
    if (!typing.lastKey.empty()) {
        if (typing.expectBreak) {
            // "*Break*" and the wait for a key that ends the program.
            if (machine.console.lineInputActive) fuzz::fail("the line cursor still shows after Break");
            // Text overwrites the cells it needs only, so the rows may go on
            // with what stood there before.
            if (!screenRow(machine.console.cursorRow - 2).starts_with("*Break*") ||
                !screenRow(machine.console.cursorRow - 1).starts_with("Hit any key to return to system"))
                fuzz::fail("Break does not say so");
        } else {
            // The key's own cell now; the whole line before Enter takes it.
            applyToModel(typing.lastKey, rowBefore, columnBefore, scrollsBefore);
            checkLineShown(typing.line.empty() ? 0 : typing.line.size() - 1);
        }
    }
    typing.lastKey.clear();
    FuzzedDataProvider& in = *typing.in;
    if (in.remaining_bytes() == 0 || ++typing.keys > 4000) return;  // the typist stops: the run starves
    std::string key = nextKey(in);
    rowBefore = machine.console.cursorRow;
    columnBefore = machine.console.cursorColumn;
    scrollsBefore = machine.console.scrolls;
    if (key == fuzz::enter) {
        // The line ends: a new prompt may follow, and the model starts again
        // from nothing.
        checkLineShown();
        typing.entered = lineText();
        typing.line.clear();
    } else if (key == fuzz::ctrlC && !typing.expectBreak) {
        typing.expectBreak = true;
    }
    typing.lastKey = key;
    pushKey(key);
}

// --- the readers' promises ---

// The line as the C library reads numbers, when it is a plain decimal
// number: blanks dropped, D as E, no other letters; false for anything
// else, which the game's reader alone decides.
bool libraryNumber(const std::string& line, std::string& number, int& digits) {
    number.clear();
    digits = 0;
    bool inMantissa = true;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\n') continue;
        if (c == 'd' || c == 'D') c = 'e';
        if (c == 'e' || c == 'E') inMantissa = false;
        if (c >= '0' && c <= '9' && inMantissa) {
            if (c != '0' || digits > 0) ++digits;
        } else if (std::string_view("+-.eE").find(c) == std::string_view::npos && !(c >= '0' && c <= '9')) {
            return false;
        }
        number += c;
    }
    if (number.empty()) return false;
    char* end = nullptr;
    std::strtod(number.c_str(), &end);
    return end == number.c_str() + number.size();
}

void checkValue(const InputValue& value, const std::string& line) {
    std::string number;
    int digits = 0;
    bool plain = libraryNumber(line, number, digits);
    switch (typing.kind) {
    case ValueKind::Integer: {
        int16_t again = 0;
        if (readInteger(line, again) != ReadResult::Ok || again != value.integer)
            fuzz::fail("the integer returned is not the reading of the line");
        // Up to 15 significant digits a double tells a half from its
        // neighbours, so it rounds the same (halves to even).
        if (plain && digits <= 15) {
            double want = std::nearbyint(std::strtod(number.c_str(), nullptr));
            if (want < -32768 || want > 32767 || want != value.integer)
                fuzz::fail("the line " + line + " reads as " + std::to_string(value.integer));
        }
        break;
    }
    case ValueKind::Real:
        if (!std::isfinite(value.real)) fuzz::fail("a real returned is not finite");
        if (plain && std::strtof(number.c_str(), nullptr) != value.real)
            fuzz::fail("the line " + line + " reads as another real");
        break;
    case ValueKind::Text:
        if (value.text.size() > 255) fuzz::fail("a text longer than a line");
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    fuzz::freshProgram();
    static const int screens[3][2] = {{80, 25}, {40, 25}, {80, 50}};
    const int* screen = screens[in.ConsumeIntegralInRange(0, 2)];
    setTextMode(screen[0], screen[1]);
    // Something to scroll, so that a wrong row shows.
    for (int row = 1; row < screen[1]; ++row) {
        locate(row, 1);
        printText("Zeile " + std::to_string(row), false);
    }
    locate(in.ConsumeIntegralInRange(1, screen[1]), in.ConsumeIntegralInRange(1, screen[0]));
    setColor(in.ConsumeIntegralInRange(0, 15));
    typing = Typing{};
    typing.in = &in;
    typing.kind = static_cast<ValueKind>(in.ConsumeIntegralInRange(0, 2));
    std::string prompt = in.ConsumeRandomLengthString(100);

    headless.onWait = onWait;
    headless.maxIdleWaits = 0;
    InputValue value;
    RunResult run = headlessRun([&] { value = inputValue(prompt, typing.kind); });
    checkCursor();
    if (run.starved) {
        if (!typing.expectBreak) checkLineShown();
        return 0;
    }
    if (run.status == 1) {
        if (!typing.expectBreak) fuzz::fail("the program stopped without Ctrl+C");
        return 0;
    }
    if (run.status != 0) fuzz::fail("the line input ended with status " + std::to_string(run.status));
    checkValue(value, typing.entered);
    return 0;
}
