#pragma once
// Called by runGame after carveMaze: the longest top-row/bottom-row pair,
// ties broken at random with the same random sequence.
void chooseEntranceAndExit();
// Called by runGame after markRouteToExit: opens the two border segments.
void openEntranceAndExit();
