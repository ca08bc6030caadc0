// The one-value line input of the setup dialogue and its readers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

enum class ValueKind { Integer, Real, Text };

struct InputValue {
    int16_t integer = 0;
    float real = 0;
    std::string text;
};

// Called by the setup dialogue: writes the prompt and "? ", reads one line
// (at most 255 characters, Backspace, Enter) and returns the value; a line
// that cannot be read brings "Redo from start" (and "Overflow" where it
// applies) and the same prompt again.
InputValue inputValue(std::string_view prompt, ValueKind kind);

enum class ReadResult { Ok, Fault, Overflow };

// The readers behind inputValue, on one typed line (tests call them too).
ReadResult readInteger(std::string_view line, int16_t& value);
ReadResult readReal(std::string_view line, float& value);
ReadResult readText(std::string_view line, std::string& value);
