// irrgarten-shot's command line: what a good one asks for, and every way
// of getting one wrong, which ends the recorder before it plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_words.h"
#include "options/shot_options.h"
#include "machine/keyboard.h"

namespace {

ShotOptions parse(std::vector<std::string> words) {
    words.insert(words.begin(), "irrgarten-shot");
    return parseWords(words, parseShotOptions);
}

const std::vector<std::string> needed = {"--clock", "45296.07", "--answers", "19,12,0.6,T", "--out", "shots"};

std::vector<std::string> withNeeded(std::vector<std::string> words) {
    words.insert(words.begin(), needed.begin(), needed.end());
    return words;
}

TEST(ShotOptions, AGoodCommandLineSaysWhatToPlay) {
    ShotOptions options = parse(withNeeded({"--keys", "space up*3 E ctrl-left esc"}));
    ASSERT_FALSE(options.early.leave) << options.early.err;
    EXPECT_EQ(options.clock, 45296.07);
    EXPECT_EQ(options.answers, (std::vector<std::string>{"19", "12", "0.6", "T"}));
    std::string up = extendedKey(scan::up);
    EXPECT_EQ(options.keys, (std::vector<std::string>{" ", up, up, up, "E", extendedKey(scan::ctrlLeft), "\x1b"}));
    EXPECT_EQ(options.out, "shots");
    // The = form, and a value given twice: the last one counts.
    options = parse({"--clock=0", "--answers=1,1,1,t", "--out=a", "--out", "b", "--clock", "86399.99"});
    ASSERT_FALSE(options.early.leave) << options.early.err;
    EXPECT_EQ(options.clock, 86399.99);
    EXPECT_EQ(options.out, "b");
    EXPECT_TRUE(options.keys.empty());
}

TEST(ShotOptions, ADemoIsRecordedOrPlayedOrTimed) {
    ShotOptions options = parse(withNeeded({"--record", "game.demo"}));
    ASSERT_FALSE(options.early.leave) << options.early.err;
    EXPECT_EQ(options.record, "game.demo");
    options = parse({"--demo", "game.demo", "--out", "shots"});
    ASSERT_FALSE(options.early.leave) << options.early.err;
    EXPECT_EQ(options.demo, "game.demo");
    EXPECT_EQ(options.out, "shots");
    options = parse({"--timedemo=game.demo"});
    ASSERT_FALSE(options.early.leave) << options.early.err;
    EXPECT_EQ(options.timedemo, "game.demo");
}

TEST(ShotOptions, EnlargeTakesAWholeNumberAndIsOneWithout) {
    EXPECT_EQ(parse(withNeeded({})).enlarge, 1);
    for (int factor : {1, 3, 16}) {
        ShotOptions options = parse(withNeeded({"--enlarge", std::to_string(factor)}));
        ASSERT_FALSE(options.early.leave) << options.early.err;
        EXPECT_EQ(options.enlarge, factor);
    }
    ShotOptions played = parse({"--demo", "a.demo", "--out", "shots", "--enlarge=2"});
    ASSERT_FALSE(played.early.leave) << played.early.err;
    EXPECT_EQ(played.enlarge, 2);
}

TEST(ShotOptions, HelpAndVersionLeaveWithStatusZero) {
    for (const char* word : {"--help", "-h"}) {
        ShotOptions options = parse({word});
        EXPECT_TRUE(options.early.leave);
        EXPECT_EQ(options.early.status, 0);
        EXPECT_EQ(options.early.out.rfind("usage: irrgarten-shot --clock SECONDS", 0), 0u);
        for (const char* part : {"--answers N,M,P,T", "--keys", "--out DIR", "--record FILE", "--demo FILE",
                                 "--timedemo FILE", "ctrl-left", "NAME*K", "Exit status"})
            EXPECT_NE(options.early.out.find(part), std::string::npos) << part;
        EXPECT_TRUE(options.early.err.empty());
    }
    for (const char* word : {"--version", "-V"}) {
        ShotOptions options = parse({word});
        EXPECT_TRUE(options.early.leave);
        EXPECT_EQ(options.early.status, 0);
        EXPECT_EQ(options.early.out, std::string("irrgarten-shot ") + IRRGARTEN_VERSION + "\n");
    }
}

struct Wrong {
    std::vector<std::string> words;
    std::string said;
};

TEST(ShotOptions, AWrongOptionOrValueLeavesWithStatusTwoNamingIt) {
    const std::string tooMany = "up*100000 " + [] {
        std::string more;
        for (int i = 0; i < 20; ++i) more += "down*100000 ";
        return more;
    }();
    const Wrong cases[] = {
        {{}, "--clock, --answers and --out are needed"},
        {{"--clock", "1", "--answers", "1,1,1,t"}, "--clock, --answers and --out are needed"},
        {withNeeded({"--bogus"}), "unknown option '--bogus'"},
        {withNeeded({"-k"}), "unknown option '-k'"},
        {withNeeded({"shots"}), "unexpected argument 'shots'"},
        {withNeeded({"--keys"}), "option '--keys' needs a value \"KEY ...\""},
        {{"--clock"}, "option '--clock' needs a value SECONDS"},
        {withNeeded({"--clock", "86400"}), "bad --clock '86400': seconds from 0 to below 86400"},
        {withNeeded({"--clock", "-1"}), "bad --clock '-1': seconds from 0 to below 86400"},
        {withNeeded({"--clock", "nan"}), "bad --clock 'nan': seconds from 0 to below 86400"},
        {withNeeded({"--clock", "12:00"}), "bad --clock '12:00': seconds from 0 to below 86400"},
        {withNeeded({"--answers", "1,2,3"}), "--answers needs four answers N,M,P,T"},
        {withNeeded({"--answers", "1,2,3,4,5"}), "--answers needs four answers N,M,P,T"},
        {withNeeded({"--out", ""}), "--out needs a folder"},
        {withNeeded({"--keys", "up jump"}), "unknown key name 'jump'"},
        {withNeeded({"--keys", "up*0"}), "bad repeat count in 'up*0': K is a whole number from 1 to 100000"},
        {withNeeded({"--keys", "up*100001"}), "bad repeat count in 'up*100001': K is a whole number from 1 to 100000"},
        {withNeeded({"--keys", "up*2x"}), "bad repeat count in 'up*2x': K is a whole number from 1 to 100000"},
        {withNeeded({"--keys", tooMany}), "more than 2000000 keys"},
        {withNeeded({"--help=1"}), "option '--help' takes no value"},
        {{"--version", "--clock", "x"}, "bad --clock 'x': seconds from 0 to below 86400"},
        {{"--demo", "a.demo"}, "--demo needs --out"},
        {{"--timedemo", "a.demo", "--out", "shots"}, "--timedemo writes no pictures: no --out"},
        {{"--demo", "a.demo", "--timedemo", "b.demo"},
         "--demo or --timedemo plays a demo alone, without --clock, --answers, --keys or --record"},
        {withNeeded({"--demo", "a.demo"}),
         "--demo or --timedemo plays a demo alone, without --clock, --answers, --keys or --record"},
        {{"--timedemo", "a.demo", "--keys", "up"},
         "--demo or --timedemo plays a demo alone, without --clock, --answers, --keys or --record"},
        {withNeeded({"--record"}), "option '--record' needs a value FILE"},
        {withNeeded({"--enlarge", "0"}), "bad --enlarge '0': a whole number from 1 to 16"},
        {withNeeded({"--enlarge", "17"}), "bad --enlarge '17': a whole number from 1 to 16"},
        {withNeeded({"--enlarge", "2.5"}), "bad --enlarge '2.5': a whole number from 1 to 16"},
        {withNeeded({"--enlarge=-3"}), "bad --enlarge '-3': a whole number from 1 to 16"},
        {{"--timedemo", "a.demo", "--enlarge", "2"}, "--timedemo writes no pictures: no --enlarge"},
    };
    for (const Wrong& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words).substr(0, 200));
        ShotOptions options = parse(c.words);
        EXPECT_TRUE(options.early.leave);
        EXPECT_EQ(options.early.status, 2);
        EXPECT_TRUE(options.early.out.empty());
        EXPECT_EQ(options.early.err,
                  "irrgarten-shot: " + c.said +
                      "\nusage: irrgarten-shot --clock SECONDS --answers N,M,P,T [--keys \"space E up*5 ...\"] "
                      "[--record FILE] --out DIR  (irrgarten-shot --help tells more)\n");
    }
}

