// One real run of the program under memcheck: window, frames, input, and the
// way out through Escape and the exit handlers.
#include "child_process.h"
#include "exit_status.h"
#include "picture.h"
#include "program_on_screen.h"
#include "x_session.h"

#include <X11/keysym.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// memcheck's own exit status when it found an error that no suppression
// covers; the program itself only ever ends with 0 or 1.
constexpr int memoryErrorStatus = 99;

// The processor time a process has used, all its threads together. Under
// memcheck the program needs some twenty seconds of it before its first
// frame, and a loaded machine hands it out slowly: a wait timed on the wall
// clock runs out while the program is merely starved. The waits here are
// timed on this clock, which a starved program slows with it.
class ProcessorTime
{
public:
    explicit ProcessorTime(pid_t pid) : path_("/proc/" + std::to_string(pid) + "/stat") {}

    // The last reading stays once the process has gone.
    milliseconds used()
    {
        std::ifstream file(path_);
        std::string line;
        if (std::getline(file, line)) {
            // The fields after the command's name, which is in brackets and
            // may hold spaces: the 12th and 13th are the user and system time.
            std::istringstream fields(line.substr(line.rfind(')') + 2));
            std::string skipped;
            for (int field = 0; field < 11; ++field) {
                fields >> skipped;
            }
            long long user = 0;
            long long system = 0;
            if (fields >> user >> system) {
                last_ = milliseconds((user + system) * 1000 / sysconf(_SC_CLK_TCK));
            }
        }
        return last_;
    }

private:
    std::string path_;
    milliseconds last_{0};
};

// A program that is blocked or stopped uses no processor time: a wait gives
// up once the program's clock has stood still this long on the wall clock.
// Under memcheck the running program never idles, since every frame is late.
constexpr milliseconds stoodStill = seconds(30);

// Polls `done` until it holds (true), or until the program has used `work`
// more processor time, several times what the step takes on an idle
// machine, or its clock has stood still (false).
bool within(ProcessorTime &clock, milliseconds work, const std::function<bool()> &done)
{
    const milliseconds limit = clock.used() + work;
    milliseconds last = clock.used();
    auto lastMoved = Clock::now();
    while (!done()) {
        const milliseconds now = clock.used();
        if (now >= limit) {
            return false;
        }
        if (now != last) {
            last = now;
            lastMoved = Clock::now();
        } else if (Clock::now() - lastMoved >= stoodStill) {
            return false;
        }
        sleepFor(milliseconds(50));
    }
    return true;
}

// Lets the program run on for `work` of its own processor time.
void runFor(ProcessorTime &clock, milliseconds work)
{
    within(clock, work, [] { return false; });
}

// The window, once it shows a drawn frame (the outline), with the pointer and
// the focus in it. The SDL may replace the window it opened first while it
// sets up GL; the search starts again then.
std::optional<Window> drawnWindow(XSession &x, ProcessorTime &clock)
{
    std::optional<Window> window;
    const auto drawn = [&] {
        if (!window) {
            window = x.findWindow(caption, milliseconds(0));
            if (!window) {
                return false;
            }
            x.enter(*window);
        }
        try {
            return showsAFrame(x.grab(*window));
        } catch (const WindowGone &) {
            window.reset();
            return false;
        }
    };
    if (!within(clock, seconds(120), drawn)) {
        return std::nullopt;
    }
    return window;
}

TEST(UnderValgrind, RunWithInputHasNoMemoryError)
{
    ASSERT_EQ(access(VALGRIND_EXECUTABLE, X_OK), 0)
        << "valgrind (\"" << VALGRIND_EXECUTABLE
        << "\") cannot be run: install it (scripts/install-deps.sh test does) and configure again";
    ChildProcess program({VALGRIND_EXECUTABLE, "--tool=memcheck", "--num-callers=40",
                          "--error-exitcode=" + std::to_string(memoryErrorStatus),
                          std::string("--suppressions=") + VALGRIND_SUPPRESSIONS,
                          CUBARIUM_EXECUTABLE},
                         {{"LIBGL_ALWAYS_SOFTWARE", "1"}});
    ProcessorTime clock(program.pid());
    XSession x;
    const auto window = drawnWindow(x, clock);
    ASSERT_TRUE(window) << "no drawn window; the program had used " << clock.used().count()
                        << " ms of processor time\n"
                        << program.standardError();
    const auto grab = [&] { return x.grab(*window); };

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
    // The program reads it all and draws on: the outline moves. A turn of a
    // few degrees moves hundreds of its pixels.
    const Picture before = grab();
    EXPECT_TRUE(within(clock, seconds(60), [&] { return outlineMoves(before, grab()) >= 100; }));
    // A few generations, and frames of them, under memcheck.
    runFor(clock, seconds(2));

    x.tapKey(XK_Escape);
    std::optional<int> status;
    within(clock, seconds(60),
           [&] { return (status = program.waitFor(milliseconds(0))).has_value(); });
    EXPECT_EQ(status ? describeExit(*status) : "still running", "exit status 0")
        << program.standardError();
}

} // namespace
