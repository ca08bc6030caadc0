// window_tool: the small jobs of the real-window tests that the shell and
// the X utilities cannot do themselves.
//
//   window_tool compare CAPTURE.png REFERENCE.png [--ignore X0,Y0,X1,Y1]
//       Does the window capture show the reference picture (720 x 400 text
//       or 320 x 200 graphics), 4:3 and centred? Exit 0 when it does.
//   window_tool area CAPTURE.png REFERENCE.png
//       As compare, and prints where the picture lies: X,Y,WIDTH,HEIGHT.
//   window_tool find CAPTURE.png DIR FROM X,Y,WIDTH,HEIGHT
//       Prints the number N of the first DIR/N.png from FROM on (irrgarten-
//       shot's numbering) that the capture shows in that area; exit 1 when
//       none does.
//   window_tool differ A.png B.png [MIN_PIXELS]
//       Exit 0 when the two captures differ in at least MIN_PIXELS pixels
//       (1 % of them when not given).
//   window_tool same A.png B.png [TOLERANCE]
//       Exit 0 when the two captures have the same size and no channel of
//       any pixel differs by more than TOLERANCE (0 when not given).
//   window_tool colour-share PICTURE.png RRGGBB MIN_PERCENT
//       Exit 0 when that much of the picture has the colour.
//   window_tool route MAP.txt
//       The keys (irrgarten-shot names) that walk the map's maze from the
//       entrance to the exit and out, in grid mode.
//   window_tool keys COUNT SEED
//       COUNT keys of the keyboard walk as X key names, drawn at random but
//       the same for the same SEED on every machine: steps, turns, steps
//       aside, step sizes and a stray letter. Nothing snaps the walk to the
//       grid, so that any key lost or taken wrongly shows at the end.
//   window_tool close WINDOW
//       Sends WM_DELETE_WINDOW, as a window manager's close button does.
//   window_tool icon WINDOW DIR
//       Prints the sizes of the pictures in the window's _NET_WM_ICON; exit
//       0 when each of them is DIR/SIZE.png pixel for pixel, opaque, and
//       32 and 64 are among them.
//   window_tool launch REPORT -- COMMAND ARGS...
//       Starts the game, writes "pid mapped_ms lit_ms window icon" into
//       REPORT once the first prompt is on view (window: the X id of the
//       game's window that showed it, in hex; icon: 1 when the window had
//       its _NET_WM_ICON when it was first seen on view, else 0), then
//       waits and exits with the game's status.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "window_tool: %s\n", message.c_str());
    std::exit(2);
}

// --- pictures ---

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, row-major
    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

Image readPng(const char* path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) fail(std::string("cannot read ") + path);
    png.format = PNG_FORMAT_RGB;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) fail(std::string("cannot decode ") + path);
    return image;
}

// --- compare ---

// Where the 4:3 picture lies inside the window, in window pixels.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

Area centredFourThree(int windowWidth, int windowHeight) {
    Area area;
    if (windowWidth * 3 <= windowHeight * 4) {
        area.width = windowWidth;
        area.height = windowWidth * 3 / 4;
    } else {
        area.height = windowHeight;
        area.width = windowHeight * 4 / 3;
    }
    area.x = (windowWidth - area.width) / 2;
    area.y = (windowHeight - area.height) / 2;
    return area;
}

