// The program's main line.
#pragma once

// Called by runGame: the four questions, filling settings.
void runSetupDialogue();

// Called by main on every host: the whole program, phase after phase.
// Returns the exit status, 0.
int runGame();
