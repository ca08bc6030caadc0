// The game in its window.
#include "app/game_flow.h"
#include "platform/host.h"
#include "host/sdl/sdl_host.h"

int main() {
    sdlHostStart();
    hostExit(runGame());
}
