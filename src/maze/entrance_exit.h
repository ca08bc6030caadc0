#pragma once
// Called by buildMaze after carveMaze: the longest top-row/bottom-row pair,
// ties broken at random with the same random sequence.
void chooseEntranceAndExit();
// Called by buildMaze last: opens the two border segments.
void openEntranceAndExit();
