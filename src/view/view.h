// The camera, the view constants and the frame cycle over four pages.
#pragma once
#include <cstdint>
#include <string>

struct Camera {
    float x = 0, y = 0;  // maze units
    float heading = 90;  // degrees, 0 = +x, 90 = +y
    float cosHeading = 0, sinHeading = 1;
    float stepSize = 0.1f;  // keyboard move per key
    float turnStep = 9;     // keyboard turn per key, degrees
};

// Where the camera stands, recomputed at each frame start.
struct CameraCell {
    int16_t cellX = 0, cellY = 0;
    bool inStripX = false, inStripY = false;
};

constexpr int backgroundPage = 4;
constexpr int horizonRow = 80;

constexpr int16_t messageColor = 14;  // yellow in the PC's palette

struct FrameState {
    int drawPage = 0;            // 0..3
    std::string pendingMessage;  // drawn over the next frame, then emptied
    int16_t messageShade = messageColor;
};

// Everything the view holds between two frames, in one record. A program
// starts with viewReset's copy of it, and gameReset brings that first
// moment back for a new game.
struct View {
    Camera camera;
    CameraCell cameraCell;
    FrameState frameState;
};
inline View view;

// Called by gameReset, and by the tests that start a program of their own.
void viewReset();

// Values the game once computed at its start, written out to the very
// singles it computed (the view's tests compute them again and compare).
namespace viewConstants {
constexpr float projectionSquare = 48.64865f * 48.64865f;
constexpr float wallTopFactor = 0.4814814f;
constexpr float wallClearanceFar = 0.85f;
constexpr float wallClearanceNear = 0.3f;
constexpr float pi = 0x1.921fb6p+1f;  // four times the arc tangent of 1
constexpr float degreesToRadians = pi / 180.0f;
}  // namespace viewConstants

// Called by runGame after the map: the camera at the entrance, the graphics
// screen with the sky-and-ground page 4 active and visible.
void setUpView();
// Called before columns drawn one at a time (the tests, the benchmarks'
// peer): the next drawing page with the background copied onto it, and
// CameraCell, as a frame starts.
void beginFrame();
// Called after the 320 columns: the pending message, then the page is shown.
void finishFrame();
// Called by runGame for one whole picture: the next drawing page and
// CameraCell as beginFrame leaves them, the columns, finishFrame.
void drawFrame();
// Called by beginFrame and by the movement code: CameraCell of the camera.
void locateCamera();
