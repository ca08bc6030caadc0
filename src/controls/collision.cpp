#include "controls/collision.h"

#include <algorithm>
#include <cmath>

#include "controls/controls_state.h"
#include "maze/world.h"
#include "machine/console.h"
#include "machine/program_end.h"
#include "view/view.h"

namespace {

constexpr float entranceLimit = -0.15f;  // the top border strip spans [-0.15, 0)
constexpr float entranceReset = -0.14f;  // just inside that strip
constexpr char entranceMessage[] = "Eingang! Von hier kommen Sie her!";
constexpr char congratulation[] = "Gratuliere! :-) Sie haben den Ausgang gefunden";
constexpr char escape[] = "\x1b";

// Out through the exit: beyond the bottom border.
bool pastTheExit() { return view.camera.y >= static_cast<float>(world.settings.m); }

// A segment the grids do not hold counts as present. In a sane frame-start
// cell this never decides anything; it keeps a stray position from reading
// outside the grids.
bool present(const Grid& grid, int x, int y) { return !grid.contains(x, y) || grid(x, y) == wallPresent; }

// --- the clamp ---

// In row 0 (inside the entrance opening) the posts at both sides of the
// opening hold x whatever the walls; vWall has no row 0 to ask.
void clampX() {
    const CameraCell& k = view.cameraCell;
    const Grid& vWall = world.maze.vWall;
    float& x = view.camera.x;
    const float cell = static_cast<float>(k.cellX);
    const float dx = cell - x;
    const bool posts = k.cellY == 0 || k.inStripY;
    if (dx > viewConstants::wallClearanceFar) {
        if (posts || present(vWall, k.cellX - 1, k.cellY)) x = cell - viewConstants::wallClearanceFar;
    } else if (dx < viewConstants::wallClearanceNear) {
        if (posts || present(vWall, k.cellX, k.cellY)) x = cell - viewConstants::wallClearanceNear;
    }
}

// Kept: the clamp asks only the walls of the frame-start cell, so a short
// diagonal step across two open faces at once passes the post between them
// into the diagonal neighbour. Above the top row and below the bottom one,
// though, that neighbour is the border beside the entrance or the exit: the
// posts of row 0 would never let the camera out of it again, and out below
// the walk would end through a wall. There the border holds the step as a
// present segment would.
bool intoTheBorderBesideAnOpening() {
    const bool outside = view.camera.y < 0.0f || pastTheExit();
    return outside && std::floor(view.camera.x) + 1.0f != static_cast<float>(view.cameraCell.cellX);
}

// The low side of row 0 would be hWall row -1: skipped, since wherever it
// could hold the camera (y below -0.85) the entrance rule resets y anyway.
void clampY() {
    const CameraCell& k = view.cameraCell;
    const Grid& hWall = world.maze.hWall;
    float& y = view.camera.y;
    const float cell = static_cast<float>(k.cellY);
    const float dy = cell - y;
    const bool border = intoTheBorderBesideAnOpening();
    if (dy > viewConstants::wallClearanceFar) {
        if (k.cellY > 0 && (k.inStripX || border || present(hWall, k.cellX, k.cellY - 1)))
            y = cell - viewConstants::wallClearanceFar;
    } else if (dy < viewConstants::wallClearanceNear) {
        if (k.inStripX || border || present(hWall, k.cellX, k.cellY)) y = cell - viewConstants::wallClearanceNear;
    }
}

// --- long moves ---
//
// The clamp knows only the walls of the cell the camera stood in when the
// frame began. That is enough for a move whose parts along x and y are both
// shorter than a floor (0.85): even from the far edge of an opening such a
// move ends on the next floor, before the strip beyond it. Those moves are
// added exactly as they come. Page Up has no limit, though (and a stalled
// joystick frame can be long): a longer move could end inside the next
// strip's wall, and one of a cell or more would pass walls and carry the
// camera out of the grids. Such a move is therefore walked in
// pieces of at most 0.125, less than a wall strip, so that no piece can jump
// a strip or a post: x first, then y, each half-piece followed by the clamp
// against the cell it started in, so that the camera slides along walls and
// never enters a post diagonally. The last half-piece is left to the frame's
// own clamp, which then sees the cell that piece started in. The pieces are
// measured from the start, or from the last place a wall held that axis, so
// an unhindered move ends exactly where the plain addition would (grid mode).
// A move that is not a number on an axis does not move on it; an infinite
// one keeps its sign; the length is cut to the size of the maze, beyond
// which there is nothing to reach.

constexpr float longMove = cellInterior;
constexpr float pieceLength = 0.125f;

// No move needs to be longer than the maze is wide or high.
float mazeReach() { return static_cast<float>(std::max(world.maze.n, world.maze.m) + 1); }

void boundMove(float& dx, float& dy) {
    if (std::isnan(dx)) dx = 0.0f;
    if (std::isnan(dy)) dy = 0.0f;
    const float reach = mazeReach();
    if (std::isinf(dx) || std::isinf(dy)) {
        dx = std::isinf(dx) ? std::copysign(reach, dx) : 0.0f;
        dy = std::isinf(dy) ? std::copysign(reach, dy) : 0.0f;
        return;
    }
    const float longest = std::max(std::fabs(dx), std::fabs(dy));
    if (longest > reach) {
        dx = dx / longest * reach;
        dy = dy / longest * reach;
    }
}

// Where one axis stands after piece i of the move: measured from the anchor,
// the place and piece at which a wall last set it.
struct AxisPath {
    float anchor;
    int from;
};

float pointAt(const AxisPath& path, float d, int i, int pieces) {
    return path.anchor + d * (static_cast<float>(i - path.from) / static_cast<float>(pieces));
}

bool leftTheMaze() { return view.camera.y <= entranceLimit || pastTheExit(); }

void moveInPieces(float dx, float dy) {
    Camera& camera = view.camera;
    boundMove(dx, dy);
    const float longest = std::max(std::fabs(dx), std::fabs(dy));
    const int pieces = static_cast<int>(std::ceil(longest / pieceLength));
    AxisPath px{camera.x, 0}, py{camera.y, 0};
    for (int i = 1; i <= pieces; ++i) {
        locateCamera();
        const float wantX = pointAt(px, dx, i, pieces);
        const float yBefore = camera.y;
        camera.x = wantX;
        clampToWalls();
        if (camera.x != wantX) px = {camera.x, i};
        if (camera.y != yBefore) py = {camera.y, i - 1};

        locateCamera();
        const float wantY = pointAt(py, dy, i, pieces);
        camera.y = wantY;
        if (i == pieces) return;
        const float xBefore = camera.x;
        clampToWalls();
        if (camera.y != wantY) py = {camera.y, i};
        if (camera.x != xBefore) px = {camera.x, i};
        // Out through the entrance or the exit: the frame's own tests take over.
        if (leftTheMaze()) return;
    }
}

}  // namespace

float boundedStep(float stepSize) { return std::min(stepSize, mazeReach()); }

void moveCamera(float dx, float dy) {
    if (std::fabs(dx) < longMove && std::fabs(dy) < longMove) {
        Camera& camera = view.camera;
        camera.x = camera.x + dx;
        camera.y = camera.y + dy;
        return;
    }
    moveInPieces(dx, dy);
}

// x first, then y; the y tests use the frame-start strip flag, not the
// corrected x.
void clampToWalls() {
    clampX();
    clampY();
}

bool testEntranceAndExit() {
    Camera& camera = view.camera;
    if (camera.y <= entranceLimit) {
        view.frameState.pendingMessage = entranceMessage;
        camera.y = entranceReset;
    }
    return controls.lastKey == escape || pastTheExit();
}

// After Esc inside the maze the screen stays empty.
void endWalk() {
    setEndCause(pastTheExit() ? EndCause::Exit : EndCause::Escape);
    setTextMode(80, 25);
    if (pastTheExit()) printText(congratulation, true);
}
