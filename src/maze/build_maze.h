#pragma once
// Called by runGame after the dialogue: the whole maze of the answers' size
// n x m, carved with their p, from the fully walled grids to the two
// openings.
void buildMaze();
