// The processor's picture handed to an X11 window band by band: through
// shared memory (MIT-SHM) where the X server runs on this machine, else in
// the requests themselves. The window's pixels stay in the server alone.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "display/picture.h"
#include "host/sdl/sdl_video.h"
#include "host/sdl/sdl_window.h"

namespace {

// Each of the two buffers holds two megabytes: a whole picture in a
// window of 640 x 480 goes in one band, one of 4K (2880 pixels wide) in
// twelve, few enough that the hand-overs cost little beside the pixels,
// while the server reads one buffer as the other is drawn. Together they
// are a small part of what the game holds.
constexpr size_t bandBytes = 2048 * 1024;

struct X11Bands {
    SDL_Window* window = nullptr;  // the window they were made for
    bool taken = false;
    Display* display = nullptr;
    Window xWindow = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    uint32_t palette[16] = {};
    uint32_t black = 0;
    // Both buffers, one after the other: the shared segment, or memory of
    // our own where the server cannot share it.
    bool shared = false;
    XShmSegmentInfo segment{};
    uint8_t* memory = nullptr;
    size_t half = 0;
    int completion = 0;  // the server's event that it has read a buffer
    // One for each buffer, reshaped for every band put from it.
    XImage* images[2] = {nullptr, nullptr};
    // The buffer bands go into, and its first byte not yet taken.
    int current = 0;
    size_t freeByte = 0;
    // Whether the server may not yet have read every put from a buffer;
    // how many of its puts asked for the server's word when read, and
    // whether the last one did.
    bool unread[2] = {false, false};
    int asked[2] = {0, 0};
    bool lastAsked[2] = {false, false};
};
X11Bands bands;

// --- the window's pixels ---

// The 16 colours as SDL's own frame buffer would hold them in this
// visual, an alpha channel opaque where the depth has one.
void findColours(const Visual* visual, int depth) {
    Uint32 r = static_cast<Uint32>(visual->red_mask), g = static_cast<Uint32>(visual->green_mask),
           b = static_cast<Uint32>(visual->blue_mask);
    Uint32 a = depth == 32 ? ~(r | g | b) : 0;
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_MasksToPixelFormatEnum(32, r, g, b, a));
    if (!format) return;
    for (int i = 0; i < 16; ++i) {
        uint32_t rgb = paletteRgb[i];
        bands.palette[i] =
            SDL_MapRGB(format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb));
    }
    bands.black = SDL_MapRGB(format, 0, 0, 0);
    SDL_FreeFormat(format);
}

// Pixels of 4 bytes in this machine's byte order, 8 bits a channel: what
// the picture code writes. Anything else is left to SDL.
bool fourBytePixels(Display* display, const XWindowAttributes& attributes) {
    const Visual* visual = attributes.visual;
    if ((attributes.depth != 24 && attributes.depth != 32) || visual->bits_per_rgb != 8) return false;
    int native = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    if (ImageByteOrder(display) != native) return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool four = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == attributes.depth) four = formats[i].bits_per_pixel == 32;
    if (formats) XFree(formats);
    return four;
}

// --- the shared memory ---

// The server's refusal to attach a segment (a display across a network
// that names itself local) comes as an error event, not as a result.
bool refused = false;
int (*sdlsHandler)(Display*, XErrorEvent*) = nullptr;
int noteRefusal(Display* display, XErrorEvent* error) {
    if (error->error_code == BadAccess) {
        refused = true;
        return 0;
    }
    return sdlsHandler(display, error);
}

// Only a server on this machine can see our memory.
bool serverIsLocal(Display* display) {
    const char* name = DisplayString(display);
    return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0) && XShmQueryExtension(display);
}

bool attachShared(size_t bytes) {
    int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* at = shmat(id, nullptr, 0);
    bool attached = at != reinterpret_cast<void*>(-1);
    if (attached) {
        bands.segment.shmid = id;
        bands.segment.shmaddr = static_cast<char*>(at);
        bands.segment.readOnly = False;
        refused = false;
        sdlsHandler = XSetErrorHandler(noteRefusal);
        XShmAttach(bands.display, &bands.segment);
        XSync(bands.display, False);
        XSetErrorHandler(sdlsHandler);
        if (refused) shmdt(at);
        attached = !refused;
    }
    // Gone once both sides let go of it, however the game ends.
    shmctl(id, IPC_RMID, nullptr);
    return attached;
}