TEST(ShotOptions, AStickScriptGivesReadingsButtonsPollsAndClockMoves) {
    ShotOptions options = parse(withNeeded({"--stick", "127,127*130 0,255,a*3  255,0,ba +0.25 63,191,- 1,2*1"}));
    ASSERT_FALSE(options.early.leave) << options.early.err;
    EXPECT_TRUE(options.stickGiven);
    auto step = [](int x, int y, bool a, bool b, long polls, int clock) {
        return std::vector<long>{x, y, a, b, polls, clock};
    };
    std::vector<std::vector<long>> steps;
    for (const StickStep& s : options.stick) steps.push_back(step(s.x, s.y, s.a, s.b, s.polls, s.clockAdvance));
    EXPECT_EQ(steps,
              (std::vector<std::vector<long>>{step(127, 127, false, false, 130, 0), step(0, 255, true, false, 3, 0),
                                              step(255, 0, true, true, 1, 0), step(127, 127, false, false, 1, 25),
                                              step(63, 191, false, false, 1, 0), step(1, 2, false, false, 1, 0)}));
    // Without --stick the game has no stick script at all; an empty one
    // is a stick that never moves.
    EXPECT_FALSE(parse(needed).stickGiven);
    options = parse(withNeeded({"--stick", ""}));
    ASSERT_FALSE(options.early.leave) << options.early.err;
    EXPECT_TRUE(options.stickGiven);
    EXPECT_TRUE(options.stick.empty());
    EXPECT_NE(parse({"--help"}).early.out.find("--stick \"X,Y,AB*N ...\""), std::string::npos);
}

