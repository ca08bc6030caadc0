// The window: opened for the way it is to be drawn, fullscreen on and off,
// and its own events.
#include "host/sdl/sdl_window.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/sdl/sdl_video.h"
#include "machine/host.h"
#include "machine/program_end.h"

namespace {

// --- the way of drawing ---

enum class DrawingWay { Choose, Processor, GraphicsProcessor };

// IRRGARTEN_RENDER=cpu or gpu forces one way: for tests, and for players
// whose graphics driver misbehaves.
DrawingWay askedWay() {
    const char* asked = std::getenv("IRRGARTEN_RENDER");
    if (!asked || !*asked) return DrawingWay::Choose;
    if (std::strcmp(asked, "cpu") == 0) return DrawingWay::Processor;
    if (std::strcmp(asked, "gpu") == 0) return DrawingWay::GraphicsProcessor;
    std::fprintf(stderr, "irrgarten: IRRGARTEN_RENDER is cpu or gpu, not \"%s\"; the game chooses itself.\n", asked);
    return DrawingWay::Choose;
}

// Whether the machine has graphics hardware at all. Without it the only
// renderer is a software rasterizer, which costs more than drawing
// ourselves, and loading it to find that out would cost start-up time and
// memory for nothing.
bool graphicsHardwarePresent() {
#if defined(__linux__)
    const char* devices[] = {"/dev/dri/renderD128", "/dev/dri/card0", "/dev/nvidia0"};
    struct stat found;
    for (const char* device : devices)
        if (stat(device, &found) == 0) return true;
    return false;
#else
    return true;
#endif
}

// Whether the renderer is an OpenGL one (opengl, opengles2, opengles).
bool isOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && std::strncmp(info.name, "opengl", 6) == 0;
}

// IRRGARTEN_RENDER=gpu asked for OpenGL, and the player is told when there
// is none: why (SDL's word), and what draws the pictures instead.
void warnNoOpenGl(const std::string& why, const char* instead) {
    std::fprintf(stderr, "irrgarten: IRRGARTEN_RENDER=gpu, but no OpenGL renderer starts here (%s); %s.\n",
                 why.empty() ? SDL_GetError() : why.c_str(), instead);
}

}  // namespace

bool sdlOpenWindow(const WindowStart& start, std::string& message) {
    // On the processor's path the window's frame buffer is written
    // directly; SDL would otherwise put an accelerated renderer behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    DrawingWay way = askedWay();
    bool tryRenderer = way == DrawingWay::GraphicsProcessor || (way == DrawingWay::Choose && graphicsHardwarePresent());
    sdlPrepareCompositing();
    sdlPrepareRenderer();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    // Fullscreen from the start; SDL keeps the size for leaving it.
    if (start.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A window made for OpenGL from the start, so that the renderer need
    // not make it again; a video driver without OpenGL gets a plain one.
    SDL_Window*& window = sdlWindow.window;
    if (tryRenderer)
        window = SDL_CreateWindow("Irrgarten", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, start.width,
                                  start.height, flags | SDL_WINDOW_OPENGL);
    // Why there is no OpenGL, should it have been asked for.
    std::string noOpenGl = tryRenderer && !window ? SDL_GetError() : "";
    if (!window)
        window = SDL_CreateWindow("Irrgarten", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, start.width,
                                  start.height, flags);
    if (window) {
        bool forced = way == DrawingWay::GraphicsProcessor;
        if (tryRenderer && !sdlStartRenderer(forced) && forced)
            warnNoOpenGl(noOpenGl, "the game draws the pictures itself");
        else if (forced && !isOpenGl(sdlDrawing.renderer))
            warnNoOpenGl(noOpenGl, "SDL's own software renderer draws the pictures");
        sdlKeepCompositor();
        sdlSetWindowIcon();
        SDL_ShowWindow(window);
    }
    if (!window || (!sdlDrawing.renderer && !sdlCpuCanDraw())) {
        message = sdlNoWindowMessage();
        return false;
    }
    SDL_SetWindowMinimumSize(window, smallestWidth, smallestHeight);
    return true;
}

std::string sdlNoWindowMessage() {
    return std::string("irrgarten: cannot open a window: ") + SDL_GetError() +
           ". A graphical display (X11 or Wayland) is needed.";
}

void sdlCloseWindow() {
    sdlBandsClose();
    if (sdlDrawing.renderer) SDL_DestroyRenderer(sdlDrawing.renderer);
    sdlDrawing.renderer = nullptr;
    sdlDrawing.surface = nullptr;
    if (sdlWindow.window) SDL_DestroyWindow(sdlWindow.window);
    sdlWindow.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void sdlToggleFullscreen() {
    bool full = SDL_GetWindowFlags(sdlWindow.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(sdlWindow.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    sdlWindow.mustRedraw = true;
}

void sdlHandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: setEndCause(EndCause::Closed); hostExit(0);
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        sdlNoteWindowSize();
        sdlWindow.mustRedraw = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: sdlWindow.mustRedraw = true; break;
    default: break;
    }
}
