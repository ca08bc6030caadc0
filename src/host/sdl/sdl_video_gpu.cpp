// The window drawn by the graphics processor: the picture goes up as a
// texture of its own size (320 x 200 or 720 x 400), only where it changed,
// and the renderer enlarges it by the processor path's crisp rule: the
// dots as blocks, by the smallest whole number that covers the window,
// then a smooth step down to the window. Both paths therefore show the
// same picture, pixel for pixel at whole scales, where no step is needed.
// The renderer waits for the display's refresh, so no frame tears.
#include "host/sdl/sdl_video.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/sdl/sdl_pacing.h"
#include "host/sdl/sdl_window.h"

namespace {

// The picture as a texture of its size, and the whole-number enlargement
// the renderer draws it into before the smooth step to the window.
SDL_Texture* pictureTexture = nullptr;
SDL_Texture* enlargedTexture = nullptr;
bool rendererLost = false;  // the renderer said its device was reset

// --- choosing the renderer ---

// What the OpenGL driver calls itself; empty for other renderers.
std::string openGlRenderer(const SDL_RendererInfo& info) {
    if (std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned glRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(glRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Mesa's rasterizers run on the processor: llvmpipe, softpipe and swrast
// draw more slowly than our own scaling does.
bool softwareRasterizer(const SDL_RendererInfo& info) {
    if (!(info.flags & SDL_RENDERER_ACCELERATED) || std::strcmp(info.name, "software") == 0) return true;
    std::string name = openGlRenderer(info);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* software : {"llvmpipe", "softpipe", "swrast"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

int watchRendererEvents(void*, SDL_Event* event) {
    if (event->type == SDL_RENDER_DEVICE_RESET) rendererLost = true;
    return 0;
}

// --- the textures ---

bool hasSize(SDL_Texture* texture, int width, int height) {
    int w, h;
    return texture && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0 && w == width && h == height;
}

SDL_Texture* makeTexture(int access, int width, int height, SDL_ScaleMode scaling) {
    SDL_Texture* texture = SDL_CreateTexture(sdlDrawing.renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height);
    if (!texture) return nullptr;
    if (SDL_SetTextureScaleMode(texture, scaling) != 0 || SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

// The picture texture at the picture's size; false when it cannot be
// made. fresh is set when it was made anew, with nothing in it yet.
bool pictureTextureReady(int width, int height, bool& fresh) {
    if (hasSize(pictureTexture, width, height)) return true;
    if (pictureTexture) SDL_DestroyTexture(pictureTexture);
    pictureTexture = makeTexture(SDL_TEXTUREACCESS_STREAMING, width, height, SDL_ScaleModeNearest);
    fresh = true;
    return pictureTexture != nullptr;
}

bool enlargedTextureReady(int width, int height) {
    if (hasSize(enlargedTexture, width, height)) return true;
    if (enlargedTexture) SDL_DestroyTexture(enlargedTexture);
    enlargedTexture = makeTexture(SDL_TEXTUREACCESS_TARGET, width, height, SDL_ScaleModeLinear);
    return enlargedTexture != nullptr;
}

// The changed areas into the picture texture.
bool upload(const DotRect* changed, int count, bool showCursor) {
    uint32_t palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = 0xFF000000u | paletteRgb[i];
    PictureRows rows;
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{changed[i].x, changed[i].y, changed[i].width, changed[i].height};
        void* pixels;
        int pitch;
        if (SDL_LockTexture(pictureTexture, &r, &pixels, &pitch) != 0) return false;
        renderPictureArea(rows, changed[i], showCursor, palette, static_cast<uint8_t*>(pixels), pitch);
        SDL_UnlockTexture(pictureTexture);
    }
    return true;
}

// The picture into the window's area: straight when both axes are whole
// scales, else through the enlargement, whose smooth step the renderer's
// linear filter makes.
bool draw(const SDL_Rect& area, bool whole) {
    SDL_Renderer* renderer = sdlDrawing.renderer;
    if (!whole && (SDL_SetRenderTarget(renderer, enlargedTexture) != 0 ||
                   SDL_RenderCopy(renderer, pictureTexture, nullptr, nullptr) != 0 ||
                   SDL_SetRenderTarget(renderer, nullptr) != 0))
        return false;
    return SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255) == 0 && SDL_RenderClear(renderer) == 0 &&
           SDL_RenderCopy(renderer, whole ? pictureTexture : enlargedTexture, nullptr, &area) == 0;
}

}  // namespace

// --- the path ---

bool sdlStartRenderer(bool forced) {
    // A timed demo draws as fast as it can, not at the display's pace.
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (sdlPacing.asFastAsPossible ? 0 : SDL_RENDERER_PRESENTVSYNC);
    sdlDrawing.renderer = SDL_CreateRenderer(sdlWindow.window, -1, flags | SDL_RENDERER_ACCELERATED);
    if (!sdlDrawing.renderer && forced) sdlDrawing.renderer = SDL_CreateRenderer(sdlWindow.window, -1, flags);
    if (!sdlDrawing.renderer) return false;
    SDL_RendererInfo info;
    bool usable = SDL_GetRendererInfo(sdlDrawing.renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) &&
                  (forced || !softwareRasterizer(info));
    if (!usable) {
        SDL_DestroyRenderer(sdlDrawing.renderer);
        sdlDrawing.renderer = nullptr;
        return false;
    }
    static bool watching = false;
    if (!watching) SDL_AddEventWatch(watchRendererEvents, nullptr);
    watching = true;
    rendererLost = false;
    sdlDrawing.shown.valid = false;
    return true;
}

bool sdlRendererPresent(bool showCursor) {
    int width, height;
    if (rendererLost || SDL_GetRendererOutputSize(sdlDrawing.renderer, &width, &height) != 0) return false;
    SDL_Rect area = sdlPictureArea(width, height);
    int pw = pictureWidth(), ph = pictureHeight();
    int enlargedWidth = pw * enlargementFactor(pw, area.w), enlargedHeight = ph * enlargementFactor(ph, area.h);
    bool whole = enlargedWidth == area.w && enlargedHeight == area.h;
    bool fresh = false;
    if (!pictureTextureReady(pw, ph, fresh) || (!whole && !enlargedTextureReady(enlargedWidth, enlargedHeight)))
        return false;
    if (fresh) sdlDrawing.shown.valid = false;
    DotRect changed[maxChangedAreas];
    int count = changedAreas(sdlDrawing.shown, showCursor, changed);
    if (!upload(changed, count, showCursor)) {
        sdlDrawing.shown.valid = false;
        return false;
    }
    if (!draw(area, whole)) return false;
    SDL_RenderPresent(sdlDrawing.renderer);
    sdlDrawing.area = area;
    sdlWindow.mustRedraw = false;
    sdlDrawing.sent.assign(1, SDL_Rect{0, 0, width, height});
    return true;
}

void sdlStopRenderer() {
    std::fprintf(stderr, "irrgarten: the graphics driver failed (%s); the picture is drawn without it from now on.\n",
                 rendererLost ? "its device was reset" : SDL_GetError());
    if (pictureTexture) SDL_DestroyTexture(pictureTexture);
    if (enlargedTexture) SDL_DestroyTexture(enlargedTexture);
    SDL_DestroyRenderer(sdlDrawing.renderer);
    pictureTexture = enlargedTexture = nullptr;
    sdlDrawing.renderer = nullptr;
    sdlDrawing.surface = nullptr;
    sdlDrawing.shown.valid = false;
    sdlWindow.mustRedraw = true;
}