struct Ignore {
    int x0 = -1, y0 = -1, x1 = -2, y1 = -2;
    bool covers(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct Score {
    long samples = 0, mismatches = 0;
    int firstX = -1, firstY = -1;  // the first mismatching source pixel
};

// A sample passes when each of its channels lies within the range the
// source pixel's 3 x 3 neighbourhood spans, widened by the tolerance: inside
// a uniform patch that is the exact colour, on a colour edge any blend of
// the colours that meet there (the smooth downscale mixes them).
bool samplePasses(const Image& capture, const Image& source, int sx, int sy, int wx, int wy) {
    constexpr int tolerance = 24;
    const uint8_t* seen = capture.at(wx, wy);
    for (int channel = 0; channel < 3; ++channel) {
        int low = 255, high = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = std::clamp(sx + dx, 0, source.width - 1);
                int ny = std::clamp(sy + dy, 0, source.height - 1);
                int value = source.at(nx, ny)[channel];
                low = std::min(low, value);
                high = std::max(high, value);
            }
        if (seen[channel] < low - tolerance || seen[channel] > high + tolerance) return false;
    }
    return true;
}

// Maps the centre of every stride-th source pixel into the area and
// compares; the window outside the area must be black (the letterbox).
// WINDOW_TOOL_VERBOSE lists the first mismatches on standard error.
const bool verbose = std::getenv("WINDOW_TOOL_VERBOSE") != nullptr;

Score scoreArea(const Image& capture, const Image& source, const Area& area, const Ignore& ignore, int stride) {
    Score score;
    for (int sy = 0; sy < source.height; sy += stride)
        for (int sx = 0; sx < source.width; sx += stride) {
            if (ignore.covers(sx, sy)) continue;
            int wx = area.x + static_cast<int>((sx + 0.5) * area.width / source.width);
            int wy = area.y + static_cast<int>((sy + 0.5) * area.height / source.height);
            ++score.samples;
            if (wx < 0 || wy < 0 || wx >= capture.width || wy >= capture.height ||
                !samplePasses(capture, source, sx, sy, wx, wy)) {
                if (score.mismatches++ == 0) {
                    score.firstX = sx;
                    score.firstY = sy;
                }
                if (verbose && stride == 1 && score.mismatches <= 20 && wx >= 0 && wy >= 0 && wx < capture.width &&
                    wy < capture.height) {
                    const uint8_t* seen = capture.at(wx, wy);
                    const uint8_t* want = source.at(sx, sy);
                    std::fprintf(stderr, "  source %d,%d %02x%02x%02x  window %d,%d %02x%02x%02x\n", sx, sy, want[0],
                                 want[1], want[2], wx, wy, seen[0], seen[1], seen[2]);
                }
            }
        }
    return score;
}

long letterboxLit(const Image& capture, const Area& area) {
    long lit = 0;
    for (int y = 0; y < capture.height; y += 3)
        for (int x = 0; x < capture.width; x += 3) {
            bool inside = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
            if (inside) continue;
            const uint8_t* p = capture.at(x, y);
            if (p[0] > 24 || p[1] > 24 || p[2] > 24) ++lit;
        }
    return lit;
}

Ignore parseIgnore(const char* text) {
    Ignore ignore;
    if (std::sscanf(text, "%d,%d,%d,%d", &ignore.x0, &ignore.y0, &ignore.x1, &ignore.y1) != 4)
        fail(std::string("bad --ignore ") + text);
    return ignore;
}

// The host rounds the 4:3 area its own way: the centred area and its
// neighbours within two pixels, the one that fits best.
Area bestArea(const Image& capture, const Image& source, const Ignore& ignore) {
    // The host rounds the 4:3 area its own way: try the centred area and
    // its neighbours within two pixels, keep the one that fits best.
    Area centred = centredFourThree(capture.width, capture.height);
    Area best = centred;
    long bestMismatches = -1;
    for (int dw = -2; dw <= 2; ++dw)
        for (int dh = -2; dh <= 2; ++dh)
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy) {
                    Area area{centred.x + dx, centred.y + dy, centred.width + dw, centred.height + dh};
                    long mismatches = scoreArea(capture, source, area, ignore, 5).mismatches;
                    // a tie goes to the area nearest the centred one
                    mismatches = mismatches * 16 + std::abs(dw) + std::abs(dh) + std::abs(dx) + std::abs(dy);
                    if (bestMismatches < 0 || mismatches < bestMismatches) {
                        bestMismatches = mismatches;
                        best = area;
                    }
                }
    return best;
}

