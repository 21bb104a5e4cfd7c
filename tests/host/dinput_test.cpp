/*
 * Checks joystick input through the DirectInput-style interface, with a script standing in for the
 * hardware. The script is installed first, then an input system is created, then a device, which
 * has to be configured and acquired before its state can be read. Settings and backend are shared
 * by the whole process, so the fixture puts both back after a test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "backend.h"
#include "host/dinput.h"
#include "settings.h"
#include "support/test_dir.h"

namespace {

// A headless backend reading this input script.
void useScript(const std::string& script) {
    // The settings are reloaded once the variable is set, and the backend is reset after that so
    // that it starts from the new script.
    const std::string dir = makeTestDir("joy");
    std::ofstream(dir + "/input.txt") << script;
    setenv("ZINDLE_INPUT", (dir + "/input.txt").c_str(), 1);
    host::detail::reloadSettings();
    host::detail::resetBackend();
}

struct Joysticks : ::testing::Test {
    void TearDown() override {
        unsetenv("ZINDLE_INPUT");
        // Cleared for the sake of the test that sets a fault, which would otherwise make later
        // calls to createInputSystem fail.
        unsetenv("ZINDLE_FAULT");
        host::detail::reloadSettings();
        host::detail::resetBackend();
    }
};

}  // namespace

// Raw script values: inside the dead zone an axis reads centred, beyond it scaled to the range;
// buttons keep their raw numbers.
TEST_F(Joysticks, RawValuesScaledWithTheDeadZone) {
    useScript("0 joy 1 axis -16000 32767\n0 joy 1 button 8 down\n0 joy 1 button 1 down\n0 joy 1 button 1 up\n");
    std::unique_ptr<host::InputSystem> system;
    ASSERT_EQ(host::createInputSystem(0x0500, system), host::DiResult::DI_OK);
    // The script mentions joystick 1 alone, yet the count covers the indexes up to it, so 2 is the
    // first index not found.
    ASSERT_EQ(system->joystickCount(), 2);  // joysticks 0 and 1
    std::unique_ptr<host::InputDevice> j;
    EXPECT_EQ(system->createJoystick(2, j), host::DiResult::DIERR_NOTFOUND);
    ASSERT_EQ(system->createJoystick(1, j), host::DiResult::DI_OK);
    host::JoyState s{};
    EXPECT_EQ(j->getJoyState(s), host::DiResult::DIERR_NOTACQUIRED);
    ASSERT_EQ(j->setAxisRange(host::JoyAxis::X, -1000, 1000), host::DiResult::DI_OK);
    ASSERT_EQ(j->setAxisRange(host::JoyAxis::Y, -1000, 1000), host::DiResult::DI_OK);
    // A range whose ends are equal is refused, and the earlier range of -1000 to 1000 stays, as
    // the reading of 1000 below shows.
    EXPECT_EQ(j->setAxisRange(host::JoyAxis::Y, 5, 5), host::DiResult::DIERR_INVALIDPARAM);
    ASSERT_EQ(j->setDeadZone(host::JoyAxis::X, 5000), host::DiResult::DI_OK);
    // Dead zones count in ten-thousandths of the axis travel, so 10000 is the largest value taken.
    // The 5000 set for X covers half the travel: 16000 of 32768 is about 49 percent, just inside.
    EXPECT_EQ(j->setDeadZone(host::JoyAxis::Y, 10001), host::DiResult::DIERR_INVALIDPARAM);
    ASSERT_EQ(j->acquire(), host::DiResult::DI_OK);
    ASSERT_EQ(j->getJoyState(s), host::DiResult::DI_OK);
    EXPECT_EQ(s.x, 0);     // -16000 is inside half the range
    EXPECT_EQ(s.y, 1000);  // no dead zone on y
    // A pressed button sets the high bit. Button 1 went down and up again before the read, so it
    // shows as released.
    EXPECT_EQ(s.buttons[8], 0x80);
    EXPECT_EQ(s.buttons[1], 0);
    EXPECT_EQ(s.buttons[0], 0);
}

TEST_F(Joysticks, NoneWithoutScriptLinesAndNoSystemWithTheFault) {
    useScript("");
    std::unique_ptr<host::InputSystem> system;
    ASSERT_EQ(host::createInputSystem(0x0500, system), host::DiResult::DI_OK);
    EXPECT_EQ(system->joystickCount(), 0);
    setenv("ZINDLE_FAULT", "dinput-init", 1);
    host::detail::reloadSettings();
    EXPECT_EQ(host::createInputSystem(0x0300, system), host::DiResult::DIERR_GENERIC);
}
