// The program where there is no display, where the display goes away under
// it, and on the signals that end a session: how it ends, how soon, with
// which status and which line.
#include "exit_status.h"
#include "program_test.h"
#include "sdl_under_test.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr seconds noDisplayLimit{5};
constexpr seconds lostDisplayLimit{3};
constexpr seconds signalLimit{2};

const std::string ownPrefix = "cubarium: ";
const std::string lostLine = "cubarium: lost the connection to the display";

std::vector<std::string> nonEmptyLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text + '\n') {
        if (c != '\n') {
            line += c;
        } else if (!line.empty()) {
            lines.push_back(line);
            line.clear();
        }
    }
    return lines;
}

std::string lastLine(const std::string &text)
{
    const std::vector<std::string> lines = nonEmptyLines(text);
    return lines.empty() ? "" : lines.back();
}

bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Neither of the window systems, nor a driver chosen by hand.
ChildProcess::EnvironmentChanges withoutDisplay(const ChildProcess::EnvironmentChanges &extra)
{
    ChildProcess::EnvironmentChanges environment{{"DISPLAY", std::nullopt},
                                                 {"WAYLAND_DISPLAY", std::nullopt},
                                                 {"SDL_VIDEODRIVER", std::nullopt}};
    for (const auto &[name, value] : extra) {
        environment[name] = value;
    }
    return environment;
}

// A display number with no server behind it.
std::string deadDisplay()
{
    for (int number = 999;; ++number) {
        struct stat info;
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (stat(socket.c_str(), &info) != 0) {
            return ":" + std::to_string(number);
        }
    }
}

// Libraries may say their piece first; the program's own line comes last.
void expectStatusOneWithTheProgramsLineLast(const ChildProcess::EnvironmentChanges &environment)
{
    ChildProcess program(sdlUnderTest().command, withoutDisplay(environment));

    EXPECT_EQ(exitOutcome(program, noDisplayLimit + sdlUnderTest().startAllowance),
              "exit status 1");
    const std::string error = program.standardError();
    ASSERT_FALSE(error.empty());
    EXPECT_EQ(error.back(), '\n') << error;
    EXPECT_TRUE(startsWith(lastLine(error), ownPrefix)) << error;
    EXPECT_EQ(program.standardOutput(), "");
}

TEST(WithoutDisplay, DeadServer)
{
    expectStatusOneWithTheProgramsLineLast(
        {{"SDL_VIDEODRIVER", sdlUnderTest().displayDriver}, {"DISPLAY", deadDisplay()}});
}

TEST(WithoutDisplay, OffscreenDriver)
{
    expectStatusOneWithTheProgramsLineLast({{"SDL_VIDEODRIVER", "offscreen"}});
}

TEST(WithoutDisplay, DummyDriver)
{
    expectStatusOneWithTheProgramsLineLast({{"SDL_VIDEODRIVER", "dummy"}});
}

// What a terminal shows once the programs that ran on it have ended.
struct TerminalState {
    bool alternateScreen = false;
    bool cursorHidden = false;
    // The lines written on the main screen; what went to the alternate
    // screen went away with it.
    std::vector<std::string> lines;
};

void setPrivateModes(const std::string &parameters, bool set, TerminalState &state)
{
    std::size_t start = 1;
    while (start <= parameters.size()) {
        std::size_t end = parameters.find(';', start);
        end = end == std::string::npos ? parameters.size() : end;
        const std::string mode = parameters.substr(start, end - start);
        if (mode == "47" || mode == "1047" || mode == "1049") {
            state.alternateScreen = set;
        } else if (mode == "25") {
            state.cursorHidden = !set;
        }
        start = end + 1;
    }
}

// Plays a terminal's output back: the switches between the screens and of
// the cursor are followed, every other control sequence is skipped.
TerminalState replay(const std::string &output)
{
    constexpr char escape = '\x1b';
    constexpr char bell = '\a';
    TerminalState state;
    std::string line;
    std::size_t n = 0;
    auto at = [&output](std::size_t i) { return i < output.size() ? output[i] : '\0'; };
    while (n < output.size()) {
        const char c = output[n++];
        if (c == escape && at(n) == '[') {
            const std::size_t first = ++n;
            while (n < output.size() && (output[n] < '@' || output[n] > '~')) {
                ++n;
            }
            const std::string parameters = output.substr(first, n - first);
            const char final = at(n++);
            if (startsWith(parameters, "?") && (final == 'h' || final == 'l')) {
                setPrivateModes(parameters, final == 'h', state);
            }
        } else if (c == escape && at(n) == ']') {
            while (n < output.size() && output[n] != bell &&
                   !(output[n] == escape && at(n + 1) == '\\')) {
                ++n;
            }
            n += at(n) == bell ? 1 : 2;
        } else if (c == escape) {
            while (at(n) >= ' ' && at(n) <= '/') {
                ++n;
            }
            ++n;
        } else if (c == '\n') {
            if (!state.alternateScreen && !line.empty()) {
                state.lines.push_back(line);
            }
            line.clear();
        } else if (static_cast<unsigned char>(c) >= ' ' && !state.alternateScreen) {
            line += c;
        }
    }
    if (!line.empty()) {
        state.lines.push_back(line);
    }
    return state;
}

