// The parts of the SDL2 window host, shared between its files only. Nothing
// above the machine includes this file: the game never sees SDL.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "options/settings_file.h"
#include "options/window_start.h"
#include "display/picture_changes.h"
#include "display/picture_scale.h"

struct SDL_SysWMinfo;

struct SdlHost {
    SDL_Window* window = nullptr;
    // What the window shows, and where: the picture's 4:3 area in the
    // window, its scaling, the window surface it was drawn on.
    ShownScreen shown;
    SDL_Rect area{};
    ScaleAxis across, down;
    SDL_Surface* surface = nullptr;
    // Drawn into where the window's pixels are not 4 bytes, then converted.
    SDL_Surface* staging = nullptr;
    // The window rectangles the last showing sent (tests and benchmark).
    std::vector<SDL_Rect> sent;
    // The graphics processor's path, while it is taken: the renderer, the
    // picture as a texture of its size, and the whole-number enlargement
    // the renderer draws it into before the smooth step to the window.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* pictureTexture = nullptr;
    SDL_Texture* enlargedTexture = nullptr;
    bool rendererLost = false;  // the renderer said its device was reset
    unsigned presentedVersion = ~0u;
    bool presentedCursor = false;
    int presentedCursorRow = 0, presentedCursorColumn = 0;
    bool mustRedraw = true;  // the window was uncovered, resized or toggled
    Uint64 nextFrameDue = 0;  // performance-counter ticks; 0 before the first frame
    // The one stick in use: a game controller, or else a plain joystick.
    // stick is the controller's own joystick when pad is set; stickId is -1
    // while no stick is in use.
    SDL_GameController* pad = nullptr;
    SDL_Joystick* stick = nullptr;
    SDL_JoystickID stickId = -1;
    // A timed demo: frames as fast as the game draws them, no pacing to the
    // display and no rest between busy polls.
    bool asFastAsPossible = false;
    // The settings that stick: settingsPath is empty when none are read or
    // written (the tests' host).
    std::string settingsPath;
    WindowSettings savedSettings;  // as the file had them
    WindowSettings startSettings;  // the window as it settled at the start
    int windowedWidth = 0, windowedHeight = 0;  // its size outside fullscreen, lately
};
inline SdlHost sdl;

// --- sdl_host.cpp ---

// Called by the waits, with the milliseconds left until the wait is due to
// end: how long to sleep before the stick is read again. With no stick to
// watch, all of it; with one, a short slice of it.
Uint32 sdlWaitSlice(Uint32 untilDue, bool stickWatched);
// Called by handlers that SDL or Xlib may call on any thread: whether this
// is the thread that started the host, the one the game's core runs on.
bool sdlOnMainThread();

// --- sdl_video.cpp ---

// Called by the host's start: the window, fullscreen or of the size given.
// On failure fills message and returns false.
bool sdlOpenWindow(const WindowStart& start, std::string& message);
// The message of a start that finds no window to open, with SDL's reason.
std::string sdlNoWindowMessage();
// Called by the host's start, hostPresent and sdlPresentIfChanged: draws
// the current screen into the window now.
void sdlPresentNow();
// Called by hostPresent for a page on view and by sdlPresentIfChanged for
// any screen that changed: waits out the rest of the display's refresh
// period since the last one, so frames come no faster than the display
// shows them.
void sdlPaceFrame();
// Called by the polls and the waits: presents when the screen changed, the
// cursor blinked or the window needs drawing again.
void sdlPresentIfChanged();
// Called by the waits: milliseconds until the line-input cursor next
// changes, or fallback when no cursor blinks.
Uint32 sdlMillisecondsToNextBlink(Uint32 fallback);
// Called on Alt+Enter and F11: desktop fullscreen on and off.
void sdlToggleFullscreen();
// Called by sdlPaceFrame with the performance counter's now: how many
// ticks to wait before the new frame is shown. due is when the next frame
// may be shown (0 before the first); frames keep one period apart, and one
// that comes more than a period late starts the count again.
Uint64 sdlFrameWait(Uint64 now, Uint64& due, Uint64 period);

// Called by both ways of drawing: the largest 4:3 rectangle in the
// middle of a window of width x height pixels.
SDL_Rect sdlPictureArea(int width, int height);

// --- sdl_video_cpu.cpp ---

