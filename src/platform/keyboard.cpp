#include "platform/keyboard.h"

#include <deque>

#include "platform/demo.h"

namespace {
// Kept: keys typed while the game is busy wait here, in the order typed,
// and are used one at a time; none is merged or dropped.
std::deque<std::string> keyQueue;
}  // namespace

void pushKey(std::string_view keyText) {
    if (demoTakesHostKey(keyText)) return;
    keyQueue.emplace_back(keyText);
}

namespace {
std::string takeQueuedKey() {
    if (keyQueue.empty()) pollHost();
    if (keyQueue.empty()) return {};
    std::string key = std::move(keyQueue.front());
    keyQueue.pop_front();
    return key;
}
}  // namespace

std::string readKey() {
    int packed = noKey;
    if (demoReplays(InputKind::Key, 0, packed)) {
        // The host is asked where the game found no key waiting, as it was
        // when the demo was made: the window shows the same screens, and
        // hears Esc and its own events.
        if (packed == noKey) pollHost();
        return unpackKey(packed);
    }
    std::string key = takeQueuedKey();
    demoRecord(InputKind::Key, 0, packKey(key));
    return key;
}

void waitForInput() {
    if (!demoWaitsForInput()) waitOnHost();
}

std::string waitForKey() {
    std::string key;
    while ((key = readKey()).empty()) waitForInput();
    return key;
}

void clearKeyQueue() { keyQueue.clear(); }

int keysWaiting() { return static_cast<int>(keyQueue.size()); }
