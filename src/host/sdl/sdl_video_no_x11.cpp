// Where there is no X11 the processor draws into SDL's frame buffer only.
#include "host/sdl/sdl_video.h"

bool sdlBandsTaken(SdlBandWindow&) { return false; }
bool sdlBandsFor(int) { return false; }
void sdlBandsFill(const SDL_Rect&, uint32_t) {}
SdlBand sdlNextBand(int, int, int) { return SdlBand{}; }
void sdlPutBand(const SdlBand&, int, int, int) {}
void sdlBandsDone() {}
void sdlBandsClose() {}
