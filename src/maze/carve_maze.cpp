#include "maze/carve_maze.h"

#include <cmath>

#include "maze/world.h"
#include "machine/clock_random.h"

namespace {

// One draw scaled to 0 .. count-1; the product is formed in double, where
// it is exact, so a draw just below 1 never reaches count.
int randomIndexBelow(int count) {
    return static_cast<int>(std::floor(static_cast<double>(count) * static_cast<double>(randomUnit())));
}

// Kept: the draw and p are both single precision, so a draw equal to the
// single nearest to p does not go straight on.
bool goesStraightOn(float r, float p) { return r < p; }

struct FreeDirections {
    int list[4];
    int count = 0;
    bool holdsPreferred = false;
};

FreeDirections freeDirectionsOf(int cx, int cy, int preferred) {
    FreeDirections free;
    // Written without a jump per direction: which neighbours are free is
    // as good as random, and the carving does this at every step.
    for (int d = 0; d < 4; ++d) {
        bool isFree = world.maze.cellMark(cx + directionTable[d].dx, cy + directionTable[d].dy) == 0;
        free.list[free.count] = d;
        free.count += isFree;
        free.holdsPreferred |= isFree & (d == preferred);
    }
    return free;
}

void carveTowards(int cx, int cy, int d) {
    int nx = cx + directionTable[d].dx;
    int ny = cy + directionTable[d].dy;
    wallBetween(cx, cy, d) = wallOpen;
    world.maze.cellMark(nx, ny) = -1;
    pushPathCell(nx, ny);
}

// The former top takes the place of entry k; for the top itself this
// changes nothing.
void removeEntry(int k) {
    PathStack& stack = world.pathStack;
    --stack.stackCount;
    stack.x[k] = stack.x[stack.stackCount];
    stack.y[k] = stack.y[stack.stackCount];
}

// One carving step: either on from the top in the direction last carved,
// or from any live entry in a fresh random direction.
void carveStep(int& preferred) {
    const PathStack& stack = world.pathStack;
    int k;
    if (goesStraightOn(randomUnit(), world.settings.p)) {
        k = stack.stackCount - 1;
    } else {
        k = randomIndexBelow(stack.stackCount);
        preferred = randomIndexBelow(4);
    }
    int cx = stack.x[k];
    int cy = stack.y[k];
    FreeDirections free = freeDirectionsOf(cx, cy, preferred);
    if (free.count > 0) {
        if (!free.holdsPreferred) preferred = free.list[randomIndexBelow(free.count)];
        carveTowards(cx, cy, preferred);
    }
    if (free.count <= 1) removeEntry(k);
}

}  // namespace

void carveMaze() {
    seedRandom(clockSeconds());
    int sx = randomIndexBelow(world.maze.n) + 1;
    int sy = randomIndexBelow(world.maze.m) + 1;
    world.pathStack.stackCount = 0;
    pushPathCell(sx, sy);
    world.maze.cellMark(sx, sy) = -1;
    int preferred = randomIndexBelow(4);
    while (world.pathStack.stackCount != 0) carveStep(preferred);
}
