#include <string>

#include "app/game_flow.h"
#include "maze/world.h"
#include "machine/line_input.h"

namespace {

// A value the line input read but outside the bounds is asked for again,
// with no message of its own.
int16_t askInteger(const char* prompt, int lowest, int highest) {
    for (;;) {
        int16_t value = inputValue(prompt, ValueKind::Integer).integer;
        if (value >= lowest && value <= highest) return value;
    }
}

// Compared in single precision, so 0 and 1 themselves are accepted.
float askProbability(const char* prompt) {
    for (;;) {
        float value = inputValue(prompt, ValueKind::Real).real;
        if (value >= 0.0f && value <= 1.0f) return value;
    }
}

// Anything but a single J, j, T or t is asked for again.
bool askJoystick(const char* prompt) {
    for (;;) {
        std::string answer = inputValue(prompt, ValueKind::Text).text;
        char letter = answer.size() == 1 ? answer[0] : '\0';
        if (letter == 'J' || letter == 'j') return true;
        if (letter == 'T' || letter == 't') return false;
    }
}

}  // namespace

void runSetupDialogue() {
    world.settings.n = askInteger("Breite n", 1, 39);
    world.settings.m = askInteger("H\x94he m", 1, 24);  // "Höhe m": ö is byte 94 in code page 437
    world.settings.p = askProbability("Wahrscheinlichkeit, geradeaus weiterfahren");
    world.settings.joystick = askJoystick("Steuerung mit Tastatur oder Joystick? (J/T)");
}