TEST(ShotOptions, AWrongStickStepLeavesWithStatusTwoNamingIt) {
    const std::string step =
        ": X,Y[,BUTTONS][*COUNT] with readings 0 to 255, buttons a, b, ab or -, COUNT 1 to 1000000";
    const std::string clock = ": +SECONDS from 0.01 to below 86400";
    const Wrong cases[] = {
        {withNeeded({"--stick", "256,0"}), "bad stick step '256,0'" + step},
        {withNeeded({"--stick", "-1,0"}), "bad stick step '-1,0'" + step},
        {withNeeded({"--stick", "12"}), "bad stick step '12'" + step},
        {withNeeded({"--stick", "1,2,3,4"}), "bad stick step '1,2,3,4'" + step},
        {withNeeded({"--stick", "1,2,"}), "bad stick step '1,2,'" + step},
        {withNeeded({"--stick", "1,2,c"}), "bad stick step '1,2,c'" + step},
        {withNeeded({"--stick", "1,2,aa"}), "bad stick step '1,2,aa'" + step},
        {withNeeded({"--stick", "1,2*0"}), "bad stick step '1,2*0'" + step},
        {withNeeded({"--stick", "1,2*1000001"}), "bad stick step '1,2*1000001'" + step},
        {withNeeded({"--stick", "1,2*"}), "bad stick step '1,2*'" + step},
        {withNeeded({"--stick", "x,2"}), "bad stick step 'x,2'" + step},
        {withNeeded({"--stick", "1,2 +0"}), "bad clock move '+0'" + clock},
        {withNeeded({"--stick", "+86400"}), "bad clock move '+86400'" + clock},
        {withNeeded({"--stick", "+"}), "bad clock move '+'" + clock},
        {withNeeded({"--stick", "+1s"}), "bad clock move '+1s'" + clock},
        {{"--demo", "a.demo", "--out", "shots", "--stick", "1,2"},
         "--demo or --timedemo plays a demo alone, without --stick"},
        {withNeeded({"--stick"}), "option '--stick' needs a value \"X,Y,AB*N ...\""},
    };
    for (const Wrong& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words).substr(0, 200));
        ShotOptions options = parse(c.words);
        EXPECT_TRUE(options.early.leave);
        EXPECT_EQ(options.early.status, 2);
        EXPECT_EQ(options.early.err.substr(0, options.early.err.find('\n')), "irrgarten-shot: " + c.said);
    }
}

}  // namespace