int compare(int argc, char** argv) {
    bool areaJob = std::strcmp(argv[1], "area") == 0;
    if (areaJob ? argc != 4 : argc != 4 && argc != 6)
        fail(areaJob ? "area CAPTURE.png REFERENCE.png" : "compare CAPTURE.png REFERENCE.png [--ignore X0,Y0,X1,Y1]");
    Image capture = readPng(argv[2]);
    Image source = readPng(argv[3]);
    Ignore ignore;
    if (argc == 6) {
        if (std::strcmp(argv[4], "--ignore") != 0) fail(std::string("unknown option ") + argv[4]);
        ignore = parseIgnore(argv[5]);
    }
    Area best = bestArea(capture, source, ignore);
    Score score = scoreArea(capture, source, best, ignore, 1);
    long lit = letterboxLit(capture, best);
    bool shows = score.mismatches == 0 && lit == 0;
    if (areaJob) {
        if (shows) std::printf("%d,%d,%d,%d\n", best.x, best.y, best.width, best.height);
        return shows ? 0 : 1;
    }
    std::printf("window %dx%d, picture %dx%d at %d,%d; %ld of %ld samples differ", capture.width, capture.height,
                best.width, best.height, best.x, best.y, score.mismatches, score.samples);
    if (score.mismatches) std::printf(" (first at source %d,%d)", score.firstX, score.firstY);
    std::printf("; %ld lit letterbox samples\n", lit);
    return shows ? 0 : 1;
}

// --- find ---

// With the area known, a picture that is not the one on view fails at its
// first differing sample, so a few hundred candidates cost little.
bool showsExactly(const Image& capture, const Image& source, const Area& area) {
    for (int sy = 0; sy < source.height; ++sy)
        for (int sx = 0; sx < source.width; ++sx) {
            int wx = area.x + static_cast<int>((sx + 0.5) * area.width / source.width);
            int wy = area.y + static_cast<int>((sy + 0.5) * area.height / source.height);
            if (wx < 0 || wy < 0 || wx >= capture.width || wy >= capture.height ||
                !samplePasses(capture, source, sx, sy, wx, wy))
                return false;
        }
    return letterboxLit(capture, area) == 0;
}

int find(int argc, char** argv) {
    if (argc != 6) fail("find CAPTURE.png DIR FROM X,Y,WIDTH,HEIGHT");
    Image capture = readPng(argv[2]);
    long from = std::atol(argv[4]);
    Area area;
    if (std::sscanf(argv[5], "%d,%d,%d,%d", &area.x, &area.y, &area.width, &area.height) != 4)
        fail(std::string("bad area ") + argv[5]);
    std::map<long, std::string> pictures;  // by number
    for (const auto& entry : std::filesystem::directory_iterator(argv[3])) {
        std::string name = entry.path().filename().string();
        char* end = nullptr;
        long number = std::strtol(name.c_str(), &end, 10);
        if (end != name.c_str() && std::string(end) == ".png" && number >= from)
            pictures[number] = entry.path().string();
    }
    for (const auto& [number, path] : pictures) {
        if (showsExactly(capture, readPng(path.c_str()), area)) {
            std::printf("%ld\n", number);
            return 0;
        }
    }
    std::printf("none of %zu pictures from %ld on\n", pictures.size(), from);
    return 1;
}

int differ(int argc, char** argv) {
    if (argc != 4 && argc != 5) fail("differ A.png B.png [MIN_PIXELS]");
    Image a = readPng(argv[2]);
    Image b = readPng(argv[3]);
    if (a.width != b.width || a.height != b.height) {
        std::printf("sizes differ\n");
        return 0;
    }
    long changed = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        if (std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) +
                std::abs(a.rgb[i + 2] - b.rgb[i + 2]) >
            48)
            ++changed;
    long pixels = static_cast<long>(a.width) * a.height;
    long least = argc == 5 ? std::atol(argv[4]) : pixels / 100;
    std::printf("%ld of %ld pixels differ\n", changed, pixels);
    return changed >= std::max(1L, least) ? 0 : 1;
}

int same(int argc, char** argv) {
    if (argc != 4 && argc != 5) fail("same A.png B.png [TOLERANCE]");
    Image a = readPng(argv[2]);
    Image b = readPng(argv[3]);
    if (a.width != b.width || a.height != b.height) {
        std::printf("sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    int tolerance = argc == 5 ? std::atoi(argv[4]) : 0;
    long differing = 0, beyond = 0;
    int most = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.rgb[i + c] - b.rgb[i + c]));
        differing += worst > 0;
        beyond += worst > tolerance;
        most = std::max(most, worst);
    }
    std::printf("%ld of %ld pixels differ, by at most %d; %ld by more than %d\n", differing,
                static_cast<long>(a.width) * a.height, most, beyond, tolerance);
    return beyond == 0 ? 0 : 1;
}

