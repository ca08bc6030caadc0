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

// The helpers of the walk, and the walk itself, are inlined on purpose: as
// calls they keep the axis in memory, and every crossing then waits on its
// own stores.
#define WALK_STEP [[gnu::always_inline]] inline

// A column's walk waits first on its set-up, a division deep on either
// axis, and the walk before it ends on a branch that goes one way or the
// other at random: worked out column by column, every set-up started late.
// So four columns are set up together, one to a lane of a vector, each lane
// making the operations and the roundings a single column's set-up makes;
// their walks then find them ready.
constexpr int laneCount = 4;
typedef float Reals __attribute__((vector_size(4 * laneCount)));
typedef int32_t Wholes __attribute__((vector_size(4 * laneCount)));

template <class Vector, class Value>
Vector splat(Value value) {
    Vector v = {};
    return v + value;
}

// The first crossings of one axis for four columns, the lanes laid out
// one value after another. They are stored once for the four walks that
// take them: kept as vectors across the walks, they made the browser's
// frame over a quarter slower.
struct LaneCrossings {
    int32_t wall[laneCount], base[laneCount], step[laneCount];
    float longStep[laneCount], shortStep[laneCount], riseLong[laneCount], riseShort[laneCount];
    float along[laneCount], across[laneCount];
};

template <class Value, class Vector>
void storeLanes(Value (&lanes)[laneCount], Vector v) {
    static_assert(sizeof lanes == sizeof v);
    std::memcpy(lanes, &v, sizeof lanes);
}

// direction and other: the rays' components on this axis and the other;
// cell, inStrip, origin: the camera on this axis.
WALK_STEP LaneCrossings firstCrossings(Reals direction, Reals other, int16_t cell, bool inStrip, float origin,
                                       float otherOrigin, int16_t positiveBase, int16_t negativeBase) {
    Wholes positive = direction > 0, negative = direction < 0;
    // Kept: a ray parallel to this axis never reaches one of its crossings.
    Wholes parallel = ~(positive | negative);
    auto bySign = [&](auto plus, auto minus, auto neither) {
        using Vector = decltype(plus);
        return positive ? plus : negative ? minus : splat<Vector>(neither);
    };
    Reals longStep = bySign(splat<Reals>(cellInterior), splat<Reals>(-cellInterior), 0.0f);
    Reals shortStep = bySign(splat<Reals>(wallThickness), splat<Reals>(-wallThickness), 0.0f);
    float edge = static_cast<float>(cell);
    float alongPlus = inStrip ? edge : edge - wallThickness;
    float alongMinus = inStrip ? edge - wallThickness : static_cast<float>(cell - 1);
    Reals along = bySign(splat<Reals>(alongPlus), splat<Reals>(alongMinus), noCrossing);
    // A parallel lane divides by zero here, and what it gets is not taken.
    Reals slope = other / direction;
    Reals none = {};

    LaneCrossings a;
    storeLanes(a.wall, bySign(splat<Wholes>(cell), splat<Wholes>(inStrip ? cell : cell - 1), 0));
    storeLanes(a.base, bySign(splat<Wholes>(positiveBase), splat<Wholes>(negativeBase), 0));
    storeLanes(a.step, bySign(splat<Wholes>(1), splat<Wholes>(-1), 0));
    storeLanes(a.longStep, longStep);
    storeLanes(a.shortStep, shortStep);
    storeLanes(a.riseLong, parallel ? none : slope * longStep);
    storeLanes(a.riseShort, parallel ? none : slope * shortStep);
    storeLanes(a.along, along);
    storeLanes(a.across, parallel ? splat<Reals>(otherOrigin) : (along - origin) * slope + otherOrigin);
    return a;
}

// Lane i's crossings as the walk keeps them.
WALK_STEP Crossings crossingsOfLane(const LaneCrossings& a, int i, float origin, float otherOrigin) {
    Crossings c;
    c.wall = static_cast<int16_t>(a.wall[i]);
    c.base = static_cast<int16_t>(a.base[i]);
    c.step = static_cast<int16_t>(a.step[i]);
    c.longStep = a.longStep[i];
    c.shortStep = a.shortStep[i];
    c.riseLong = a.riseLong[i];
    c.riseShort = a.riseShort[i];
    c.along = a.along[i];
    c.across = a.across[i];
    c.alongOrigin = origin;
    c.acrossOrigin = otherOrigin;
    c.dist = squaredDistance(c);
    return c;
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
WALK_STEP void walkColumn(const Walls& walls, int lastColumn, int lastRow, float q, Crossings columns, Crossings rows,
                          int16_t ix, int16_t iy, bool fx, bool fy, ColumnPaint& paint) {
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

// --- the columns ---

// Columns first .. first + count - 1, a group of four lanes at a time; the
// lanes of a last group beyond them are set up and left.
template <class Walls>
void castLanes(const Walls& walls, int first, int count) {
    const Camera& camera = view.camera;
    const CameraCell& k = view.cameraCell;
    const MazeGrid& maze = world.maze;
    const float x = camera.x, y = camera.y;
    for (int group = first; group < first + count; group += laneCount) {
        // Built whole: set one lane at a time, the vector went back to
        // memory and was read again after every lane in the browser's build.
        Reals column = {static_cast<float>(group), static_cast<float>(group + 1), static_cast<float>(group + 2),
                        static_cast<float>(group + 3)};
        Reals t = columnStep * column - leftmostOffset;
        Reals q = (t * t + 1.0f) * viewConstants::projectionSquare;
        Reals dx = camera.cosHeading - t * camera.sinHeading;
        Reals dy = t * camera.cosHeading + camera.sinHeading;
        LaneCrossings columns = firstCrossings(dx, dy, k.cellX, k.inStripX, x, y, faceTowardMinusX, faceTowardPlusX);
        LaneCrossings rows = firstCrossings(dy, dx, k.cellY, k.inStripY, y, x, faceTowardMinusY, faceTowardPlusY);
        float qOfLane[laneCount];
        storeLanes(qOfLane, q);
        for (int i = 0; i < laneCount && group + i < first + count; ++i) {
            int c = group + i;
            ColumnPaint paint{activePixels() + pixelIndex(c, 0)};
            // The drawing page was last written four frames ago, and a
            // column's pieces would wait for its rows to come back one
            // line of the cache after the other: those of the column after
            // next are asked for now, while this one is worked out.
            constexpr int columnsAhead = 2, cacheLine = 64;
            if (c + columnsAhead < screenWidth)
                for (int row = 0; row < screenHeight; row += cacheLine)
                    __builtin_prefetch(paint.pixels + columnsAhead * screenHeight + row, 1);
            walkColumn(walls, maze.n, maze.m, qOfLane[i], crossingsOfLane(columns, i, x, y),
                       crossingsOfLane(rows, i, y, x), k.cellX, k.cellY, k.inStripX, k.inStripY, paint);
            copyBackgroundAbove(paint, c);
            noteActivePageChange();
        }
    }
}

}  // namespace

void castColumns(int first, int count) {
    const MazeGrid& maze = world.maze;
    if (raysStayInTheGrids(view.cameraCell, maze))
        castLanes(DirectWalls(maze), first, count);
    else
        castLanes(CheckedWalls{maze}, first, count);
}
