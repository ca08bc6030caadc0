// irrgarten-shot's command line, read without running anything, so that
// tests and fuzzers call it directly.
#pragma once
#include <string>
#include <vector>

#include "options/command_options.h"
#include "options/stick_script.h"

// The largest --enlarge: a text screen 16 times is 11520 pixels across,
// beyond any page.
constexpr int largestShotEnlargement = 16;

struct ShotOptions {
    EarlyExit early;                   // --help, --version or a wrong option: leave before playing
    double clock = 0;                  // seconds since midnight
    std::vector<std::string> answers;  // the four dialogue lines
    std::vector<std::string> keys;     // key texts, in the order typed
    std::vector<StickStep> stick;      // the stick's steps, once the game asks for it
    bool stickGiven = false;
    std::string out;             // the folder of the pictures
    std::string record;          // write the scripted game's demo here
    std::string demo, timedemo;  // play this demo instead, or time it
    int enlarge = 1;             // each picture this many times as wide and high
};

// Called by irrgarten-shot's main.
ShotOptions parseShotOptions(int argc, const char* const* argv);
