// The camera, the view constants and the frame cycle over four pages.
#pragma once
#include <cstdint>
#include <string>

struct Camera {
    float x = 0, y = 0;       // maze units
    float heading = 90;       // degrees, 0 = +x, 90 = +y
    float cosHeading = 0, sinHeading = 1;
    float stepSize = 0.1f;    // keyboard move per key
    float turnStep = 9;       // keyboard turn per key, degrees
};
inline Camera camera;

// Where the camera stands, recomputed at each frame start.
struct CameraCell {
    int16_t cellX = 0, cellY = 0;
    bool inStripX = false, inStripY = false;
};
inline CameraCell cameraCell;

struct ViewConstants {
    float projectionSquare = 0;
    float wallTopFactor = 0;
    float cellInterior = 0;
    float wallClearanceFar = 0;
    float wallClearanceNear = 0;
    float pi = 0;
    float degreesToRadians = 0;
};
inline ViewConstants viewConstants;

constexpr int backgroundPage = 4;
constexpr int horizonRow = 80;

struct FrameState {
    int drawPage = 0;            // 0..3
    std::string pendingMessage;  // drawn over the next frame, then emptied
    int16_t messageShade = 14;
};
inline FrameState frameState;

// Called by runGame after the map: constants, camera at the entrance, the
// graphics screen with the sky-and-ground page 4 active and visible.
void setUpView();
// Called at the start of every frame: next drawing page, background copy,
// CameraCell.
void beginFrame();
// Called after the 320 columns: the pending message, then the page is shown.
void finishFrame();
// Called by runGame for one whole picture: beginFrame, the columns,
// finishFrame.
void drawFrame();
// Called by beginFrame and by the movement code: CameraCell of the camera.
void locateCamera();
