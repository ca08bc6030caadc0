// The program's main line.
#pragma once

// Called by runGame: the four questions, filling world.settings.
void runSetupDialogue();

// Called by the browser before a new game and by the tests between games,
// beside machineReset: the game's state as a freshly started program has it.
void gameReset();

// Called by main on every host: the whole program, phase after phase.
// Returns the exit status, 0.
int runGame();
