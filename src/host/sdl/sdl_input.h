// What comes in from SDL: keys and typed text into the key queue the
// moment SDL receives them, the one stick in use as the game's joystick A,
// and every other event handed to the part of the host it concerns.
#pragma once
#include <SDL.h>

#include <string>

struct SdlInput {
    // The one stick in use: a game controller, or else a plain joystick.
    // stick is the controller's own joystick when pad is set; stickId is -1
    // while no stick is in use.
    SDL_GameController* pad = nullptr;
    SDL_Joystick* stick = nullptr;
    SDL_JoystickID stickId = -1;
};
inline SdlInput sdlInput;

// --- sdl_input.cpp ---

// Called by the host's start, hostPresent, the polls and the waits: the
// sticks read, and every event in SDL's queue handled; the display itself
// is read for news at most once a millisecond.
void sdlDrainEvents();
// Called once by each poll and wait: what every one of them does with what
// came, the events taken in, a stick gliding on a step, a signal's end.
void sdlTakeEventsIn();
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
