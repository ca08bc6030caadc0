#include "options/stick_script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "options/command_options.h"

namespace {

// More than any walk needs, and few enough to hold in memory.
constexpr long mostPolls = 1000000;
constexpr size_t mostSteps = 100000;

// A whole number from low to high, written as the whole text.
bool readWhole(const std::string& text, long low, long high, long& value) {
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, value);
    return !text.empty() && error == std::errc() && end == last && value >= low && value <= high;
}

// "+SECONDS": at least a hundredth (the clock's unit), less than a day.
bool readClockMove(const std::string& word, StickStep& step) {
    double seconds = 0;
    const char* last = word.data() + word.size();
    auto [end, error] = std::from_chars(word.data() + 1, last, seconds);
    if (word.size() < 2 || error != std::errc() || end != last || !(seconds >= 0.01 && seconds < 86400)) return false;
    step.clockAdvance = static_cast<int>(std::lround(seconds * 100.0));
    return true;
}

bool readButtons(const std::string& text, StickStep& step) {
    if (text == "-") return true;
    for (char c : text) {
        bool& held = c == 'a' ? step.a : step.b;
        if ((c != 'a' && c != 'b') || held) return false;
        held = true;
    }
    return !text.empty();
}

// "X,Y[,BUTTONS][*COUNT]".
bool readStep(const std::string& word, StickStep& step) {
    std::string reading = word;
    size_t star = word.find('*');
    if (star != std::string::npos) {
        if (!readWhole(word.substr(star + 1), 1, mostPolls, step.polls)) return false;
        reading.resize(star);
    }
    std::vector<std::string> parts;
    std::istringstream fields(reading);
    std::string part;
    while (std::getline(fields, part, ',')) parts.push_back(part);
    if (!reading.empty() && reading.back() == ',') return false;
    long x = 0, y = 0;
    if (parts.size() < 2 || parts.size() > 3 || !readWhole(parts[0], 0, 255, x) || !readWhole(parts[1], 0, 255, y))
        return false;
    step.x = static_cast<int>(x);
    step.y = static_cast<int>(y);
    return parts.size() == 2 || readButtons(parts[2], step);
}

}  // namespace

std::string parseStickScript(const std::string& words, std::vector<StickStep>& steps) {
    steps.clear();
    std::istringstream list(words);
    std::string word;
    while (list >> word) {
        StickStep step;
        if (word[0] == '+') {
            if (!readClockMove(word, step))
                return "bad clock move " + quotedWord(word) + ": +SECONDS from 0.01 to below 86400";
        } else if (!readStep(word, step)) {
            return "bad stick step " + quotedWord(word) +
                   ": X,Y[,BUTTONS][*COUNT] with readings 0 to 255, buttons a, b, ab or -, COUNT 1 to " +
                   std::to_string(mostPolls);
        }
        if (steps.size() == mostSteps) return "more than " + std::to_string(mostSteps) + " stick steps";
        steps.push_back(step);
    }
    return {};
}
