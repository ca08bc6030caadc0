#include <string>

#include "app/game_flow.h"
#include "app/game_settings.h"
#include "platform/line_input.h"

namespace {

// A value the line input read but outside the bounds is asked for again,
// with no message of its own.
int16_t askInteger(const char* prompt, int lowest, int highest) {
    for (;;) {
        int16_t value = inputValue(prompt, InputKind::Integer).integer;
        if (value >= lowest && value <= highest) return value;
    }
}

// Compared in single precision, so 0 and 1 themselves are accepted.
float askProbability(const char* prompt) {
    for (;;) {
        float value = inputValue(prompt, InputKind::Real).real;
        if (value >= 0.0f && value <= 1.0f) return value;
    }
}

std::string askControl(const char* prompt) {
    for (;;) {
        std::string answer = inputValue(prompt, InputKind::Text).text;
        if (answer.size() == 1 && std::string("JjTt").find(answer[0]) != std::string::npos) return answer;
    }
}

// Only A..Z change, as the machine's lower-casing did.
char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void runSetupDialogue() {
    settings.n = askInteger("Breite n", 1, 39);
    settings.m = askInteger("H\x94" "he m", 1, 24);
    settings.p = askProbability("Wahrscheinlichkeit, geradeaus weiterfahren");
    std::string control = askControl("Steuerung mit Tastatur oder Joystick? (J/T)");
    settings.joystick = lowerCase(control[0]) == 'j';
}
