#include "view/view.h"

#include <cmath>

#include "maze/maze_grid.h"
#include "machine/console.h"
#include "machine/graphics.h"
#include "machine/single_math.h"
#include "view/message_overlay.h"
#include "view/ray_caster.h"

namespace {

constexpr int drawingPages = 4;     // pages 0..3 take the frames in turn
constexpr int skyColor = 9;
constexpr int groundColor = 6;
constexpr int messageRow = 2;
constexpr int messageCentreColumn = 21;
constexpr float projectionConstant = 48.64865f;

}  // namespace

// --- set-up ---

void setUpView() {
    viewConstants.projectionSquare = projectionConstant * projectionConstant;
    viewConstants.wallTopFactor = 0.4814814f;
    viewConstants.cellInterior = cellInterior;
    viewConstants.wallClearanceFar = 0.85f;
    viewConstants.wallClearanceNear = 0.3f;
    camera.stepSize = 0.1f;
    camera.turnStep = 9.0f;

    // The walk starts on the middle of the entrance cell's floor.
    camera.x = static_cast<float>(maze.entranceColumn - 1) + viewConstants.cellInterior / 2.0f;
    camera.y = viewConstants.cellInterior / 2.0f;

    camera.cosHeading = 0.0f;
    camera.sinHeading = 1.0f;
    camera.heading = 90.0f;

    viewConstants.pi = 4.0f * singleAtan(1.0f);
    viewConstants.degreesToRadians = viewConstants.pi / 180.0f;

    setGraphicsMode(backgroundPage, backgroundPage);
    fillBox(0, 0, screenWidth - 1, horizonRow - 1, skyColor);
    fillBox(0, horizonRow, screenWidth - 1, screenHeight - 1, groundColor);
    frameState.drawPage = 0;
}

// --- frame cycle ---

void locateCamera() {
    cameraCell.cellX = static_cast<int16_t>(std::floor(camera.x) + 1.0f);
    cameraCell.cellY = static_cast<int16_t>(std::floor(camera.y) + 1.0f);
    cameraCell.inStripX = static_cast<float>(cameraCell.cellX) - camera.x < wallThickness;
    cameraCell.inStripY = static_cast<float>(cameraCell.cellY) - camera.y < wallThickness;
}

// The page finished last stays on view while the next one is drawn.
void beginFrame() {
    frameState.drawPage = (frameState.drawPage + 1) % drawingPages;
    setPages(frameState.drawPage, (frameState.drawPage + drawingPages - 1) % drawingPages);
    copyPage(backgroundPage, frameState.drawPage);
    locateCamera();
}

void finishFrame() {
    if (!frameState.pendingMessage.empty()) {
        int length = static_cast<int>(frameState.pendingMessage.size());
        locate(messageRow, messageCentreColumn - length / 2);
        frameState.messageShade = 14;
        drawMessage(frameState.pendingMessage, frameState.messageShade);
        frameState.pendingMessage.clear();
    }
    setPages(frameState.drawPage, frameState.drawPage);
}

void drawFrame() {
    beginFrame();
    for (int c = 0; c < screenWidth; ++c) castColumn(c);
    finishFrame();
}
