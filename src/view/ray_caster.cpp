#include "view/ray_caster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "maze/world.h"
#include "machine/bit_cast.h"
#include "machine/graphics.h"
#include "view/view.h"

namespace {

// --- constants of the ray ---

constexpr float columnStep = 0.0092f;  // lateral offset per screen column
constexpr float leftmostOffset = 1.4674f;
constexpr float noCrossing = 1000000.0f;  // squared, beyond any crossing in the maze
constexpr float nearest = 0.0001f;        // squared distance below which a wall fills the column
constexpr float nearHeight = 200.0f;
constexpr int16_t nothingStopped = -1;

// --- colours, as numbers of the PC's palette ---

// A wall face takes its dark colour beside a cell of even number along the
// wall, and the light one, eight above, beside an odd one.
constexpr int16_t faceTowardMinusX = 5;  // magenta: met by a ray running toward +x
constexpr int16_t faceTowardPlusX = 2;   // green: met running toward -x
constexpr int16_t faceTowardMinusY = 4;  // red: met running toward +y
constexpr int16_t faceTowardPlusY = 3;   // cyan: met running toward -y
constexpr int16_t lightColorStep = 8;
constexpr int16_t postAcrossX = 8;     // dark grey: post side met inside a row strip
constexpr int16_t postAcrossY = 0;     // black: post side met inside a column strip
constexpr int16_t openingColor = 15;   // white: the floor of an opening in a wall strip
constexpr int16_t evenFloorColor = 7;  // light grey
constexpr int16_t oddFloorColor = 1;   // blue

// One axis of the walk: the sequence of crossings of column edges (or of
// row edges) along the ray. "Along" is the crossing's coordinate on its own
// axis (px for columns, qy for rows), "across" the other one.
struct Crossings {
    int16_t wall = 0;                   // wall index at the next crossing
    int16_t base = 0;                   // face colour base
    int16_t step = 0;                   // +1 or -1
    float longStep = 0, shortStep = 0;  // advances across a floor and a strip
    float riseLong = 0, riseShort = 0;  // the matching advances across
    float along = 0, across = 0;
    float alongOrigin = 0, acrossOrigin = 0;  // the camera
    float dist = 0;                           // squared distance to the next crossing
};

// --- set-up ---

float squaredDistance(const Crossings& a) {
    float d1 = a.along - a.alongOrigin;
    float d2 = a.across - a.acrossOrigin;
    return d1 * d1 + d2 * d2;
}

// Both helpers of the walk are inlined on purpose: as calls they keep the
// axis in memory, and every crossing then waits on its own stores.
#define WALK_STEP [[gnu::always_inline]] inline

// direction and other: the ray's components on this axis and the other;
// cell, inStrip, origin: the camera on this axis.
WALK_STEP Crossings firstCrossing(float direction, float other, int16_t cell, bool inStrip, float origin,
                                  float otherOrigin, int16_t positiveBase, int16_t negativeBase) {
    Crossings a;
    a.alongOrigin = origin;
    a.acrossOrigin = otherOrigin;
    float edge = static_cast<float>(cell);
    if (direction > 0) {
        a.wall = cell;
        a.base = positiveBase;
        a.step = 1;
        a.longStep = cellInterior;
        a.shortStep = wallThickness;
        a.along = inStrip ? edge : edge - wallThickness;
    } else if (direction < 0) {
        a.base = negativeBase;
        a.step = -1;
        a.longStep = -cellInterior;
        a.shortStep = -wallThickness;
        if (inStrip) {
            a.wall = cell;
            a.along = edge - wallThickness;
        } else {
            a.wall = static_cast<int16_t>(cell - 1);
            a.along = static_cast<float>(cell - 1);
        }
    } else {
        // Kept: a ray parallel to this axis never reaches one of its crossings.
        a.along = noCrossing;
        a.across = otherOrigin;
        a.dist = squaredDistance(a);
        return a;
    }
    float slope = other / direction;
    a.riseLong = slope * a.longStep;
    a.riseShort = slope * a.shortStep;
    a.across = (a.along - origin) * slope + otherOrigin;
    a.dist = squaredDistance(a);
    return a;
}

// --- the walk ---

// Past an open segment: into its strip, or out of the strip onto the next
// floor. A strip belongs to the cell on its low side. False when the ray
// leaves the maze.
WALK_STEP bool passCrossing(Crossings& a, bool& inStrip, int16_t& index, int lastWall) {
    if (inStrip) {
        inStrip = false;
        a.wall = static_cast<int16_t>(a.wall + a.step);
        if (a.wall < 0 || a.wall > lastWall) return false;
        if (a.step == 1) ++index;
        a.along = a.along + a.longStep;
        a.across = a.across + a.riseLong;
    } else {
        inStrip = true;
        if (a.step == -1) --index;
        a.along = a.along + a.shortStep;
        a.across = a.across + a.riseShort;
    }
    a.dist = squaredDistance(a);
    return true;
}

float heightAt(float q, float dist) { return dist < nearest ? nearHeight : std::sqrt(q / dist); }

int16_t faceColor(int16_t base, int16_t parityIndex) {
    return (parityIndex & 1) == 0 ? base : static_cast<int16_t>(base + lightColorStep);
}

int16_t floorColor(bool fx, bool fy, int16_t ix, int16_t iy) {
    if (fx != fy) return openingColor;
    return ((ix + iy) & 1) == 0 ? evenFloorColor : oddFloorColor;
}

// Halves to even, as the game's conversions to whole numbers round. Adding
// 1.5 * 2^23 leaves the nearest whole number in the default rounding mode
// in the sum's lowest bits, which are read as they are: no call and no
// conversion, which the browser's build makes with a range check of its
// own. Exact for |value| < 2^22, and heights stay below 8700.
int roundToInt(float value) {
    constexpr float shifter = 12582912.0f;
    float sum = value + shifter;
    return bit_cast<int32_t>(sum) - bit_cast<int32_t>(shifter);
}

// --- the wall reads ---

// The walk keeps the wall indices inside their grids by itself: a column
// index leaves 0..n only where the ray leaves the maze, a cell index is
// that of a floor or of a strip the ray has entered, and each is read only
// on a floor or strip of the grid's own axis. A camera that starts inside
// the maze, on a floor or in a strip, therefore reads nothing outside, and
// its walk reads the grids without the check. Any other camera is one the
// game never places there, and every read of its walk is checked.
bool raysStayInTheGrids(const CameraCell& k, const MazeGrid& maze) {
    int lowestX = k.inStripX ? 0 : 1, lowestY = k.inStripY ? 0 : 1;
    return k.cellX >= lowestX && k.cellX <= maze.n && k.cellY >= lowestY && k.cellY <= maze.m;
}

struct CheckedWalls {
    const MazeGrid& maze;
    bool column(int x, int y) const { return maze.vWall(x, y) != wallOpen; }
    bool row(int x, int y) const { return maze.hWall(x, y) != wallOpen; }
};

// Row after row from the grids' first corners: vWall from (0, 1), hWall
// from (1, 0).
struct DirectWalls {
    const int16_t* columnWalls;
    const int16_t* rowWalls;
    int columnPitch, rowPitch;
    explicit DirectWalls(const MazeGrid& maze)
        : columnWalls(maze.vWall.values.data()),
          rowWalls(maze.hWall.values.data()),
          columnPitch(maze.n + 1),
          rowPitch(maze.n) {}
    bool column(int x, int y) const { return columnWalls[(y - 1) * columnPitch + x] != wallOpen; }
    bool row(int x, int y) const { return rowWalls[y * rowPitch + x - 1] != wallOpen; }
};

// --- the pieces ---

// Each piece of the column is filled straight into the page: a floor piece
// lies between the horizon and the bottom row, and only the wall's top can
// lie off the screen. The pieces meet one another from the bottom row up,
// so what the column paints is one run from clip to the bottom, and every
// row above clip is written again later, by a farther piece, the wall or
// the background.
//
// Every crossing has its height worked out, also one whose row turns out
// not to lie above clip: telling those apart beforehand saves the root,
// but the test goes one way or the other at random in a long view, and its
// mispredicted branch costs more than the root it saves.
struct ColumnPaint {
    uint8_t* pixels;  // the column's row 0 on the drawing page
    int clip = screenHeight;
};

// A far floor piece is a few rows or none, and whether it shows at all is
// known only once its root is. So the sixteen rows up from clip are stored
// whatever the piece turns out to be, and clip moves by a minimum: only a
// piece higher than sixteen rows waits on a branch, and those come near the
// camera, one after the other. Rows above the piece may take its colour
// for a while; clip never rises above the horizon while the floor is
// painted, so the store stays inside the column.
WALK_STEP void paintFloorPiece(ColumnPaint& paint, float h, int16_t color) {
    int row = horizonRow + roundToInt(h);
    typedef uint8_t Chunk __attribute__((vector_size(16)));
    constexpr int chunkRows = 16;
    Chunk chunk = {};
    chunk += static_cast<uint8_t>(color);
    int below = paint.clip;
    std::memcpy(paint.pixels + below - chunkRows, &chunk, chunkRows);
    paint.clip = std::min(below, row);
    if (below - row > chunkRows) fillRun(paint.pixels + row, below - row - chunkRows, static_cast<uint8_t>(color));
}

void paintWall(ColumnPaint& paint, float h, int16_t color) {
    int top = std::max(horizonRow - roundToInt(h * viewConstants::wallTopFactor), 0);
    if (top < paint.clip) {
        fillRun(paint.pixels + top, paint.clip - top, static_cast<uint8_t>(color));
        paint.clip = top;
    }
}

// The rows above the painted run show the background page. They are taken
// from its own column here rather than from a copy of the whole page made
// before the columns, which most columns would paint over again.
void copyBackgroundAbove(const ColumnPaint& paint, int c) {
    const uint8_t* background = machine.graphics.pages[backgroundPage] + pixelIndex(c, 0);
    copyRun(paint.pixels, background, paint.clip);
}

// --- the walk ---

template <class Walls>
void walkColumn(const Walls& walls, int lastColumn, int lastRow, float q, Crossings columns, Crossings rows, int16_t ix,
                int16_t iy, bool fx, bool fy, ColumnPaint& paint) {
    for (;;) {
        int16_t pieceColor = floorColor(fx, fy, ix, iy);
        float dist;
        int16_t wallColor;
        // On equal distances the row crossing goes first.
        if (columns.dist < rows.dist) {
            dist = columns.dist;
            if (fy)
                wallColor = postAcrossX;
            else if (walls.column(columns.wall, iy))
                wallColor = faceColor(columns.base, iy);
            else if (passCrossing(columns, fx, ix, lastColumn)) {
                paintFloorPiece(paint, heightAt(q, dist), pieceColor);
                continue;
            } else
                wallColor = nothingStopped;
        } else {
            dist = rows.dist;
            if (fx)
                wallColor = postAcrossY;
            else if (walls.row(ix, rows.wall))
                wallColor = faceColor(rows.base, ix);
            else if (passCrossing(rows, fy, iy, lastRow)) {
                paintFloorPiece(paint, heightAt(q, dist), pieceColor);
                continue;
            } else
                wallColor = nothingStopped;
        }
        float h = heightAt(q, dist);
        paintFloorPiece(paint, h, pieceColor);
        if (wallColor != nothingStopped) paintWall(paint, h, wallColor);
        return;
    }
}

}  // namespace

