#include "view/view.h"

#include <cmath>
#include <memory>

#include "maze/world.h"
#include "machine/console.h"
#include "machine/graphics.h"
#include "view/message_overlay.h"
#include "view/ray_caster.h"

namespace {

constexpr int drawingPages = 4;  // pages 0..3 take the frames in turn
constexpr int skyColor = 9;      // light blue in the PC's palette
constexpr int groundColor = 6;   // brown
constexpr int messageRow = 2;
constexpr int messageCentreColumn = 21;

}  // namespace

// --- the state ---

// Rebuilt in place, as the machine is: the browser's small stack never
// holds a second copy of the record.
void viewReset() {
    std::destroy_at(&view);
    std::construct_at(&view);
}

// --- set-up ---

void setUpView() {
    Camera& c = view.camera;
    c.stepSize = 0.1f;
    c.turnStep = 9.0f;

    // The walk starts on the middle of the entrance cell's floor.
    c.x = static_cast<float>(world.maze.entranceColumn - 1) + cellInterior / 2.0f;
    c.y = cellInterior / 2.0f;

    c.cosHeading = 0.0f;
    c.sinHeading = 1.0f;
    c.heading = 90.0f;

    setGraphicsMode(backgroundPage, backgroundPage);
    fillBox(0, 0, screenWidth - 1, horizonRow - 1, skyColor);
    fillBox(0, horizonRow, screenWidth - 1, screenHeight - 1, groundColor);
    view.frameState.drawPage = 0;
}

// --- frame cycle ---

void locateCamera() {
    const Camera& c = view.camera;
    CameraCell& k = view.cameraCell;
    k.cellX = static_cast<int16_t>(std::floor(c.x) + 1.0f);
    k.cellY = static_cast<int16_t>(std::floor(c.y) + 1.0f);
    k.inStripX = static_cast<float>(k.cellX) - c.x < wallThickness;
    k.inStripY = static_cast<float>(k.cellY) - c.y < wallThickness;
}

namespace {

// The page finished last stays on view while the next one is drawn.
void takeNextDrawingPage() {
    FrameState& f = view.frameState;
    f.drawPage = (f.drawPage + 1) % drawingPages;
    setPages(f.drawPage, (f.drawPage + drawingPages - 1) % drawingPages);
}

}  // namespace

void beginFrame() {
    takeNextDrawingPage();
    copyPage(backgroundPage, view.frameState.drawPage);
    locateCamera();
}

void finishFrame() {
    FrameState& f = view.frameState;
    if (!f.pendingMessage.empty()) {
        int length = static_cast<int>(f.pendingMessage.size());
        locate(messageRow, messageCentreColumn - length / 2);
        f.messageShade = messageColor;
        drawMessage(f.pendingMessage, f.messageShade);
        f.pendingMessage.clear();
    }
    setPages(f.drawPage, f.drawPage);
}

// Every column writes the whole of its rows, the background's included,
// so the page is not first covered with the background.
void drawFrame() {
    takeNextDrawingPage();
    locateCamera();
    castColumns(0, screenWidth);
    finishFrame();
}
