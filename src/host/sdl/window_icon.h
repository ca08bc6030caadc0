// The window's icon: the picture of the menu icons, in the sizes a window
// manager or task bar may want. The pictures are made at build time with
// the menu icons (packaging/) and linked into the game alone; a build
// without them links no_window_icon.cpp, and its window has no icon.
#pragma once
#include <cstdint>

struct WindowIconPicture {
    int size;                // width and height
    const uint32_t* pixels;  // 0xRRGGBB row after row, size x size of them
};

struct WindowIcon {
    const WindowIconPicture* pictures;  // smallest first
    int count;
};

// Defined by the build's window_icon.cpp, or by no_window_icon.cpp.
extern const WindowIcon gameWindowIcon;
