#include "machine/line_input.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "machine/console.h"
#include "machine/keyboard.h"
#include "machine/machine_error.h"

namespace {

constexpr int maxLineLength = 255;
constexpr char keyBreak = 3;  // Ctrl+C, and Ctrl+Break as the hosts send it
constexpr char keyBackspace = 8;
constexpr char keyTab = 9;
constexpr char keyEnter = 13;

// --- number scanning ---

// A number as typed, blanks already gone: sign, the digits before and
// after the decimal point, and the exponent.
struct TypedNumber {
    bool negative = false;
    std::string wholeDigits;
    std::string fractionDigits;
    bool exponentNegative = false;
    std::string exponentDigits;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isNumberBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Kept: blanks count for nothing anywhere in a number, so "1 2" is 12.
std::string withoutBlanks(std::string_view line) {
    std::string packed;
    for (char c : line)
        if (!isNumberBlank(c)) packed += c;
    return packed;
}

void scanDigits(const std::string& s, size_t& at, std::string& digits) {
    while (at < s.size() && isDigit(s[at])) digits += s[at++];
}

// A sign or a point without any digits reads as 0, like the empty line;
// an exponent letter counts only after a digit, so a lone "e" is a fault,
// and an exponent without digits of its own is 0.
bool scanNumber(std::string_view line, TypedNumber& number) {
    std::string s = withoutBlanks(line);
    size_t at = 0;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) number.negative = s[at++] == '-';
    scanDigits(s, at, number.wholeDigits);
    if (at < s.size() && s[at] == '.') scanDigits(s, ++at, number.fractionDigits);
    bool anyDigit = !number.wholeDigits.empty() || !number.fractionDigits.empty();
    if (anyDigit && at < s.size() && std::string_view("EeDd").find(s[at]) != std::string_view::npos) {
        ++at;
        if (at < s.size() && (s[at] == '+' || s[at] == '-')) number.exponentNegative = s[at++] == '-';
        scanDigits(s, at, number.exponentDigits);
    }
    return at == s.size();
}

// The exponent as a count of decimal places, held at a bound far beyond
// any digit string a line can carry, so huge exponents cannot overflow.
long exponentValue(const TypedNumber& number) {
    constexpr long bound = 100000;
    long value = 0;
    for (char c : number.exponentDigits) {
        value = value * 10 + (c - '0');
        if (value > bound) value = bound;
    }
    return number.exponentNegative ? -value : value;
}

// --- integers ---

// Whether the digits from position pointAt on (the fraction; 0 when the
// point stands left of every digit) round up: above one half, or exactly
// one half with an odd whole part.
bool fractionRoundsUp(const std::string& digits, long pointAt, bool wholeIsOdd) {
    int firstFraction = 0;
    bool restNonZero = false;
    for (long i = pointAt < 0 ? 0 : pointAt; i < static_cast<long>(digits.size()); ++i) {
        if (i == pointAt)
            firstFraction = digits[i] - '0';
        else if (digits[i] != '0')
            restNonZero = true;
    }
    return firstFraction > 5 || (firstFraction == 5 && (restNonZero || wholeIsOdd));
}

// Rounded on the exact decimal value, so that a half is recognised however
// many digits it is written with.
ReadResult roundToInteger(const TypedNumber& number, int16_t& value) {
    std::string digits = number.wholeDigits + number.fractionDigits;
    long pointAt = static_cast<long>(number.wholeDigits.size()) + exponentValue(number);
    size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        value = 0;
        return ReadResult::Ok;
    }
    // Digits left of the point beyond the fifth significant one cannot fit.
    if (pointAt - static_cast<long>(firstNonZero) > 5) return ReadResult::Overflow;
    long whole = 0;
    for (long i = 0; i < pointAt; ++i)
        whole = whole * 10 + (i < static_cast<long>(digits.size()) ? digits[i] - '0' : 0);
    if (fractionRoundsUp(digits, pointAt, whole % 2 == 1)) ++whole;
    long result = number.negative ? -whole : whole;
    if (result < -32768 || result > 32767) return ReadResult::Overflow;
    value = static_cast<int16_t>(result);
    return ReadResult::Ok;
}

// --- reals ---

// Rebuilt as plain "-digits.digitsE-digits" so that the library converts
// only what the player typed, rounded once, straight to single precision.
std::string plainNumber(const TypedNumber& number) {
    std::string text = number.negative ? "-" : "";
    text += number.wholeDigits.empty() ? "0" : number.wholeDigits;
    text += '.';
    text += number.fractionDigits.empty() ? "0" : number.fractionDigits;
    text += number.exponentNegative ? "e-" : "e";
    text += number.exponentDigits.empty() ? "0" : number.exponentDigits;
    return text;
}

// --- the typed line ---