// Exit 0 when at least MIN_PERCENT of the pixels have the colour (within a
// small tolerance): the sky of the view, say.
int colourShare(int argc, char** argv) {
    if (argc != 5) fail("colour-share PICTURE.png RRGGBB MIN_PERCENT");
    Image image = readPng(argv[2]);
    unsigned long rgb = std::strtoul(argv[3], nullptr, 16);
    int want[3] = {static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF)};
    long matching = 0;
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        if (std::abs(image.rgb[i] - want[0]) <= 8 && std::abs(image.rgb[i + 1] - want[1]) <= 8 &&
            std::abs(image.rgb[i + 2] - want[2]) <= 8)
            ++matching;
    double percent = 100.0 * matching / (static_cast<double>(image.width) * image.height);
    std::printf("%.1f %% of the pixels are %s\n", percent, argv[3]);
    return percent >= std::atof(argv[4]) ? 0 : 1;
}

// --- route ---

// The map as code points, row by row (row 0 = screen row 1).
std::vector<std::u32string> readMapText(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) fail(std::string("cannot read ") + path);
    std::vector<std::u32string> rows;
    std::string line;
    while (std::getline(file, line)) {
        std::u32string row;
        for (size_t i = 0; i < line.size();) {
            unsigned char lead = static_cast<unsigned char>(line[i]);
            int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
            char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
            for (int k = 1; k <= extra && i + k < line.size(); ++k)
                code = (code << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3F);
            row.push_back(code);
            i += extra + 1;
        }
        rows.push_back(row);
    }
    return rows;
}

char32_t mapAt(const std::vector<std::u32string>& rows, int row, int column) {  // 1-based
    if (row < 1 || row > static_cast<int>(rows.size())) return U' ';
    const std::u32string& text = rows[row - 1];
    return column >= 1 && column <= static_cast<int>(text.size()) ? text[column - 1] : U' ';
}

// Headings of the keyboard walk: 0 = +x, 1 = +y, 2 = -x, 3 = -y, a step to
// the right adds 90 degrees.
int route(int argc, char** argv) {
    if (argc != 3) fail("route MAP.txt");
    std::vector<std::u32string> rows = readMapText(argv[2]);
    if (rows.empty() || mapAt(rows, 1, 1) != U'┌') fail("no maze map in the text");
    int n = (static_cast<int>(rows[0].size()) - 1) / 2;
    int m = 0;  // the bottom border row 2m + 1 begins with └
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r)
        if (mapAt(rows, r, 1) == U'└') m = (r - 1) / 2;
    if (n < 1 || m < 1) fail("cannot size the maze map");
    int entrance = 0, exit = 0;
    for (int x = 1; x <= n; ++x) {
        if (mapAt(rows, 1, 2 * x) == U' ') entrance = x;
        if (mapAt(rows, 2 * m + 1, 2 * x) == U' ') exit = x;
    }
    if (!entrance || !exit) fail("no entrance or exit in the map");

    const int stepX[4] = {1, 0, -1, 0}, stepY[4] = {0, 1, 0, -1};
    auto open = [&](int x, int y, int d) {
        int nx = x + stepX[d], ny = y + stepY[d];
        if (nx < 1 || nx > n || ny < 1 || ny > m) return false;
        if (d == 0) return mapAt(rows, 2 * y, 2 * x + 1) == U' ';
        if (d == 2) return mapAt(rows, 2 * y, 2 * x - 1) == U' ';
        if (d == 1) return mapAt(rows, 2 * y + 1, 2 * x) == U' ';
        return mapAt(rows, 2 * y - 1, 2 * x) == U' ';
    };
    std::vector<int> cameFrom((n + 1) * (m + 1), -1);
    std::deque<std::pair<int, int>> queue{{entrance, 1}};
    cameFrom[1 * (n + 1) + entrance] = 4;
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4; ++d)
            if (open(x, y, d) && cameFrom[(y + stepY[d]) * (n + 1) + x + stepX[d]] < 0) {
                cameFrom[(y + stepY[d]) * (n + 1) + x + stepX[d]] = d;
                queue.push_back({x + stepX[d], y + stepY[d]});
            }
    }
    if (cameFrom[m * (n + 1) + exit] < 0) fail("the exit cannot be reached");
    std::vector<int> moves{1};  // the last one leaves through the exit
    for (int x = exit, y = m; cameFrom[y * (n + 1) + x] != 4;) {
        int d = cameFrom[y * (n + 1) + x];
        moves.push_back(d);
        x -= stepX[d];
        y -= stepY[d];
    }
    std::reverse(moves.begin(), moves.end());
    std::string keys = "e";  // grid mode: steps of one cell, turns of 90
    int facing = 1;
    for (int d : moves) {
        int turn = (d - facing + 4) % 4;
        if (turn == 1) keys += " right";
        if (turn == 2) keys += " right right";
        if (turn == 3) keys += " left";
        keys += " up";
        facing = d;
    }
    std::printf("%s\n", keys.c_str());
    return 0;
}

