// The game in a browser page.
#include "app/game_flow.h"
#include "host/web/web_host.h"
#include "machine/host.h"

int main() {
    webHostStart();
    hostExit(runGame());
}
