#include "textbook_caster.h"

#include <cmath>

#include "maze/world.h"
#include "machine/graphics.h"
#include "view/view.h"

namespace {

constexpr uint8_t solid = 0x80, outside = 0x40;
constexpr float projection = 48.64865f;
constexpr float floorWidth = 0.85f, stripWidth = 0.15f;

// Region (2c, 2r) is the floor of cell (c, r), (2c + 1, 2r) the column
// strip right of it, (2c, 2r + 1) the row strip below it, (2c + 1, 2r + 1)
// the post at its corner.
uint8_t regionOf(int rx, int ry, const MazeGrid& maze) {
    if (rx < 1 || rx > 2 * maze.n + 1 || ry < 1 || ry > 2 * maze.m + 1) return outside;
    bool stripX = rx % 2 == 1, stripY = ry % 2 == 1;
    if (stripX && stripY) return solid;
    if (stripX) return maze.vWall(rx / 2, ry / 2) != wallOpen ? solid : 15;
    if (stripY) return maze.hWall(rx / 2, ry / 2) != wallOpen ? solid : 15;
    return (rx / 2 + ry / 2) % 2 == 0 ? 7 : 1;
}

int roundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// The parametric distance along the ray to the first edge on one axis, and
// the way it steps.
struct AxisWalk {
    int step = 0;
    float sideDist = 1e30f;
    float perFloor = 0, perStrip = 0;
};

AxisWalk axisWalk(float position, float direction, int region) {
    AxisWalk a;
    if (direction == 0) return a;
    int cell = region / 2;
    bool strip = region % 2 == 1;
    float edge;
    if (direction > 0) {
        a.step = 1;
        edge = strip ? static_cast<float>(cell) : static_cast<float>(cell) - stripWidth;
    } else {
        a.step = -1;
        edge = strip ? static_cast<float>(cell) - stripWidth : static_cast<float>(cell - 1);
    }
    a.sideDist = (edge - position) / direction;
    a.perFloor = floorWidth / std::fabs(direction);
    a.perStrip = stripWidth / std::fabs(direction);
    return a;
}

void castColumn(const RegionMap& map, int c) {
    const Camera& camera = view.camera;
    const CameraCell& k = view.cameraCell;
    float t = 0.0092f * static_cast<float>(c) - 1.4674f;
    float dx = camera.cosHeading - t * camera.sinHeading;
    float dy = t * camera.cosHeading + camera.sinHeading;
    float lengthSquared = dx * dx + dy * dy;
    int rx = 2 * k.cellX + (k.inStripX ? 1 : 0), ry = 2 * k.cellY + (k.inStripY ? 1 : 0);
    AxisWalk wx = axisWalk(camera.x, dx, rx), wy = axisWalk(camera.y, dy, ry);
    int clip = screenHeight;
    for (;;) {
        uint8_t leaving = map.regions[ry * map.width + rx];
        float s;
        int side;
        if (wx.sideDist < wy.sideDist) {
            s = wx.sideDist;
            rx += wx.step;
            wx.sideDist += rx % 2 == 1 ? wx.perStrip : wx.perFloor;
            side = 0;
        } else {
            s = wy.sideDist;
            ry += wy.step;
            wy.sideDist += ry % 2 == 1 ? wy.perStrip : wy.perFloor;
            side = 1;
        }
        float h = s * s * lengthSquared < 0.0001f ? 200.0f : projection / s;
        int row = horizonRow + roundHalfEven(h);
        if (row < clip) {
            drawLine(c, row, c, clip - 1, leaving);
            clip = row;
        }
        uint8_t entered = map.regions[ry * map.width + rx];
        if (entered == outside) return;
        if (entered != solid) continue;
        int color;
        bool post = rx % 2 == 1 && ry % 2 == 1;
        if (side == 0)
            color = post ? 8 : (wx.step > 0 ? 5 : 2) + ((ry / 2) % 2 == 0 ? 0 : 8);
        else
            color = post ? 0 : (wy.step > 0 ? 4 : 3) + ((rx / 2) % 2 == 0 ? 0 : 8);
        int top = horizonRow - roundHalfEven(h * viewConstants::wallTopFactor);
        if (top < clip) drawLine(c, top, c, clip - 1, color);
        return;
    }
}

}  // namespace

RegionMap regionMapOfMaze() {
    const MazeGrid& maze = world.maze;
    RegionMap map;
    map.width = 2 * maze.n + 3;
    map.height = 2 * maze.m + 3;
    map.regions.resize(static_cast<size_t>(map.width) * map.height);
    for (int ry = 0; ry < map.height; ++ry)
        for (int rx = 0; rx < map.width; ++rx) map.regions[ry * map.width + rx] = regionOf(rx, ry, maze);
    return map;
}

void castTextbookColumns(const RegionMap& map) {
    for (int c = 0; c < screenWidth; ++c) castColumn(map, c);
}
