// Hand-built mazes and cameras for the view tests.
#pragma once
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "maze/world.h"
#include "machine/graphics.h"
#include "host/headless/headless_host.h"
#include "view/view.h"

namespace viewtest {

// An n x m maze with every segment present, the border included.
inline void closedMaze(int n, int m, int entranceColumn = 1, int exitColumn = 1) {
    initMazeGrids(n, m);
    world.maze.entranceColumn = entranceColumn;
    world.maze.exitColumn = exitColumn;
}

// The camera at (x, y) looking along heading, with its cosine and sine as
// the controls would leave them.
inline void placeCamera(float x, float y, float headingDegrees) {
    view.camera.x = x;
    view.camera.y = y;
    view.camera.heading = headingDegrees;
    float radians = headingDegrees * viewConstants::degreesToRadians;
    view.camera.cosHeading = std::cos(radians);
    view.camera.sinHeading = std::sin(radians);
}

// Maze rows drawn as on the text map, one string per wall line:
//   "+-+ +"   a horizontal wall row r (hWall(x, r) for x = 1..n): '-' present
//   "| |  "   a cell row: '|' marks vWall(c, y) present at position 2c
// The picture has 2m + 1 lines of 2n + 1 characters.
inline void mazeFromPicture(const std::vector<std::string>& lines, int entranceColumn = 1, int exitColumn = 1) {
    int n = static_cast<int>(lines[0].size()) / 2;
    int m = static_cast<int>(lines.size()) / 2;
    closedMaze(n, m, entranceColumn, exitColumn);
    for (int r = 0; r <= m; ++r)
        for (int x = 1; x <= n; ++x) world.maze.hWall(x, r) = lines[2 * r][2 * x - 1] == '-' ? wallPresent : wallOpen;
    for (int y = 1; y <= m; ++y)
        for (int c = 0; c <= n; ++c) world.maze.vWall(c, y) = lines[2 * y - 1][2 * c] == '|' ? wallPresent : wallOpen;
}

// The cached direction as the controls leave it.
struct Heading {
    float cosHeading, sinHeading;
};
constexpr Heading towardPlusX{1, 0}, towardPlusY{0, 1}, towardMinusX{-1, 0}, towardMinusY{0, -1};

// Fresh platform and view on the maze built already, the view set up, the
// camera placed and the first frame begun: the drawing page is active with
// the background copied.
inline void beginFrameAt(float x, float y, Heading heading) {
    headlessReset();
    viewReset();
    setUpView();
    view.camera.x = x;
    view.camera.y = y;
    view.camera.cosHeading = heading.cosHeading;
    view.camera.sinHeading = heading.sinHeading;
    beginFrame();
}

inline int pixelAt(int x, int y) { return pagePixel(machine.graphics.activePage, x, y); }

// Column c of the active page, rows 0..199.
inline std::vector<int> columnOf(int c) {
    std::vector<int> column;
    for (int y = 0; y < screenHeight; ++y) column.push_back(pixelAt(c, y));
    return column;
}

// A column as runs of one colour, top to bottom.
struct ColourRun {
    int color, first, last;
    bool operator==(const ColourRun&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const ColourRun& run) {
    return out << "{colour " << run.color << ", rows " << run.first << ".." << run.last << "}";
}
inline std::vector<ColourRun> runsOf(const std::vector<int>& pixels) {
    std::vector<ColourRun> runs;
    for (int i = 0; i < static_cast<int>(pixels.size()); ++i) {
        if (!runs.empty() && runs.back().color == pixels[i])
            runs.back().last = i;
        else
            runs.push_back({pixels[i], i, i});
    }
    return runs;
}

}  // namespace viewtest