// Where a typed character went: its cell, and how many scrolls the screen
// had made by then. Rows 1 .. R-1 move up with every later scroll, the
// bottom row never, so a line typed on the bottom row that wrapped went on
// in the row above it, not below.
struct TypedCell {
    int row, column;
    unsigned scrolls;
};

struct TypedLine {
    std::string text;
    std::vector<TypedCell> cells;  // one for each character of text
};

// The cell of the line's last character now, blanked; the cursor goes
// there. A line is far shorter than the rows that scroll, so that cell is
// still on the screen; the test only keeps the cursor on it whatever comes.
void eraseLastCharacter(TypedLine& line) {
    TypedCell at = line.cells.back();
    line.cells.pop_back();
    line.text.pop_back();
    int row = at.row;
    if (row < machine.console.rows) row -= static_cast<int>(machine.console.scrolls - at.scrolls);
    if (row < 1) return;
    machine.console.cursorRow = row;
    machine.console.cursorColumn = at.column;
    int cell = cellIndex(row, at.column);
    machine.console.chars[cell] = ' ';
    machine.console.colors[cell] = static_cast<uint8_t>(machine.console.color);
    markDisplayChanged();
}

// A tab stays in the line as typed (the number reader skips it) but shows
// as a blank.
void typeCharacter(TypedLine& line, char c) {
    if (static_cast<int>(line.text.size()) >= maxLineLength) return;
    line.text += c;
    line.cells.push_back({machine.console.cursorRow, machine.console.cursorColumn, machine.console.scrolls});
    printText(std::string(1, c == keyTab ? ' ' : c), false);
}

std::string readLine() {
    TypedLine line;
    machine.console.lineInputActive = true;
    markDisplayChanged();
    for (;;) {
        std::string key = waitForKey();
        // Keys without a character code do nothing while a line is typed.
        if (key.size() != 1) continue;
        char c = key[0];
        if (c == keyBreak) {
            // The stop never comes back, so nothing of this frame is ever
            // destroyed: the line gives back its storage first, since the
            // browser runs the next program in the same memory.
            line = TypedLine{};
            breakProgram();
        }
        if (c == keyEnter) break;
        if (c == keyBackspace) {
            if (!line.text.empty()) eraseLastCharacter(line);
        } else if (c == keyTab || static_cast<uint8_t>(c) >= 32) {
            typeCharacter(line, c);
        }
    }
    machine.console.lineInputActive = false;
    printText("", true);
    return line.text;
}

ReadResult readValue(std::string_view line, ValueKind kind, InputValue& value) {
    switch (kind) {
    case ValueKind::Integer: return readInteger(line, value.integer);
    case ValueKind::Real: return readReal(line, value.real);
    case ValueKind::Text: return readText(line, value.text);
    }
    return ReadResult::Fault;
}

}  // namespace

// --- the readers ---

ReadResult readInteger(std::string_view line, int16_t& value) {
    TypedNumber number;
    if (!scanNumber(line, number)) return ReadResult::Fault;
    return roundToInteger(number, value);
}

// Kept: a value beyond the single range is "Overflow", as for integers;
// one too small for it keeps its nearest single, down to 0.
ReadResult readReal(std::string_view line, float& value) {
    TypedNumber number;
    if (!scanNumber(line, number)) return ReadResult::Fault;
    float converted = std::strtof(plainNumber(number).c_str(), nullptr);
    if (std::isinf(converted)) return ReadResult::Overflow;
    value = converted;
    return ReadResult::Ok;
}

ReadResult readText(std::string_view line, std::string& value) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos) {
        value.clear();
        return ReadResult::Ok;
    }
    if (line[at] == '"') {
        size_t close = line.find('"', at + 1);
        if (close == std::string_view::npos) {
            value = std::string(line.substr(at + 1));
            return ReadResult::Ok;
        }
        if (line.find_first_not_of(" \t", close + 1) != std::string_view::npos) return ReadResult::Fault;
        value = std::string(line.substr(at + 1, close - at - 1));
        return ReadResult::Ok;
    }
    // Only one value is asked for, so a comma means the player gave more.
    std::string_view rest = line.substr(at);
    if (rest.find(',') != std::string_view::npos) return ReadResult::Fault;
    // Kept: only trailing spaces are dropped, as in the game; a trailing tab stays in the answer.
    value = std::string(rest.substr(0, rest.find_last_not_of(' ') + 1));
    return ReadResult::Ok;
}

// --- the dialogue ---

InputValue inputValue(std::string_view prompt, ValueKind kind) {
    for (;;) {
        printText(std::string(prompt) + "? ", false);
        std::string line = readLine();
        InputValue value;
        ReadResult result = readValue(line, kind, value);
        if (result == ReadResult::Ok) return value;
        printText("", true);
        if (result == ReadResult::Overflow) printText("Overflow", true);
        printText("Redo from start", true);
    }
}
