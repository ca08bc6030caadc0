#include "machine/machine.h"

#include <memory>

#include "machine/console.h"

void machineReset() {
    // The screen's version counts on, so that a host's note of the screen
    // it showed last never matches the new program's first one.
    unsigned version = machine.console.version;
    std::destroy_at(&machine);
    std::construct_at(&machine);
    machine.console.version = version;
    resetConsole();
}

void setEndCause(EndCause cause) { machine.endCause = cause; }

int machineEnd(int status) { return machine.tap ? machine.tap->end(status) : status; }
