#include "view/ray_caster.h"

#include <cmath>
#include <cstdint>

#include "maze/world.h"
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

// Halves to even, as the game's conversions to whole numbers round. Adding and taking away
// 1.5 * 2^23 leaves the nearest whole number in the default rounding mode
// without a call; exact for |value| < 2^22, and heights stay below 8700.
int roundToInt(float value) {
    constexpr float shifter = 12582912.0f;
    float sum = value + shifter;
    return static_cast<int>(sum - shifter);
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

    int16_t ix = k.cellX, iy = k.cellY;
    bool fx = k.inStripX, fy = k.inStripY;
    Crossings columns = firstCrossing(dx, dy, k.cellX, fx, x, y, faceTowardMinusX, faceTowardPlusX);
    Crossings rows = firstCrossing(dy, dx, k.cellY, fy, y, x, faceTowardMinusY, faceTowardPlusY);

    int clip = screenHeight;
    int16_t wallColor = nothingStopped;
    float h = 0;
    bool stopped = false;
    while (!stopped) {
        int16_t pieceColor = floorColor(fx, fy, ix, iy);
        // On equal distances the row crossing goes first.
        if (columns.dist < rows.dist) {
            h = heightAt(q, columns.dist);
            stopped = true;
            if (fy)
                wallColor = postAcrossX;
            else if (maze.vWall(columns.wall, iy) != wallOpen)
                wallColor = faceColor(columns.base, iy);
            else
                stopped = !passCrossing(columns, fx, ix, maze.n);
        } else {
            h = heightAt(q, rows.dist);
            stopped = true;
            if (fx)
                wallColor = postAcrossY;
            else if (maze.hWall(ix, rows.wall) != wallOpen)
                wallColor = faceColor(rows.base, ix);
            else
                stopped = !passCrossing(rows, fy, iy, maze.m);
        }
        int row = horizonRow + roundToInt(h);
        if (row < clip) {
            drawLine(c, row, c, clip - 1, pieceColor);
            clip = row;
        }
    }
    if (wallColor == nothingStopped) return;
    int top = horizonRow - roundToInt(h * viewConstants::wallTopFactor);
    if (top < clip) drawLine(c, top, c, clip - 1, wallColor);
}
