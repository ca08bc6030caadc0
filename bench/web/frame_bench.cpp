// One whole frame of the walk in the browser build, in the scenes of the
// native frame benchmark (irrgarten-bench's BM_Frame), with what the
// browser host adds to every frame: the parts of the picture that changed
// drawn into the canvas's RGBA bytes. Only the page's putImageData is left
// out. Runs in V8, the engine of Chromium, through run_frame_bench.mjs.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "frame_scenes.h"
#include "machine/machine.h"
#include "view/view.h"

namespace {

// Microseconds per call, the best of a few batches.
double microsecondsPer(void (*step)()) {
    for (int i = 0; i < 50; ++i) step();
    double best = 0;
    const int calls = 300;
    for (int batch = 0; batch < 7; ++batch) {
        double start = emscripten_get_now();
        for (int i = 0; i < calls; ++i) step();
        double each = (emscripten_get_now() - start) * 1000.0 / calls;
        best = batch == 0 ? each : std::min(best, each);
    }
    return best;
}

struct Scene {
    const char* name;
    void (*build)();
};

// The scene's camera, turned half a degree to and fro at every frame, so
// that each frame shows a picture that differs from the last one as a turn
// of the walk does.
Camera sceneCamera;
bool turned = false;

void turningFrame() {
    turned = !turned;
    viewtest::placeCamera(sceneCamera.x, sceneCamera.y, sceneCamera.heading + (turned ? 0.5f : 0.0f));
    drawFrame();
}

}  // namespace

int main() {
    const Scene scenes[] = {
        {"short_view_against_a_wall", framescene::shortViewAgainstAWall},
        {"long_corridor", framescene::longCorridor},
        {"out_through_the_entrance", framescene::outThroughTheEntrance},
        {"open_hall", framescene::openHall},
    };
    for (const Scene& scene : scenes) {
        machineReset();
        scene.build();
        sceneCamera = view.camera;
        double turning = microsecondsPer(turningFrame);
        // The same view again: the host finds nothing to put into the canvas.
        viewtest::placeCamera(sceneCamera.x, sceneCamera.y, sceneCamera.heading);
        double still = microsecondsPer(drawFrame);
        std::printf("frame/%-28s %8.1f us turning, %8.1f us standing still\n", scene.name, turning, still);
    }
    return 0;
}
