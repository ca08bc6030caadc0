// The game in a browser page: one program after another in the same
// instance, each from its first moment.
#include <emscripten.h>

#include "app/game_flow.h"
#include "host/web/web_host.h"
#include "machine/host.h"

// Called by main for the first game and by the end of each game for the
// next one (web_host.cpp); never returns, as no program does.
extern "C" EMSCRIPTEN_KEEPALIVE void webNewGame() {
    gameReset();
    webHostStart();
    hostExit(runGame());
}

int main() { webNewGame(); }