std::string visibleControls(const std::string &output)
{
    std::string text;
    for (const char c : output) {
        text += c == '\x1b' ? std::string("^[") : std::string(1, c);
    }
    return text;
}

struct TerminalRun {
    std::string ending;
    std::string output;
};

// Runs the program on a terminal of its own, 80 by 24, as from a text
// console or a remote shell without X.
TerminalRun runOnTerminal(const ChildProcess::EnvironmentChanges &environment, milliseconds limit)
{
    ChildProcess program({CUBARIUM_EXECUTABLE}, environment, ChildProcess::Terminal{24, 80});
    TerminalRun run;
    const auto deadline = Clock::now() + limit;
    // Reading ends when the last holder of the terminal has closed it.
    for (bool open = true; open && Clock::now() < deadline;) {
        pollfd ready{program.terminal(), POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t got = read(program.terminal(), buffer, sizeof buffer);
        if (got > 0) {
            run.output.append(buffer, static_cast<std::size_t>(got));
        }
        open = got > 0 || (got < 0 && errno == EINTR);
    }
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    const auto status = program.waitFor(std::max(left, milliseconds(0)));
    run.ending = status ? describeExit(*status) : "still running";
    return run;
}

// A text-mode driver may take the terminal while SDL looks for a display; it
// must give it back as it found it, and the program's line must be the last
// one left on it.
TEST(WithoutDisplay, TextTerminalIsLeftAsFound)
{
    const TerminalRun run = runOnTerminal(withoutDisplay({{"TERM", "xterm"}}), noDisplayLimit);

    EXPECT_EQ(run.ending, "exit status 1");
    const TerminalState shown = replay(run.output);
    const std::string output = visibleControls(run.output);
    EXPECT_FALSE(shown.alternateScreen) << output;
    EXPECT_FALSE(shown.cursorHidden) << output;
    ASSERT_FALSE(shown.lines.empty()) << output;
    EXPECT_TRUE(startsWith(shown.lines.back(), ownPrefix)) << output;
}

class OnScreen : public ProgramTest
{
protected:
    // Records how long the program took to end after `since`, or says that
    // it is still running.
    std::string endingWithin(seconds limit, Clock::time_point since)
    {
        const std::string ending =
            exitOutcome(program().process(), limit + sdlUnderTest().exitAllowance);
        RecordProperty("milliseconds_to_end",
                       static_cast<int>(
                           std::chrono::duration_cast<milliseconds>(Clock::now() - since).count()));
        return ending;
    }
};

class DisplayLost : public OnScreen
{
protected:
    // The server goes as in a crash. The test lets go of it first: its own
    // connection would break too.
    void killTheServerAndExpectAQuickEnd()
    {
        const char *server = std::getenv("XVFB_PID");
        ASSERT_NE(server, nullptr) << "no XVFB_PID: run the test under scripts/with-xvfb.sh";
        const pid_t xvfb = static_cast<pid_t>(std::atol(server));
        ASSERT_EQ(commandName(xvfb), "Xvfb") << "XVFB_PID=" << server;
        x().close();

        const auto killed = Clock::now();
        ASSERT_EQ(kill(xvfb, SIGKILL), 0);

        EXPECT_EQ(endingWithin(lostDisplayLimit, killed), "exit status 1");
        const std::string error = program().process().standardError();
        EXPECT_EQ(lastLine(error), lostLine) << error;
        EXPECT_EQ(program().process().standardOutput(), "");
    }
};

TEST_F(DisplayLost, WhileRunning)
{
    killTheServerAndExpectAQuickEnd();
}

TEST_F(DisplayLost, WhilePaused)
{
    ASSERT_TRUE(program().holdStillOnFreshWorld()) << "the picture kept changing while paused";
    x().button(1, false);
    x().sync();
    killTheServerAndExpectAQuickEnd();
}

TEST_F(DisplayLost, WhileDragging)
{
    const auto held = program().holdStillOnFreshWorld();
    ASSERT_TRUE(held);
    ASSERT_TRUE(dragAwayFrom(*held)) << "the drag did not turn the view";
    killTheServerAndExpectAQuickEnd();
}

// SDL turns these into its quit event, which ends the program as closing
// the window does.
class Signal : public OnScreen
{
protected:
    void expectCleanEndOn(int signal)
    {
        const auto sent = Clock::now();
        ASSERT_EQ(kill(program().process().pid(), signal), 0);

        EXPECT_EQ(endingWithin(signalLimit, sent), "exit status 0");
        EXPECT_EQ(program().process().standardError(), "");
        EXPECT_EQ(program().process().standardOutput(), "");
    }
};

TEST_F(Signal, TerminateEndsCleanly)
{
    expectCleanEndOn(SIGTERM);
}

TEST_F(Signal, InterruptEndsCleanly)
{
    expectCleanEndOn(SIGINT);
}

} // namespace
