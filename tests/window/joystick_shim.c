/* A stick for the window tests, preloaded into the real game.
 *
 * As soon as the game has SDL's joystick subsystem up, an SDL virtual
 * gamepad (two axes, buttons A and B) is attached, and a thread reads
 * commands from the FIFO named by WINDOW_TEST_JOYSTICK_FIFO, one a line:
 *     axis N VALUE [MS]  N = 0 (x) or 1 (y), VALUE -32768 .. 32767; with
 *                        MS, the stick glides there over MS milliseconds
 *     button N 0|1       N = 0 (A) or 1 (B)
 * The game cannot tell it from a gamepad plugged in at start. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static SDL_Joystick* stick;
static int attached;
static int axisNow[2];

/* The game rebuilds a wide count from readings of 0 .. 255 that may wrap,
 * so a sweep must pass every reading on the way: one reading (256 units)
 * every millisecond or slower, as the glide's time allows. */
static void moveAxis(int axis, int value, int milliseconds) {
    if (axis < 0 || axis > 1) return;
    int from = axisNow[axis];
    int steps = milliseconds > 0 ? (abs(value - from) + 255) / 256 : 0;
    for (int step = 1; step <= steps; ++step) {
        SDL_JoystickSetVirtualAxis(stick, axis, (Sint16)(from + (long)(value - from) * step / steps));
        SDL_Delay((Uint32)(milliseconds / steps > 0 ? milliseconds / steps : 1));
    }
    SDL_JoystickSetVirtualAxis(stick, axis, (Sint16)value);
    axisNow[axis] = value;
}

static void say(const char* what, const char* detail) {
    fprintf(stderr, "joystick_shim: %s%s\n", what, detail ? detail : "");
}

static void* readCommands(void* fifoPath) {
    FILE* fifo = fopen((const char*)fifoPath, "r");
    if (!fifo) {
        say("cannot open ", (const char*)fifoPath);
        return NULL;
    }
    char line[128];
    while (fgets(line, sizeof line, fifo)) {
        char kind[16];
        int index = 0, value = 0, milliseconds = 0;
        if (sscanf(line, "%15s %d %d %d", kind, &index, &value, &milliseconds) < 3) {
            say("bad command: ", line);
            continue;
        }
        /* SDL locks its joystick list around these calls, so they are safe
         * beside the game's own event pumping. */
        if (strcmp(kind, "axis") == 0)
            moveAxis(index, value, milliseconds);
        else if (strcmp(kind, "button") == 0)
            SDL_JoystickSetVirtualButton(stick, index, (Uint8)(value != 0));
        else
            say("bad command: ", line);
    }
    fclose(fifo);
    return NULL;
}

static void attachOnce(void) {
    if (attached || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    attached = 1;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 2;
    desc.nbuttons = 2;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_LEFTX) | (1u << SDL_CONTROLLER_AXIS_LEFTY);
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_A) | (1u << SDL_CONTROLLER_BUTTON_B);
    desc.name = "Irrgarten test stick";
    int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0 || !(stick = SDL_JoystickOpen(device))) {
        say("cannot attach the virtual stick: ", SDL_GetError());
        return;
    }
    const char* fifoPath = getenv("WINDOW_TEST_JOYSTICK_FIFO");
    if (!fifoPath) return; /* a stick at rest */
    pthread_t reader;
    if (pthread_create(&reader, NULL, readCommands, (void*)fifoPath) == 0) pthread_detach(reader);
}

int SDL_Init(Uint32 flags) {
    static int (*realInit)(Uint32);
    if (!realInit) realInit = (int (*)(Uint32))dlsym(RTLD_NEXT, "SDL_Init");
    int result = realInit(flags);
    if (result == 0) attachOnce();
    return result;
}

int SDL_InitSubSystem(Uint32 flags) {
    static int (*realInitSubSystem)(Uint32);
    if (!realInitSubSystem) realInitSubSystem = (int (*)(Uint32))dlsym(RTLD_NEXT, "SDL_InitSubSystem");
    int result = realInitSubSystem(flags);
    if (result == 0) attachOnce();
    return result;
}