void freeImages() {
    for (XImage*& image : bands.images) {
        if (!image) continue;
        // The pixels are ours, not Xlib's to free.
        image->data = nullptr;
        XDestroyImage(image);
        image = nullptr;
    }
}

void freeMemory() {
    freeImages();
    if (!bands.memory) return;
    if (bands.shared) {
        XShmDetach(bands.display, &bands.segment);
        XSync(bands.display, False);
        shmdt(bands.segment.shmaddr);
    } else {
        std::free(bands.memory);
    }
    bands.memory = nullptr;
    bands.half = 0;
}

bool allocate(size_t half) {
    freeMemory();
    bands.shared = serverIsLocal(bands.display) && attachShared(2 * half);
    if (bands.shared)
        bands.memory = reinterpret_cast<uint8_t*>(bands.segment.shmaddr);
    else
        bands.memory = static_cast<uint8_t*>(std::malloc(2 * half));
    if (!bands.memory) return false;
    bands.half = half;
    bands.completion = XShmGetEventBase(bands.display) + ShmCompletion;
    return true;
}

XImage* makeImage(uint8_t* pixels, int width, int rows) {
    auto* data = reinterpret_cast<char*>(pixels);
    if (bands.shared)
        return XShmCreateImage(bands.display, bands.visual, static_cast<unsigned>(bands.depth), ZPixmap, data,
                               &bands.segment, static_cast<unsigned>(width), static_cast<unsigned>(rows));
    return XCreateImage(bands.display, bands.visual, static_cast<unsigned>(bands.depth), ZPixmap, 0, data,
                        static_cast<unsigned>(width), static_cast<unsigned>(rows), 32, width * 4);
}

// --- waiting for the server ---

struct Awaited {
    Window window;
    unsigned long offset;
};
Bool isCompletionOf(Display*, XEvent* event, XPointer awaited) {
    const auto* done = reinterpret_cast<const XShmCompletionEvent*>(event);
    const auto* wanted = reinterpret_cast<const Awaited*>(awaited);
    return event->type == bands.completion && done->drawable == wanted->window && done->offset >= wanted->offset &&
           done->offset < wanted->offset + bands.half;
}

// The server's words for buffer k's puts, taken off the queue as they come
// (waiting), or as they are there already after an XSync.
void takeWords(int k, bool waiting) {
    Awaited awaited{bands.xWindow, static_cast<unsigned long>(k) * bands.half};
    XEvent event;
    for (; bands.asked[k] > 0; --bands.asked[k])
        if (waiting)
            XIfEvent(bands.display, &event, isCompletionOf, reinterpret_cast<XPointer>(&awaited));
        else
            XCheckIfEvent(bands.display, &event, isCompletionOf, reinterpret_cast<XPointer>(&awaited));
}

// Every put is read once the server has answered a request sent after it.
void allRead() {
    XSync(bands.display, False);
    for (int k = 0; k < 2; ++k) {
        takeWords(k, false);
        bands.unread[k] = false;
    }
}

// The server reads the puts in order: its word for the last one says it
// has read them all. Where the last one asked for none, a round trip does.
void awaitRead(int k) {
    if (!bands.unread[k]) return;
    if (!bands.lastAsked[k]) {
        allRead();
        return;
    }
    takeWords(k, true);
    bands.unread[k] = false;
}

// Where a band whose area begins left bytes into a picture row starts in a
// buffer whose first used bytes are taken: on a cache line, and no nearer
// the buffer's start than left.
size_t bandStart(size_t used, size_t left) { return (std::max(used, left) + 63) / 64 * 64; }

// --- the window ---

bool startFor(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    bands.display = info.info.x11.display;
    bands.xWindow = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(bands.display, bands.xWindow, &attributes) || !fourBytePixels(bands.display, attributes))
        return false;
    bands.visual = attributes.visual;
    bands.depth = attributes.depth;
    findColours(bands.visual, bands.depth);
    XGCValues values;
    values.graphics_exposures = False;
    bands.gc = XCreateGC(bands.display, bands.xWindow, GCGraphicsExposures, &values);
    return bands.gc != nullptr;
}

}  // namespace

