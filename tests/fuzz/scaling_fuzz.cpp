// The window's scaling at whatever size the window manager gives, into rows
// at any alignment and pitch, for any area of any screen, by the plain way
// or the fastest, in either pixel layout: the whole window is the crisp
// rule's picture of the screen, and an area draws exactly the whole
// window's pixels within it and nothing beside it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "host/headless/headless_host.h"
#include "machine/console.h"
#include "machine/graphics.h"
#include "display/page_rows.h"
#include "display/picture.h"
#include "display/picture_scale.h"
#include "scale_rule.h"

namespace {

// No drawn pixel has its top byte set.
constexpr uint32_t untouched = 0xA5000000u;

// --- the case ---

struct Case {
    int width = 1, height = 1;
    int offset = 0;   // pixels before the first row, off the vector boundaries
    int padding = 0;  // pixels after each row, within the pitch
    bool fastest = true, cursor = false, swapped = false;
    // Lies wholly inside the window and holds at least one pixel once readCase has filled it.
    DotRect area;
    std::string text() const {
        return std::to_string(width) + " x " + std::to_string(height) + " window, offset " + std::to_string(offset) +
               ", padding " + std::to_string(padding) + (fastest ? ", fastest way" : ", plain way") +
               (swapped ? ", BGR" : "") + (cursor ? ", cursor" : "") + "; area " + std::to_string(area.x) + "," +
               std::to_string(area.y) + " " + std::to_string(area.width) + " x " + std::to_string(area.height);
    }
};
// Global because describeCase takes no arguments and Window::at looks up the offset here; it must
// not change between drawing a window and checking it.
Case current;
std::string describeCase() { return "case: " + current.text() + "\n"; }

// A screen of any kind, its cells or pixels repeating a few bytes of the
// input, so that rows and columns differ.
void makeScreen(FuzzedDataProvider& in) {
    int kind = in.ConsumeIntegralInRange(0, 3);
    std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(1, 48));
    if (bytes.empty()) bytes.push_back(0);
    auto byteAt = [&](int i) { return bytes[static_cast<size_t>(i) % bytes.size()]; };
    if (kind == 3) {
        setGraphicsMode(0, 0);
        for (int x = 0; x < screenWidth; ++x)
            for (int y = 0; y < screenHeight; ++y) pagePixel(0, x, y) = byteAt(x / 3 + y * 7) & 15;
        return;
    }
    static const int shapes[3][2] = {{80, 25}, {40, 25}, {80, 50}};
    setTextMode(shapes[kind][0], shapes[kind][1]);
    for (int row = 1; row <= machine.console.rows; ++row)
        for (int column = 1; column <= machine.console.columns; ++column) {
            int cell = cellIndex(row, column);
            machine.console.chars[cell] = byteAt(column + row * 5);
            machine.console.colors[cell] = static_cast<uint8_t>(byteAt(column * 3 + row) >> 4);
        }
    locate(in.ConsumeIntegralInRange(1, machine.console.rows), in.ConsumeIntegralInRange(1, machine.console.columns));
    setColor(in.ConsumeIntegralInRange(0, 15));
    machine.console.lineInputActive = in.ConsumeBool();
}

// A window's time goes with its pixels, from a fraction of a millisecond
// to most of a second under the sanitizers: most windows are small, below
// and around the pictures' own sizes where the blends and crisp rows
// alternate fastest, fewer as large as a screen, so that a short run sees
// thousands of them.
void readCase(FuzzedDataProvider& in) {
    int size = in.ConsumeIntegralInRange(0, 7);
    int widest = size < 4 ? 400 : size < 7 ? 800 : 1600, highest = size < 4 ? 250 : size < 7 ? 500 : 1200;
    current.width = in.ConsumeIntegralInRange(1, widest);
    current.height = in.ConsumeIntegralInRange(1, highest);
    current.offset = in.ConsumeIntegralInRange(0, 15);
    current.padding = in.ConsumeIntegralInRange(0, 17);
    current.fastest = in.ConsumeBool();
    current.cursor = in.ConsumeBool();
    current.swapped = in.ConsumeBool();
    DotRect& a = current.area;
    a.x = in.ConsumeIntegralInRange(0, current.width - 1);
    a.y = in.ConsumeIntegralInRange(0, current.height - 1);
    a.width = in.ConsumeIntegralInRange(1, current.width - a.x);
    a.height = in.ConsumeIntegralInRange(1, current.height - a.y);
}