// --- keys ---

int walkKeys(int argc, char** argv) {
    if (argc != 4) fail("keys COUNT SEED");
    long count = std::atol(argv[2]);
    // minstd_rand is the same generator everywhere; the modulo, unlike a
    // distribution, is too. Forward comes three times, so the walk gets
    // somewhere.
    std::minstd_rand random(static_cast<std::minstd_rand::result_type>(std::atol(argv[3])));
    static const char* const names[] = {"Up",    "Up",   "Up",        "Down",       "Left", "Right",
                                        "Prior", "Next", "ctrl+Left", "ctrl+Right", "x"};
    constexpr unsigned kinds = sizeof names / sizeof names[0];
    for (long i = 0; i < count; ++i) std::printf("%s%c", names[random() % kinds], i + 1 < count ? ' ' : '\n');
    return 0;
}

// --- close ---

int closeWindow(int argc, char** argv) {
    if (argc != 3) fail("close WINDOW");
    Display* display = XOpenDisplay(nullptr);
    if (!display) fail("cannot open the display");
    Window window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

// --- icon ---

// The window's _NET_WM_ICON as Xlib gives a 32-bit property: a long for
// each value. Empty when it has none.
std::vector<unsigned long> iconProperty(Display* display, Window window) {
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20, False, XA_CARDINAL,
                           &type, &format, &items, &after, &data) == Success &&
        data && format == 32)
        values.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + items);
    if (data) XFree(data);
    return values;
}

int icon(int argc, char** argv) {
    if (argc != 4) fail("icon WINDOW DIR");
    Display* display = XOpenDisplay(nullptr);
    if (!display) fail("cannot open the display");
    std::vector<unsigned long> values = iconProperty(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    XCloseDisplay(display);
    bool good = !values.empty(), has32 = false, has64 = false;
    size_t at = 0;
    std::string sizes;
    while (at + 2 <= values.size()) {
        unsigned long width = values[at], height = values[at + 1];
        at += 2;
        if (width == 0 || width != height || at + width * height > values.size()) {
            std::printf("a damaged picture of %lu x %lu\n", width, height);
            return 1;
        }
        int size = static_cast<int>(width);
        sizes += (sizes.empty() ? "" : " ") + std::to_string(size);
        has32 = has32 || size == 32;
        has64 = has64 || size == 64;
        std::string path = std::string(argv[3]) + "/" + std::to_string(size) + ".png";
        Image expected = std::filesystem::exists(path) ? readPng(path.c_str()) : Image{};
        bool same = expected.width == size && expected.height == size;
        for (int i = 0; same && i < size * size; ++i) {
            const uint8_t* rgb = &expected.rgb[static_cast<size_t>(i) * 3];
            unsigned long want = 0xFF000000ul | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
            same = (values[at + i] & 0xFFFFFFFFul) == want;
        }
        if (!same) std::printf("the %d x %d picture is not %s\n", size, size, path.c_str());
        good = good && same;
        at += width * height;
    }
    std::printf("sizes: %s\n", sizes.empty() ? "none" : sizes.c_str());
    return good && has32 && has64 && at == values.size() ? 0 : 1;
}

// --- launch ---

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The viewable window whose _NET_WM_PID is pid, or 0: a top-level window,
// or one a window manager has put into its frame (a level or two below).
Window windowOf(Display* display, pid_t pid, Window under = 0, int depth = 0) {
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0, *children = nullptr, found = 0;
    if (!under) under = DefaultRootWindow(display);
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data && items == 1) {
            XWindowAttributes attributes;
            if (static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid &&
                XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                found = children[i];
        }
        if (data) XFree(data);
    }
    for (unsigned i = 0; i < count && !found && depth < 2; ++i) found = windowOf(display, pid, children[i], depth + 1);
    if (children) XFree(children);
    return found;
}

