// The one place where a recorder or a player of the machine's inputs hooks
// in. The machine takes four kinds of things from outside (the clock, the
// keys, the stick's readings and its button queries); a demo either writes
// each of them down with the answer the machine got, or supplies the answer
// itself. The machine knows only this table, never the demo code behind it,
// so that a program without demos (the tests, the browser) links none.
#pragma once
#include <string>
#include <string_view>

enum class InputKind : char { Clock = 'c', Key = 'k', Axis = 'a', Button = 'b' };

// Keys cross the tap packed into one number: -1 none waiting, 0..255 a
// one-byte key, 256 + scan code for NUL and a scan code.
constexpr int noKey = -1;
int packKey(const std::string& keyText);
std::string unpackKey(int packed);

struct InputTap {
    // Playing: sets answer to the next recorded input of this kind and
    // number and returns true; a fault of the file ends the program there.
    // Otherwise false, and the machine asks its host.
    bool (*replays)(InputKind kind, int which, int& answer);
    // Recording: what the machine took, and the answer it got.
    void (*record)(InputKind kind, int which, int answer);
    // Called by waitForInput. True when the wait is over at once (a playback
    // has its next input in the file).
    bool (*waitsForInput)();
    // Called by pushKey. True when the key the host typed goes nowhere.
    bool (*takesHostKey)(std::string_view keyText);
    // Called whenever another page comes on view.
    void (*frameShown)();
    // Called by machineEnd, however the program ends; returns the status to
    // end with.
    int (*end)(int status);
    // The tap answers the inputs itself (a playback): the host has nothing
    // to feed.
    bool playing;
};
