// The window itself, apart from what is drawn into it (sdl_video.h): it
// opens fullscreen or of the size chosen from the settings that stick,
// made for the graphics processor's path where there is one; it goes
// fullscreen and back; it answers its own events; and it asks the
// compositor to keep its frames whole.
#pragma once
#include <SDL.h>

#include <string>

#include "host/sdl/window_icon.h"
#include "options/window_start.h"

struct SdlWindow {
    SDL_Window* window = nullptr;
    // Set by the game's main before the host starts; the tests' windows
    // have none.
    const WindowIcon* icon = nullptr;
    // The window was uncovered, resized or toggled: the next showing draws
    // all of it, not only what changed.
    bool mustRedraw = true;
};
inline SdlWindow sdlWindow;

// --- sdl_window.cpp ---

// Called by the host's start: the window, fullscreen or of the size given,
// on the graphics processor's path when it is taken. On failure fills
// message and returns false.
bool sdlOpenWindow(const WindowStart& start, std::string& message);
// Called by the host's start when SDL finds no display, and by
// sdlOpenWindow: the message of a start that finds no window to open, with
// SDL's reason.
std::string sdlNoWindowMessage();
// Called by hostExit before the last screen's echo: the window goes, and
// SDL's video with it, so that an echo nobody reads holds no window open.
void sdlCloseWindow();
// Called on Alt+Enter and F11: desktop fullscreen on and off.
void sdlToggleFullscreen();
// Called by sdlHandleEvent for every window event: closing the window ends
// the game, and one resized, uncovered or restored is drawn whole again.
void sdlHandleWindowEvent(const SDL_WindowEvent& event);

// --- sdl_compositor.cpp ---

// Called by sdlOpenWindow before the window is made: SDL is not to ask the
// compositor to step aside.
void sdlPrepareCompositing();
// Called by sdlOpenWindow while the new window is still hidden: on X11 it
// asks the compositor to go on compositing it, so that no frame tears.
void sdlKeepCompositor();

// --- sdl_window_icon.cpp ---

// Called by sdlOpenWindow while the new window is still hidden: the icon
// the game's main gave, if any.
void sdlSetWindowIcon();

// --- sdl_last_screen.cpp ---

// Called by hostExit once the demo has its end: whether the window is to
// stay on the last screen (the congratulation, *Break*, an error), not
// after a playback, not after an end from outside or Esc.
bool sdlLastScreenStays(bool playback);
// Called by hostExit when it does: shows the screen, the hint in the
// window's title, until a key, a click or the window closed; a signal
// ends the program from inside as at any other time.
void sdlHoldLastScreen();

// --- sdl_settings.cpp ---

// Called by the host's start before the window opens: how it opens. With
// a request the saved settings are read first (one warning on standard
// error when they are damaged) and the request wins over them.
WindowStart sdlChooseWindow(const WindowRequest* request);
// Called by the host's start once the window has settled on the screen:
// what the end compares with.
void sdlNoteWindowStart(const WindowStart& start);
// Called for every change of the window's size.
void sdlNoteWindowSize();
// Called by hostExit, however the game ends: saves the settings when the
// player changed one; an unwritable folder gives one warning.
void sdlSaveSettings();

// --- sdl_system_unix.cpp, sdl_system_windows.cpp ---

// Called by sdlChooseWindow: where this system keeps the player's
// settings file (UTF-8); empty when it cannot say.
std::string sdlSettingsPath();
// Called by sdlOpenWindow before the window is made: which of SDL's
// renderers the graphics processor's path asks for, where the system has
// more than OpenGL.
void sdlPrepareRenderer();
