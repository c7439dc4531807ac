// One real run of the program under memcheck: window, frames, input, and the
// way out through Escape and the exit handlers.
#include "program_on_screen.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using std::chrono::seconds;

// memcheck's own exit status when it found an error that no suppression
// covers; the program itself only ever ends with 0 or 1.
constexpr int memoryErrorStatus = 99;

TEST(UnderValgrind, RunWithInputHasNoMemoryError)
{
    ASSERT_EQ(access(VALGRIND_EXECUTABLE, X_OK), 0)
        << "valgrind (\"" << VALGRIND_EXECUTABLE
        << "\") cannot be run: install it (scripts/install-deps.sh test does) and configure again";
    Patience slow;
    slow.window = seconds(90);
    slow.firstFrame = seconds(60);
    ProgramOnScreen program({VALGRIND_EXECUTABLE, "--tool=memcheck", "--num-callers=40",
                             "--error-exitcode=" + std::to_string(memoryErrorStatus),
                             std::string("--suppressions=") + VALGRIND_SUPPRESSIONS,
                             CUBARIUM_EXECUTABLE},
                            slow, {{"LIBGL_ALWAYS_SOFTWARE", "1"}});
    ASSERT_TRUE(program.ready()) << program.process().standardError();
    XSession &x = program.x();

    x.tapKey(XK_Return);
    x.button(1, true);
    x.moveBy(40, 20);
    x.click(4);
    x.click(5);
    x.tapKey(XK_Home);
    x.button(1, false);
    x.tapKey(XK_Up);
    x.tapKey(XK_Down);
    x.sync();
    EXPECT_TRUE(program.waitForOutlineMove(program.grab(), seconds(60)));
    // Time for a few generations, and frames of them, under memcheck.
    sleepFor(seconds(2));

    x.tapKey(XK_Escape);
    EXPECT_EQ(exitOutcome(program.process(), seconds(90)), "exit status 0")
        << program.process().standardError();
}

} // namespace
