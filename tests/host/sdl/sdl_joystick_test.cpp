// The window host's stick: SDL's virtual devices plugged in while the game
// runs, moved, pressed and pulled out again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "host/common/input_mapping.h"
#include "host/sdl/sdl_input.h"
#include "machine/host.h"
#include "machine/joystick.h"
#include "sdl_host_fixture.h"

namespace {

class SdlStick : public ::testing::Test {
protected:
    void SetUp() override {
        startTestHost();
        ASSERT_TRUE(SDL_WasInit(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER));
        machine.joystick = JoystickState{};
    }
    void TearDown() override { unplugAllVirtualSticks(); }

    // A gamepad SDL maps as a game controller: left stick and A, B.
    void plugInGamepad() {
        ASSERT_EQ(pad.plugIn(virtualGamepad("test gamepad")), "");
        settle();
    }
    // A joystick SDL has no mapping for.
    void plugInPlainStick() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
        desc.naxes = 3;
        desc.nbuttons = 4;
        desc.name = "test flight stick";
        ASSERT_EQ(pad.plugIn(desc), "");
        settle();
    }
    void unplug() { ASSERT_TRUE(pad.unplug()) << SDL_GetError(); }
    // Enough polls for the readings to reach a stick just taken up.
    static void settle() {
        for (int i = 0; i < 20; ++i) hostPollEvents();
    }
    // The readings of an axis, one read after another, until they stand
    // still; the first is where they stood before.
    static std::vector<int> readingsOnTheWay(int axis, int from) {
        std::vector<int> seen{from};
        for (int i = 0; i < 40; ++i) seen.push_back(joystickAxis(axis));
        return seen;
    }
    // No two reads apart by anything near the half range, which the game
    // would take the wrong way round.
    static void expectGlide(const std::vector<int>& seen, int to) {
        for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(std::abs(seen[i] - seen[i - 1]), 64) << "read " << i;
        EXPECT_EQ(seen.back(), to);
    }

    VirtualPad pad;
};

TEST(SdlStickReading, AxisRangeMapsLinearlyOntoTheGameRange) {
    EXPECT_EQ(stickAxisReading(-32768), 0);
    EXPECT_EQ(stickAxisReading(32767), 255);
    EXPECT_EQ(stickAxisReading(0), 127);
    EXPECT_EQ(stickAxisReading(-16384), 63);
    EXPECT_EQ(stickAxisReading(16384), 191);
}

// The page's readings of -1 .. 1, as the browser gives them.
TEST(SdlStickReading, PageDeflectionsBecomeSignedSixteenBits) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double deflection;
        int value;
    } cases[] = {
        {-1.0, -32768}, {1.0, 32767}, {0.0, -1},      {0.5, 16383}, {-0.5, -16385},
        {-7.0, -32768}, {7.0, 32767}, {-inf, -32768}, {inf, 32767}, {std::nan(""), -1},  // at rest
    };
    for (const Case& c : cases) EXPECT_EQ(signedDeflection(c.deflection), c.value) << c.deflection;
}

// --- a gamepad ---

TEST_F(SdlStick, GamepadPluggedInLaterGivesLeftStickAndButtonsAB) {
    EXPECT_EQ(joystickAxis(0), 0);  // nothing plugged in yet
    plugInGamepad();
    EXPECT_NE(sdlInput.pad, nullptr);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768);  // the other stick is not ours
    EXPECT_EQ(joystickAxis(0), 255);
    EXPECT_EQ(joystickAxis(1), 0);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_EQ(joystickAxis(0), 0);
    EXPECT_EQ(joystickAxis(1), 255);

    // A short press of A between two reads is reported once.
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    hostPollEvents();
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(joystickButton(1), 0);   // already up again
    EXPECT_EQ(joystickButton(0), -1);  // but the press was seen
    EXPECT_EQ(joystickButton(0), 0);
    EXPECT_EQ(joystickButton(4), 0);

    // B is "Knopf B": held and latched apart from A; X is nobody's.
    pad.button(SDL_CONTROLLER_BUTTON_X, true);
    pad.button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(joystickButton(5), -1);
    EXPECT_EQ(joystickButton(1), 0);
    EXPECT_EQ(joystickButton(4), -1);
    EXPECT_EQ(joystickButton(4), 0);
    EXPECT_EQ(joystickButton(0), 0);
}

// SDL recentres a stick that goes away at once; the game sees it come to
// rest in steps it can follow.
TEST_F(SdlStick, UnpluggingReleasesTheButtonsAndTheStickGlidesToRest) {
    plugInGamepad();
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -16384);
    pad.button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(joystickAxis(0), 255);
    EXPECT_EQ(joystickAxis(1), 63);
    EXPECT_EQ(joystickButton(5), -1);
    joystickButton(4);
    unplug();
    expectGlide(readingsOnTheWay(0, 255), 127);
    EXPECT_EQ(joystickAxis(1), 127);
    EXPECT_EQ(sdlInput.stick, nullptr);
    EXPECT_EQ(joystickButton(5), 0);
    EXPECT_EQ(joystickButton(4), 0);
    hostPollEvents();  // nothing to read from, no harm
}

// --- any other joystick ---

TEST_F(SdlStick, PlainJoystickGivesItsFirstTwoAxesAndButtons) {
    plugInPlainStick();
    EXPECT_EQ(sdlInput.pad, nullptr);
    pad.axis(0, -32768);
    pad.axis(1, 32767);
    pad.axis(2, 0);
    EXPECT_EQ(joystickAxis(0), 0);
    EXPECT_EQ(joystickAxis(1), 255);
    pad.button(2, true);  // a third button is nobody's
    EXPECT_EQ(joystickButton(0), 0);
    pad.button(0, true);
    EXPECT_EQ(joystickButton(0), -1);
    EXPECT_EQ(joystickButton(1), -1);
    pad.button(1, true);
    EXPECT_EQ(joystickButton(5), -1);
    EXPECT_EQ(joystickButton(4), -1);
}

TEST_F(SdlStick, TheFirstDevicePluggedInStaysInUse) {
    plugInPlainStick();
    SDL_JoystickID first = sdlInput.stickId;
    SDL_VirtualJoystickDesc desc = virtualGamepad("second gamepad");
    int second = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(second, 0);
    SDL_Joystick* secondStick = SDL_JoystickOpen(second);
    hostPollEvents();
    EXPECT_EQ(sdlInput.stickId, first);
    SDL_JoystickSetVirtualButton(secondStick, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(joystickButton(0), 0);
    // Once the first goes, the one still plugged in takes over.
    unplug();
    EXPECT_EQ(sdlInput.stickId, SDL_JoystickInstanceID(secondStick));
    SDL_JoystickClose(secondStick);
}

// The stick that takes over is held far over: the readings go there in
// steps the game can follow, then follow it directly.
TEST_F(SdlStick, AStickTakingOverIsReachedInSteps) {
    plugInGamepad();
    EXPECT_EQ(joystickAxis(0), 127);
    VirtualPad next;
    ASSERT_TRUE(next.attach(virtualGamepad("next gamepad"))) << SDL_GetError();
    next.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    next.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    hostPollEvents();
    EXPECT_EQ(joystickAxis(0), 127);  // still the first one's
    unplug();
    expectGlide(readingsOnTheWay(0, 127), 255);
    EXPECT_EQ(joystickAxis(1), 0);
    next.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(joystickAxis(0), 0);
    EXPECT_TRUE(next.pullOut()) << SDL_GetError();
}

}  // namespace
