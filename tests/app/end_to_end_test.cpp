// Whole games on the scripted host, from the first question to the end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/arrow_player.h"
#include "app/game_flow.h"
#include "fresh_program.h"
#include "maze/world.h"
#include "machine/machine.h"
#include "machine/console.h"
#include "host/headless/headless_host.h"
#include "machine/keyboard.h"
#include "view/view.h"

namespace {

void answerDialogue(const char* n, const char* m, const char* p, const char* control) {
    scriptLine(n);
    scriptLine(m);
    scriptLine(p);
    scriptLine(control);
}

// The program ended by itself with status 0 on the 80 x 25 text screen,
// which shows exactly text.
void expectEndScreen(const RunResult& result, const std::string& text) {
    EXPECT_FALSE(result.starved);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(machine.console.kind, ScreenKind::Text);
    EXPECT_EQ(machine.console.columns, 80);
    EXPECT_EQ(machine.console.rows, 25);
    EXPECT_EQ(textScreenUtf8(), text);
}

TEST(EndToEnd, WalkingTheArrowsToTheExitEndsWithTheCongratulation) {
    struct Case {
        double clock;
        const char* n;
        const char* m;
        const char* p;
    } cases[] = {{45296.07, "7", "5", "0.5"}, {3600.5, "39", "24", "0.9"}, {61.0, "1", "1", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        freshProgram();
        headlessSetClock(c.clock);
        answerDialogue(c.n, c.m, c.p, "t");
        scriptKey(" ");  // leaves the map
        headless.onWait = followArrows;
        expectEndScreen(headlessRun([] { return runGame(); }), "Gratuliere! :-) Sie haben den Ausgang gefunden\n");
        EXPECT_EQ(cursorRow(), 2);
        EXPECT_GE(view.camera.y, static_cast<float>(world.settings.m));
    }
}

TEST(EndToEnd, EscInTheMazeEndsOnAnEmptyScreen) {
    freshProgram();
    headlessSetClock(50000.0);
    answerDialogue("5", "4", "0.3", "T");
    scriptKey("x");  // any key leaves the map
    scriptKey(extendedKey(scan::up));
    scriptKey("\x1b");
    expectEndScreen(headlessRun([] { return runGame(); }), "");
}

}  // namespace
