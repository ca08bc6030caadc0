// The menu icons, made from the game's own picture of its walk: a square
// of a recorded frame, scaled to each icon size by nearest neighbour, so
// that the walls keep their flat colours and hard edges as on the screen.
//
//   irrgarten-icons SHOTS_DIR LEFT TOP SIDE OUT_DIR SIZE...
//
// SHOTS_DIR holds what irrgarten-shot recorded; the last graphics frame
// (a picture without a text file beside it) is the one used. Writes
// OUT_DIR/SIZE.png for every SIZE, and OUT_DIR/window_icon.cpp, the
// window's icon in the sizes up to 64 (see src/host/sdl/window_icon.h).
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/headless/headless_png.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "irrgarten-icons: %s\n", message.c_str());
    std::exit(1);
}

int number(const char* text) {
    int value = 0;
    const char* end = text + std::char_traits<char>::length(text);
    auto [rest, error] = std::from_chars(text, end, value);
    if (error != std::errc{} || rest != end || value < 0) fail(std::string("not a size: ") + text);
    return value;
}

// The recorder numbers its screens in order; text screens have their
// characters beside them as NNN.txt, graphics frames do not.
fs::path lastFrame(const fs::path& shots) {
    fs::path last;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(shots, error)) {
        const fs::path& path = entry.path();
        if (path.extension() != ".png") continue;
        if (fs::exists(fs::path(path).replace_extension(".txt"))) continue;
        if (last.empty() || path.filename() > last.filename()) last = path;
    }
    if (error) fail("cannot read " + shots.string());
    if (last.empty()) fail("no graphics frame in " + shots.string());
    return last;
}

// Each icon pixel takes the frame pixel under its centre.
PngImage scaled(const PngImage& frame, int left, int top, int side, int size) {
    PngImage icon;
    icon.width = icon.height = size;
    icon.pixels.resize(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        int from_y = top + (2 * y + 1) * side / (2 * size);
        for (int x = 0; x < size; ++x) {
            int from_x = left + (2 * x + 1) * side / (2 * size);
            icon.pixels[static_cast<size_t>(y) * size + x] =
                frame.pixels[static_cast<size_t>(from_y) * frame.width + from_x];
        }
    }
    return icon;
}

// A window manager shows a window's icon small: the larger sizes would
// only make the program larger.
constexpr int largestWindowIcon = 64;

void writeWindowIcon(const fs::path& out, const std::vector<PngImage>& icons) {
    std::ofstream source(out);
    source << "// Made by irrgarten-icons at build time, with the menu icons.\n"
              "#include \"host/sdl/window_icon.h\"\n\nnamespace {\n";
    std::string pictures;
    for (const PngImage& icon : icons) {
        std::string name = "pixels" + std::to_string(icon.width);
        source << "\nconst uint32_t " << name << "[] = {";
        for (size_t i = 0; i < icon.pixels.size(); ++i) {
            char value[16];
            std::snprintf(value, sizeof value, "0x%06X,", static_cast<unsigned>(icon.pixels[i]));
            source << (i % 8 == 0 ? "\n    " : " ") << value;
        }
        source << "\n};\n";
        pictures += "    {" + std::to_string(icon.width) + ", " + name + "},\n";
    }
    source << "\nconst WindowIconPicture pictures[] = {\n"
           << pictures << "};\n\n}  // namespace\n\nconst WindowIcon gameWindowIcon{pictures, " << icons.size()
           << "};\n";
    if (!source.flush()) fail("cannot write " + out.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) fail("usage: irrgarten-icons SHOTS_DIR LEFT TOP SIDE OUT_DIR SIZE...");
    fs::path frame_path = lastFrame(argv[1]);
    int left = number(argv[2]), top = number(argv[3]), side = number(argv[4]);
    PngImage frame;
    if (!readPng(frame_path.string(), frame)) fail("cannot read " + frame_path.string());
    if (side == 0 || left + side > frame.width || top + side > frame.height)
        fail("the square lies outside the " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
             " frame");
    std::vector<PngImage> windowIcons;
    for (int i = 6; i < argc; ++i) {
        int size = number(argv[i]);
        if (size == 0) fail("an icon of no size");
        fs::path out = fs::path(argv[5]) / (std::to_string(size) + ".png");
        PngImage icon = scaled(frame, left, top, side, size);
        if (!writePng(out.string(), size, size, icon.pixels.data())) fail("cannot write " + out.string());
        if (size <= largestWindowIcon) windowIcons.push_back(icon);
    }
    writeWindowIcon(fs::path(argv[5]) / "window_icon.cpp", windowIcons);
    return 0;
}