// --- drawing and the rule ---

uint32_t swapChannels(uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }

// The buffer holds the offset pixels first, then height rows of pitch pixels each, the padding of
// the last row included.
struct Window {
    std::vector<uint32_t> pixels;
    int pitch;  // in pixels
    // Column i may run on into the padding, up to pitch - 1; the offset pixels lie before at(0, 0)
    // and are reached through pixels alone.
    uint32_t& at(int i, int j) { return pixels[static_cast<size_t>(current.offset) + j * pitch + i]; }
};

// Draws into a buffer filled with the untouched mark, so that the checks can tell a pixel that was
// written from one that was not.
Window drawn(const ScaleAxis& across, const ScaleAxis& down, const DotRect& area) {
    uint32_t palette[16];
    // The pixel layout is chosen through the palette alone: 0x00AA5500 goes in as 0x000055AA when
    // swapped.
    for (int i = 0; i < 16; ++i) palette[i] = current.swapped ? swapChannels(paletteRgb[i]) : paletteRgb[i];
    Window w;
    w.pitch = current.width + current.padding;
    w.pixels.assign(static_cast<size_t>(current.offset) + static_cast<size_t>(w.pitch) * current.height, untouched);
    // New for each drawing, so the area cannot profit from rows prepared for the whole window.
    PictureRows rows;
    // The pointer is to the window's first pixel, not the area's, and the pitch is in bytes, four
    // to a pixel.
    scalePictureInto(rows, across, down, area, current.cursor, palette,
                     reinterpret_cast<uint8_t*>(w.pixels.data() + current.offset), w.pitch * 4);
    return w;
}

std::string pixelText(int i, int j, uint32_t got, uint32_t want) {
    char text[96];
    std::snprintf(text, sizeof text, "pixel %d,%d is %08x, not %08x", i, j, got, want);
    return text;
}

void checkWhole(Window& whole, const ScaleAxis& across, const ScaleAxis& down) {
    Picture p;
    renderScreen(p, current.cursor);
    std::vector<uint32_t> rule = byTheRule(p, across, down);
    for (int j = 0; j < current.height; ++j) {
        for (int i = 0; i < current.width; ++i) {
            uint32_t got = whole.at(i, j), want = rule[static_cast<size_t>(j) * current.width + i];
            if (current.swapped) want = swapChannels(want);
            if (!agreesWithTheRule(got, want, across, down, i, j))
                fuzz::fail("whole window: " + pixelText(i, j, got, want));
        }
        for (int i = current.width; i < whole.pitch; ++i)
            if (whole.at(i, j) != untouched)
                fuzz::fail("whole window: the padding after row " + std::to_string(j) + " was written");
    }
    for (int k = 0; k < current.offset; ++k)
        if (whole.pixels[static_cast<size_t>(k)] != untouched)
            fuzz::fail("whole window: a pixel before the first row was written");
}

void checkArea(Window& part, Window& whole) {
    const DotRect& a = current.area;
    for (int j = 0; j < current.height; ++j)
        for (int i = 0; i < part.pitch; ++i) {
            bool inside = i >= a.x && i < a.x + a.width && j >= a.y && j < a.y + a.height;
            uint32_t got = part.at(i, j), want = inside ? whole.at(i, j) : untouched;
            if (got != want)
                fuzz::fail(std::string(inside ? "area: " : "beside the area: ") + pixelText(i, j, got, want));
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    headlessReset();
    fuzz::describeScene = describeCase;
    makeScreen(in);
    readCase(in);
    usePageRowsWay(current.fastest);
    ScaleAxis across, down;
    // The axes depend on the picture's size, which the screen mode decides, so makeScreen has to
    // run first. Both drawings share them and differ only in their area.
    scaleAxis(across, pictureWidth(), current.width);
    scaleAxis(down, pictureHeight(), current.height);
    Window whole = drawn(across, down, DotRect{0, 0, current.width, current.height});
    // Comes before the area's check, which takes the whole window as its measure.
    checkWhole(whole, across, down);
    Window part = drawn(across, down, current.area);
    checkArea(part, whole);
    return 0;
}
