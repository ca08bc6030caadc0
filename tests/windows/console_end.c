/* A console for the Windows game, as a Command Prompt is one: starts the
 * game without standard handles of its own, so that it attaches to this
 * console, waits for the file GO (made once the test sees the game's first
 * prompt), presses Ctrl+C in the console, and says the game's exit status
 * on standard error.
 *   console_end.exe GO GAME.exe [ARGUMENTS...]
 * Built by tests/windows/run.sh with the cross compiler. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv) {
    char line[8192] = "";
    STARTUPINFOA start;
    PROCESS_INFORMATION game;
    memset(&start, 0, sizeof start);
    start.cb = sizeof start;
    DWORD status = 0;
    int waited;
    if (argc < 3) {
        fprintf(stderr, "usage: console_end.exe GO GAME.exe [ARGUMENTS...]\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        if (strlen(line) + strlen(argv[i]) + 4 > sizeof line) return 2;
        strcat(line, "\"");
        strcat(line, argv[i]);
        strcat(line, "\" ");
    }
    if (!CreateProcessA(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &start, &game)) {
        fprintf(stderr, "console_end: cannot start the game (error %lu)\n", GetLastError());
        return 1;
    }
    for (waited = 0; GetFileAttributesA(argv[1]) == INVALID_FILE_ATTRIBUTES && waited < 600; ++waited) Sleep(100);
    if (waited == 600) {
        fprintf(stderr, "console_end: no go within a minute\n");
        TerminateProcess(game.hProcess, 99);
        return 1;
    }
    /* The event goes to every process of the console, this one too. */
    SetConsoleCtrlHandler(NULL, TRUE);
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
        fprintf(stderr, "console_end: no Ctrl+C (error %lu)\n", GetLastError());
        TerminateProcess(game.hProcess, 99);
        return 1;
    }
    if (WaitForSingleObject(game.hProcess, 20000) != WAIT_OBJECT_0) {
        fprintf(stderr, "console_end: the game did not end\n");
        TerminateProcess(game.hProcess, 99);
        return 1;
    }
    GetExitCodeProcess(game.hProcess, &status);
    fprintf(stderr, "status %lu\n", status);
    return 0;
}
