#include "machine/outside.h"

#include "machine/host.h"

namespace {
struct HostCall {
    HostCall() { ++machine.hostCalls; }
    ~HostCall() { --machine.hostCalls; }
};
}  // namespace

void pollHost() {
    HostCall call;
    hostPollEvents();
}

void waitOnHost() {
    HostCall call;
    hostWaitEvents();
}

void waitOnHostFor(int milliseconds) {
    HostCall call;
    hostWaitEventsFor(milliseconds);
}

void presentOnHost() {
    HostCall call;
    hostPresent();
}