void castColumn(int c) {
    const Camera& camera = view.camera;
    const CameraCell& k = view.cameraCell;
    const MazeGrid& maze = world.maze;
    const float x = camera.x, y = camera.y;
    float t = columnStep * static_cast<float>(c) - leftmostOffset;
    float q = (t * t + 1.0f) * viewConstants::projectionSquare;
    float dx = camera.cosHeading - t * camera.sinHeading;
    float dy = t * camera.cosHeading + camera.sinHeading;

    bool fx = k.inStripX, fy = k.inStripY;
    Crossings columns = firstCrossing(dx, dy, k.cellX, fx, x, y, faceTowardMinusX, faceTowardPlusX);
    Crossings rows = firstCrossing(dy, dx, k.cellY, fy, y, x, faceTowardMinusY, faceTowardPlusY);

    ColumnPaint paint{activePixels() + pixelIndex(c, 0)};
    // The drawing page was last written four frames ago, and a column's
    // pieces would wait for its rows to come back one line of the cache
    // after the other: those of the column after next are asked for now,
    // while this one is worked out.
    constexpr int columnsAhead = 2, cacheLine = 64;
    if (c + columnsAhead < screenWidth)
        for (int row = 0; row < screenHeight; row += cacheLine)
            __builtin_prefetch(paint.pixels + columnsAhead * screenHeight + row, 1);
    if (raysStayInTheGrids(k, maze))
        walkColumn(DirectWalls(maze), maze.n, maze.m, q, columns, rows, k.cellX, k.cellY, fx, fy, paint);
    else
        walkColumn(CheckedWalls{maze}, maze.n, maze.m, q, columns, rows, k.cellX, k.cellY, fx, fy, paint);
    copyBackgroundAbove(paint, c);
    noteActivePageChange();
}
