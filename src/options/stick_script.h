// irrgarten-shot's stick script: what a joystick game's stick does, poll by
// poll, so that a game steered by the stick has exact pictures too.
#pragma once
#include <string>
#include <vector>

// One step: the readings and buttons of joystick A held for a number of
// the game's polls, or a move of the clock.
struct StickStep {
    int x = 127, y = 127;       // the axis readings 0 .. 255
    bool a = false, b = false;  // "Knopf A" and "Knopf B" held
    long polls = 1;             // how many polls and waits the step lasts
    int clockAdvance = 0;       // above 0: the clock moves on by this many hundredths, taking no poll
};

// Called by irrgarten-shot's options for --stick: the steps of the words
// "X,Y[,BUTTONS][*COUNT]" and "+SECONDS", or the problem with the first
// bad one.
std::string parseStickScript(const std::string& words, std::vector<StickStep>& steps);
