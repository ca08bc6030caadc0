#include "platform/keyboard.h"

#include <deque>

#include "platform/host.h"

namespace {
// Kept: keys typed while the game is busy wait here, in the order typed,
// and are used one at a time; none is merged or dropped.
std::deque<std::string> keyQueue;
}  // namespace

void pushKey(std::string_view keyText) { keyQueue.emplace_back(keyText); }

std::string readKey() {
    if (keyQueue.empty()) hostPollEvents();
    if (keyQueue.empty()) return {};
    std::string key = std::move(keyQueue.front());
    keyQueue.pop_front();
    return key;
}

void waitForInput() { hostWaitEvents(); }

std::string waitForKey() {
    std::string key;
    while ((key = readKey()).empty()) waitForInput();
    return key;
}

void clearKeyQueue() { keyQueue.clear(); }

int keysWaiting() { return static_cast<int>(keyQueue.size()); }