bool sdlBandsTaken(SdlBandWindow& window) {
    if (!sdlWindow.window) return false;
    if (bands.window != sdlWindow.window) {
        sdlBandsClose();
        bands.window = sdlWindow.window;
        bands.taken = startFor(sdlWindow.window);
    }
    if (!bands.taken) return false;
    SDL_GetWindowSize(sdlWindow.window, &window.width, &window.height);
    std::memcpy(window.palette, bands.palette, sizeof window.palette);
    window.black = bands.black;
    return true;
}

// A band begins no nearer the buffer's start than its area's left edge is
// to the picture area's, so that where the picture's left pixel would be
// is inside the buffer too: room for two rows of the picture area leaves
// at least one.
bool sdlBandsFor(int areaWidth) {
    size_t half = std::max(bandBytes, static_cast<size_t>(areaWidth) * 8 + 256);
    if (half == bands.half) return true;
    if (!allocate(half)) return false;
    for (int k = 0; k < 2; ++k) {
        bands.images[k] = makeImage(bands.memory + k * half, areaWidth, 1);
        if (!bands.images[k] || bands.images[k]->bits_per_pixel != 32) {
            freeMemory();
            return false;
        }
    }
    bands.freeByte = 0;
    return true;
}

void sdlBandsFill(const SDL_Rect& r, uint32_t colour) {
    XSetForeground(bands.display, bands.gc, colour);
    XFillRectangle(bands.display, bands.xWindow, bands.gc, r.x, r.y, static_cast<unsigned>(r.w),
                   static_cast<unsigned>(r.h));
}

// Small areas (a cursor, a few tiles of a frame) share a buffer, so that a
// showing of them waits for the server once, at its end. A buffer filled
// is sent at once, so that the server reads it while the other is drawn.
SdlBand sdlNextBand(int x, int width, int windowX) {
    // Each row begins as far into a cache line as its pixels do in the
    // window, so that the server copies them whole words at a time.
    int shift = windowX % 16;
    size_t pitch = static_cast<size_t>(shift + width + 15) / 16 * 64, left = static_cast<size_t>(x) * 4;
    size_t start = bandStart(bands.freeByte, left);
    if (start + pitch > bands.half) {
        XFlush(bands.display);
        bands.current ^= 1;
        awaitRead(bands.current);
        start = bandStart(0, left);
    }
    uint8_t* buffer = bands.memory + static_cast<size_t>(bands.current) * bands.half;
    SdlBand band{buffer + start + static_cast<size_t>(shift) * 4 - left, static_cast<int>((bands.half - start) / pitch),
                 static_cast<int>(pitch), bands.current, start};
    band.left = left;
    band.shift = shift;
    band.width = width;
    return band;
}

void sdlPutBand(const SdlBand& band, int rows, int windowX, int windowY) {
    XImage* image = bands.images[band.index];
    uint8_t* buffer = bands.memory + static_cast<size_t>(band.index) * bands.half;
    image->data = reinterpret_cast<char*>(buffer + band.start);
    image->width = band.pitch / 4;
    image->height = rows;
    image->bytes_per_line = band.pitch;
    auto w = static_cast<unsigned>(band.width), h = static_cast<unsigned>(rows);
    bands.freeByte = band.start + static_cast<size_t>(rows) * band.pitch;
    if (bands.shared) {
        // Only a put that leaves no room for another band as wide asks for
        // the server's word: most often the buffer is taken again after
        // it. The words cost the server and us more than small changes do.
        bool ask = bandStart(bands.freeByte, band.left) + static_cast<size_t>(band.pitch) > bands.half;
        XShmPutImage(bands.display, bands.xWindow, bands.gc, image, band.shift, 0, windowX, windowY, w, h,
                     ask ? True : False);
        int k = band.index;
        bands.unread[k] = true;
        bands.lastAsked[k] = ask;
        if (ask) ++bands.asked[k];
    } else {
        XPutImage(bands.display, bands.xWindow, bands.gc, image, band.shift, 0, windowX, windowY, w, h);
    }
}

// As SDL's own frame buffer does at each update: the showing is on the
// window when it returns, and no buffer is left for the server to read.
void sdlBandsDone() {
    allRead();
    bands.freeByte = 0;
}

void sdlBandsClose() {
    if (bands.display) {
        freeMemory();
        if (bands.gc) XFreeGC(bands.display, bands.gc);
    }
    bands = X11Bands{};
}
