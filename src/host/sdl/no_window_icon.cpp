// The window's icon of a build that made no menu icons: none, and the
// window manager shows its own.
#include "host/sdl/window_icon.h"

const WindowIcon gameWindowIcon{nullptr, 0};