// Is anything lit in the top left of the picture, where the first prompt
// goes? The empty screen of the start is black all over.
bool promptOnView(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    Area area = centredFourThree(attributes.width, attributes.height);
    int width = std::max(1, area.width / 4), height = std::max(1, area.height / 20);
    XImage* image = XGetImage(display, window, area.x, area.y, width, height, AllPlanes, ZPixmap);
    if (!image) return false;
    bool lit = false;
    for (int y = 0; y < height && !lit; ++y)
        for (int x = 0; x < width && !lit; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            lit = ((pixel >> 16) & 0xFF) > 100 && ((pixel >> 8) & 0xFF) > 100 && (pixel & 0xFF) > 100;
        }
    XDestroyImage(image);
    return lit;
}

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }  // the window may go at any time

int launch(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) fail("launch REPORT -- COMMAND ARGS...");
    Display* display = XOpenDisplay(nullptr);
    if (!display) fail("cannot open the display");
    XSetErrorHandler(ignoreXErrors);
    Clock::time_point start = Clock::now();
    pid_t pid = fork();
    if (pid < 0) fail("cannot fork");
    if (pid == 0) {
        execvp(argv[4], argv + 4);
        std::fprintf(stderr, "window_tool: cannot start %s: %s\n", argv[4], std::strerror(errno));
        _exit(127);
    }
    double mapped = -1, lit = -1;
    bool iconAtMap = false;
    Window window = 0;
    int status = 0;
    bool ended = false;
    // 60 s is far beyond any start-up; a game that never shows a window is
    // left to the caller's own time-out.
    while (millisecondsSince(start) < 60000 && lit < 0) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        // Looked up afresh each time: the host may show a window for a
        // moment before the one the game is played in.
        window = windowOf(display, pid);
        if (window && mapped < 0) {
            mapped = millisecondsSince(start);
            iconAtMap = !iconProperty(display, window).empty();
        }
        if (window && promptOnView(display, window)) lit = millisecondsSince(start);
        if (lit < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    XCloseDisplay(display);
    {
        std::ofstream report(std::string(argv[2]) + ".part");
        report << pid << ' ' << static_cast<long>(mapped) << ' ' << static_cast<long>(lit) << ' ' << std::hex << "0x"
               << window << ' ' << (iconAtMap ? 1 : 0) << '\n';
    }
    std::rename((std::string(argv[2]) + ".part").c_str(), argv[2]);
    if (!ended) waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    std::string job = argc > 1 ? argv[1] : "";
    if (job == "compare" || job == "area") return compare(argc, argv);
    if (job == "find") return find(argc, argv);
    if (job == "differ") return differ(argc, argv);
    if (job == "same") return same(argc, argv);
    if (job == "colour-share") return colourShare(argc, argv);
    if (job == "route") return route(argc, argv);
    if (job == "keys") return walkKeys(argc, argv);
    if (job == "close") return closeWindow(argc, argv);
    if (job == "icon") return icon(argc, argv);
    if (job == "launch") return launch(argc, argv);
    fail("jobs: compare, area, find, differ, same, colour-share, route, keys, close, icon, launch");
}