// Called by sdlPresentNow: draws what changed since the last showing
// (everything after mustRedraw) straight into the window's own pixels and
// sends only that to the display. Returns false when the window has no
// pixels to draw on, so that the next poll tries again.
bool sdlCpuPresent(bool showCursor);

// --- sdl_video_gpu.cpp ---

// Called by the window's opening, before it is shown: takes the graphics
// processor's path when SDL offers a renderer that the graphics hardware
// runs (not a software rasterizer), or any renderer when forced. Returns
// whether it did; when it did not, nothing of it is left.
bool sdlStartRenderer(bool forced);
// Called by sdlPresentNow on that path: uploads what changed into the
// picture texture and lets the renderer scale it into the window, with
// the processor path's crisp rule. Returns false when the renderer fails.
bool sdlRendererPresent(bool showCursor);
// Called when the renderer failed: it goes, and the processor draws from
// now on.
void sdlStopRenderer();

// --- sdl_compositor.cpp ---

// Called before the window is made: SDL is not to ask the compositor to
// step aside.
void sdlPrepareCompositing();
// Called while the new window is still hidden: on X11 it asks the
// compositor to go on compositing it, so that no frame tears.
void sdlKeepCompositor();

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

// --- sdl_input.cpp ---

// Called for every event taken from SDL's queue: keys into the key queue,
// window events, the stick.
void sdlHandleEvent(const SDL_Event& event);
// The key text of a key press (empty when the key gives none or is the
// host's own, like the fullscreen toggle). Tests call it directly.
std::string sdlKeyText(const SDL_KeyboardEvent& key);
// Whether a key press is the host's fullscreen toggle (F11, Alt+Enter).
bool sdlIsFullscreenToggle(const SDL_KeyboardEvent& key);
// Called by sdlHandleEvent and the key intake for every event: a key press,
// key release or typed text goes into the key queue as its key texts
// (returns true); anything else, the fullscreen toggle too, is left
// (returns false).
bool sdlTakeKey(const SDL_Event& event);

// --- sdl_joystick.cpp ---

// Called at start and on device events: opens the first stick present
// when none is in use.
void sdlOpenFirstStick();
// Called by the polls and waits before they take the events: the sticks'
// moves, presses and comings and goings into SDL's queue, which SDL itself
// leaves to us.
void sdlReadSticks();
// Called by the waits: whether they are to read the stick while they
// sleep, since a stick is in use and the game steers with it.
bool sdlStickWatched();
// Called for joystick and controller events; returns whether it was one.
bool sdlHandleStickEvent(const SDL_Event& event);
// Called once by each poll and wait after taking in the events: readings
// that glide to a stick just plugged in, taken over or gone move on a step.
void sdlGlideStick();

// --- sdl_key_intake.cpp ---

// Called by the host's start once the window is open: from now on keys and
// typed text go into the key queue the moment SDL receives them, with the
// modifiers the display server reported for each key.
void sdlTakeKeysAsTheyCome();

// --- sdl_signals.cpp ---

// Called first thing at the start, before SDL starts any thread: SIGINT,
// SIGTERM and SIGHUP (unless ignored from the start) are taken from now on.
void sdlCatchSignals();
// Called by the host's start once SDL's event queue is up: a signal now
// wakes a wait through it.
void sdlSignalsCanWake();
// Called by the polls, the waits and the presents: after a signal, ends the
// game as at a normal end, with status 128 + the signal's number.
void sdlEndOnSignal();

// --- sdl_display_loss.cpp ---

// Called by the host's start on the main thread, once the window is open:
// a display that goes away ends the game with one line and status 1.
void sdlWatchDisplay();

// --- sdl_display_wait.cpp ---

// Called by the host's parts that speak to the X server themselves: fills
// info for window and says whether it is an X11 window (false for none).
bool sdlX11Info(SDL_Window* window, SDL_SysWMinfo& info);

// Called by the host's start once the window is open: notes the display
// connection the waits may sleep on (on X11 only).
void sdlFindDisplayConnection();
// Called by the waits with a stick in use, after SDL has read everything
// the display sent: sleeps until the display sends something more (1) or
// the milliseconds are up (0). Returns -1 at once where the connection is
// not known, and SDL's own wait is to be used instead.
int sdlSleepOnDisplay(Uint32 milliseconds);
