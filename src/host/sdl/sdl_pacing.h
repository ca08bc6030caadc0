// How the window host spends its time: frames come no faster than the
// display shows them, a wait sleeps until something comes (in short slices
// while a stick is to be watched), and polls that show nothing new give the
// processor back now and then. A timed demo does without all of it.
#pragma once
#include <SDL.h>

struct SdlPacing {
    // A timed demo: frames as fast as the game draws them, no pacing to the
    // display and no rest between busy polls.
    bool asFastAsPossible = false;
};
inline SdlPacing sdlPacing;

// Called by hostPresent for a page on view and by sdlPresentIfChanged for
// any screen that changed: waits out the rest of the display's refresh
// period since the last one, so frames come no faster than the display
// shows them.
void sdlPaceFrame();
// Called by sdlPaceFrame with the performance counter's now: how many
// ticks to wait before the new frame is shown. due is when the next frame
// may be shown (0 before the first); frames keep one period apart, and one
// that comes more than a period late starts the count again.
Uint64 sdlFrameWait(Uint64 now, Uint64& due, Uint64 period);

// Called by hostWaitEvents and hostWaitEventsFor: shows what changed,
// sleeps until an event comes, the cursor blinks or the milliseconds are
// up, takes in what came and shows what changed again.
void sdlWaitForEvents(int milliseconds);
// Called by the waits, with the milliseconds left until the wait is due to
// end: how long to sleep before the stick is read again. With no stick to
// watch, all of it; with one, a short slice of it.
Uint32 sdlWaitSlice(Uint32 untilDue, bool stickWatched);

// Called by hostPollEvents once it has shown what changed, with whether
// that was a new picture: after a run of polls without one, a poll gives
// the processor back for a moment.
void sdlRestAfterPoll(bool newPicture);
// Called by hostPresent: a picture was shown, and the polls count from it.
void sdlNotePictureShown();
