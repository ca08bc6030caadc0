#include "machine/keyboard.h"

#include "machine/machine.h"
#include "machine/outside.h"

void pushKey(std::string_view keyText) {
    if (tapTakesHostKey(keyText)) return;
    machine.keys.emplace_back(keyText);
}

namespace {
std::string takeQueuedKey() {
    if (machine.keys.empty()) pollHost();
    if (machine.keys.empty()) return {};
    std::string key = std::move(machine.keys.front());
    machine.keys.pop_front();
    return key;
}
}  // namespace

std::string readKey() {
    int packed = noKey;
    if (tapReplays(InputKind::Key, 0, packed)) {
        // The host is asked where the game found no key waiting, as it was
        // when the demo was made: the window shows the same screens, and
        // hears Esc and its own events.
        if (packed == noKey) pollHost();
        return unpackKey(packed);
    }
    std::string key = takeQueuedKey();
    tapRecords(InputKind::Key, 0, packKey(key));
    return key;
}

void waitForInput() {
    if (!tapEndsWait()) waitOnHost();
}

std::string waitForKey() {
    std::string key;
    while ((key = readKey()).empty()) waitForInput();
    return key;
}

int packKey(const std::string& keyText) {
    if (keyText.empty()) return noKey;
    auto byte = [&](size_t i) { return static_cast<int>(static_cast<unsigned char>(keyText[i])); };
    if (keyText.size() == 2 && keyText[0] == '\0') return 256 + byte(1);
    return byte(0);
}

std::string unpackKey(int packed) {
    if (packed < 0) return {};
    if (packed < 256) return std::string(1, static_cast<char>(packed));
    return std::string(1, '\0') + static_cast<char>(packed - 256);
}

void clearKeyQueue() { machine.keys.clear(); }

int keysWaiting() { return static_cast<int>(machine.keys.size()); }
