// The measure of the game's ray caster: the textbook digital differential
// analyser, as taught for grid worlds, drawing the game's own world and
// picture. It walks a map of regions (each cell floor, each strip between
// two cells and each junction post is one region) with the parametric
// distances to the next edge on either axis, takes the nearer one at every
// step, and paints each floor region it leaves and the wall it ends on with
// the game's projection: 48.64865 over the forward distance, the horizon at
// row 80, floor rows and wall tops rounded halves to even.
#pragma once
#include <cstdint>
#include <vector>

// The maze of world.maze as regions, built once for a maze, as the
// textbook's world map is given before the first frame.
struct RegionMap {
    int width = 0, height = 0;  // regions across and down, the ring outside included
    // Per region: its floor colour where the ray passes, solid where it
    // stops, outside beyond the maze.
    std::vector<uint8_t> regions;
};

// Called after the maze is built: the regions of world.maze.
RegionMap regionMapOfMaze();
// Called in place of the game's columns after beginFrame: the 320 columns
// of the camera's view on the drawing page, with the platform's line
// drawing, as the game's frame draws them.
void castTextbookColumns(const RegionMap& map);
