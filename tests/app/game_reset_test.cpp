// gameReset: whatever a game left in the maze's, the view's and the
// controls' records, the next one starts as a freshly started program.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/arrow_player.h"
#include "app/game_flow.h"
#include "controls/controls_state.h"
#include "fresh_program.h"
#include "host/headless/headless_host.h"
#include "maze/build_maze.h"
#include "maze/world.h"
#include "view/view.h"

namespace {

// One piece of the game's state: how a game changes it, and whether it is
// as a program starts with it.
struct Piece {
    const char* name;
    std::function<void()> change;
    std::function<bool()> fresh;
};

bool freshGrid(const Grid& grid) { return grid.values.empty() && grid.x0 == 0 && grid.x1 == -1; }

const std::vector<Piece>& pieces() {
    static const std::vector<Piece> all = {
        {"the answers",
         [] {
             world.settings = {39, 24, 0.5f, true};
         },
         [] {
             const GameSettings& s = world.settings;
             return s.n == 1 && s.m == 1 && s.p == 0.0f && !s.joystick;
         }},
        {"the grids", [] { initMazeGrids(5, 4); },
         [] {
             const MazeGrid& g = world.maze;
             return g.n == 0 && g.m == 0 && freshGrid(g.cellMark) && freshGrid(g.hWall) && freshGrid(g.vWall);
         }},
        {"the openings",
         [] {
             world.maze.entranceColumn = 3;
             world.maze.exitColumn = 4;
         },
         [] { return world.maze.entranceColumn == 1 && world.maze.exitColumn == 1; }},
        {"the stack",
         [] {
             initMazeGrids(3, 3);
             pushPathCell(2, 2);
         },
         [] { return world.pathStack.x.empty() && world.pathStack.y.empty() && world.pathStack.stackCount == 0; }},
        {"the order of the entrance's choice",
         [] {
             world.settings = {6, 5, 0.5f, false};
             buildMaze();
         },
         [] { return world.visitOrder.visitOf.empty() && world.visitOrder.shallowest.empty(); }},
        {"the camera", [] { view.camera = {3.5f, 2.25f, 180.0f, -1.0f, 0.0f, 1.0f, 90.0f}; },
         [] {
             const Camera& c = view.camera;
             return c.x == 0.0f && c.y == 0.0f && c.heading == 90.0f && c.cosHeading == 0.0f && c.sinHeading == 1.0f &&
                    c.stepSize == 0.1f && c.turnStep == 9.0f;
         }},
        {"the camera's cell",
         [] {
             view.camera.x = 2.9f;
             view.camera.y = 1.95f;
             locateCamera();
         },
         [] {
             const CameraCell& k = view.cameraCell;
             return k.cellX == 0 && k.cellY == 0 && !k.inStripX && !k.inStripY;
         }},
        {"the frame",
         [] {
             view.frameState = {3, "Eingang! Von hier kommen Sie her!", 2};
         },
         [] {
             const FrameState& f = view.frameState;
             return f.drawPage == 0 && f.pendingMessage.empty() && f.messageShade == messageColor;
         }},
        {"the calibration", [] { controls.joystickCalibration = {120, 130, 3, 250, 5, 240, 0.01f, 0.02f, 1.2f, 1.3f}; },
         [] {
             const JoystickCalibration& c = controls.joystickCalibration;
             return c.refX == 0 && c.refY == 0 && c.minX == 0 && c.maxX == 0 && c.minY == 0 && c.maxY == 0 &&
                    c.scaleX == 0.0f && c.scaleY == 0.0f && c.offsetX == 0.0f && c.offsetY == 0.0f;
         }},
        {"the frame timer",
         [] {
             controls.frameTimer = {1500.0f, {1.0f, 2.0f, 3.0f, 4.0f}, 10.0f, 2, 86399.0f, 86400.0f};
         },
         [] {
             const FrameTimer& t = controls.frameTimer;
             bool stamps = t.stamps[0] == 0.0f && t.stamps[1] == 0.0f && t.stamps[2] == 0.0f && t.stamps[3] == 0.0f;
             return stamps && t.baseTime == 0.0f && t.stampSum == 0.0f && t.nextSlot == 0 && t.lastReading == 0.0f &&
                    t.dayOffset == 0.0f;
         }},
        {"the frame time", [] { controls.frameTime = 0.25f; }, [] { return controls.frameTime == 0.0f; }},
        // A character, not a string: GCC 12 warns wrongly of an overlap in that assignment.
        {"the last key", [] { controls.lastKey = '\x1b'; }, [] { return controls.lastKey.empty(); }},
    };
    return all;
}

TEST(GameReset, EachPieceComesBackAsTheProgramStartsWithIt) {
    for (const Piece& piece : pieces()) {
        SCOPED_TRACE(piece.name);
        freshProgram();
        EXPECT_TRUE(piece.fresh()) << "not fresh at the start";
        piece.change();
        EXPECT_FALSE(piece.fresh()) << "the change changed nothing";
        gameReset();
        EXPECT_TRUE(piece.fresh());
    }
}

// A whole game to the exit touches the maze, the view and the keys at once.
TEST(GameReset, AfterAWholeGameEveryPieceIsFresh) {
    freshProgram();
    headlessSetClock(45296.07);
    for (const char* answer : {"7", "5", "0.5", "t"}) scriptLine(answer);
    scriptKey(" ");  // leaves the map
    headless.onWait = followArrows;
    ASSERT_FALSE(headlessRun([] { return runGame(); }).starved);
    gameReset();
    for (const Piece& piece : pieces()) EXPECT_TRUE(piece.fresh()) << piece.name;
}

}  // namespace
