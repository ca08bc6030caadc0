#pragma once
// Called by runGame after the dialogue: the whole maze of settings.n x
// settings.m carved with settings.p, from the fully walled grids to the two
// openings.
void buildMaze();
