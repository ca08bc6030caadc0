// The game in its window.
#include "app/game_flow.h"
#include "platform/host.h"
#include "platform/sdl_host.h"

int main() {
    sdlHostStart();
    hostExit(runGame());
}
