// The machine's own error path.
#pragma once

// Called by any operation of the machine used outside its limits: "Illegal
// function call", "Hit any key to return to system", then ends after a key.
[[noreturn]] void illegalFunctionCall();

// Called by the line input on Ctrl+C or Ctrl+Break: "*Break*" and the same
// wait.
[[noreturn]] void breakProgram();
