#include "machine/machine_error.h"

#include "machine/console.h"
#include "machine/host.h"
#include "machine/keyboard.h"
#include "machine/program_end.h"

namespace {
[[noreturn]] void stopWithMessage(const char* message, EndCause cause) {
    setEndCause(cause);
    // The message goes onto a text screen whatever was current, as the
    // system did when a program stopped.
    if (machine.console.kind != ScreenKind::Text) setTextMode(80, 25);
    machine.console.lineInputActive = false;
    if (machine.console.cursorColumn != 1) printText("", true);
    printText(message, true);
    printText("Hit any key to return to system", true);
    waitForKey();
    // A stopped program is a failure, and says so to whoever started it.
    hostExit(1);
}
}  // namespace

void illegalFunctionCall() { stopWithMessage("Illegal function call", EndCause::Error); }

void breakProgram() { stopWithMessage("*Break*", EndCause::Break); }
