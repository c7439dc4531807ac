// The program on the desktops most people run today: a Wayland compositor,
// Weston here, with the program drawing natively on it or through XWayland
// under the compositor's own window manager.
#include "compositor.h"
#include "exit_status.h"
#include "program_test.h"

#include <X11/keysym.h>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr unsigned leftButton = 1;
constexpr seconds changeLimit{5};
constexpr seconds exitLimit{2};
// The program's window size and, once the display is gone, the time it has
// to end.
constexpr int windowWidth = facts::windowWidth;
constexpr int windowHeight = facts::windowHeight;
constexpr seconds goneLimit{3};

class InWeston : public ::testing::Test
{
protected:
    explicit InWeston(NestedWeston::Clients clients) : weston_(clients) {}

    void start(const ChildProcess::EnvironmentChanges &environment)
    {
        program_.emplace(weston_, std::vector<std::string>{CUBARIUM_EXECUTABLE}, environment);
        ASSERT_TRUE(program_->ready())
            << "no window drew a frame on Weston's output; the program ended with "
            << exitOutcome(program_->process(), milliseconds(0)) << " and wrote on stderr:\n"
            << program_->process().standardError() << "\nWeston's log:\n"
            << weston_.log();
    }

    void expectWeston()
    {
        ASSERT_TRUE(weston_.ready()) << "Weston's desktop did not show up; its log:\n"
                                     << weston_.log();
        weston_.focus();
    }

    NestedWeston &weston() { return weston_; }
    ProgramInWeston &program() { return *program_; }

private:
    NestedWeston weston_;
    std::optional<ProgramInWeston> program_;
};

class NativeWayland : public InWeston
{
protected:
    NativeWayland() : InWeston(NestedWeston::Clients::wayland) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(expectWeston());
        start(weston().waylandClient());
    }
};

class XWayland : public InWeston
{
protected:
    XWayland() : InWeston(NestedWeston::Clients::x11) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(expectWeston());
        const auto environment = weston().x11Client(seconds(10));
        ASSERT_TRUE(environment) << "Weston named no XWayland display; its log:\n"
                                 << weston().log();
        display_ = environment->at("DISPLAY").value();
        start(*environment);
    }

    const std::string &display() const { return display_; }

private:
    std::string display_;
};

void expectTheSceneSpinning(ProgramInWeston &program)
{
    EXPECT_EQ(program.place().width(), windowWidth);
    EXPECT_EQ(program.place().height(), windowHeight);
    EXPECT_TRUE(outlineMoveFrom(program.source(), program.grab(), changeLimit))
        << "the scene does not spin";

    const auto picture = program.holdStillOnFreshWorld();
    ASSERT_TRUE(picture) << "the picture kept changing while paused and held";
    EXPECT_TRUE(showsOutlineAndTranslucentCubes(*picture));
}

// Space pauses it and the held button stops the spin, Return reseeds it,
// Escape ends it.
void expectKeysReachIt(ProgramInWeston &program)
{
    const auto held = program.holdStillOnFreshWorld();
    ASSERT_TRUE(held) << "the picture kept changing while paused and held";
    // The seed is the time in whole seconds: this also puts the next reseed
    // in another second than the last.
    sleepFor(seconds(1));
    EXPECT_TRUE(program.grab() == *held) << "the picture changed while paused and held";

    program.x().tapKey(XK_Return);
    EXPECT_TRUE(program.nextStillPicture(*held))
        << "no new pattern, or the new one evolved while paused";

    program.x().tapKey(XK_Escape);
    EXPECT_EQ(exitOutcome(program.process(), exitLimit), "exit status 0");
}

TEST_F(NativeWayland, WindowOfItsSizeShowsTheSceneSpinning)
{
    expectTheSceneSpinning(program());
}

TEST_F(NativeWayland, KeysReachIt)
{
    expectKeysReachIt(program());
}

// Whatever status SDL gives when its display goes away, the program must not
// hang or crash.
void expectGoneWhenWestonEnds(NestedWeston &weston, ChildProcess &program, int signal)
{
    weston.signal(signal);
    const auto status = program.waitFor(goneLimit);
    ASSERT_TRUE(status) << "still running " << goneLimit.count() << " s after Weston ended";
    EXPECT_TRUE(WIFEXITED(*status)) << describeExit(*status);
}

TEST_F(NativeWayland, EndsWhenWestonIsKilled)
{
    expectGoneWhenWestonEnds(weston(), program().process(), SIGKILL);
}

TEST_F(NativeWayland, EndsWhenWestonIsTerminated)
{
    expectGoneWhenWestonEnds(weston(), program().process(), SIGTERM);
}

// The rows of the output just above the window, where a frame's title bar
// goes.
Box titleBar(const Box &window)
{
    constexpr int height = 24;
    return Box{window.left, window.top - height, window.right, window.top - 1};
}

TEST_F(XWayland, WindowIsFramedWithItsCaptionAndShowsTheSceneSpinning)
{
    const auto window = managedWindow(display(), caption);
    ASSERT_TRUE(window) << "no window named \"" << caption << "\" on " << display();
    EXPECT_TRUE(window->framed) << "the window manager did not put the window in a frame";
    EXPECT_EQ(window->size.width, windowWidth);
    EXPECT_EQ(window->size.height, windowHeight);
    const Picture bar = cropped(weston().grabOutput(), titleBar(program().place()));
    EXPECT_GT(bar.shareOf(black), 0.0) << "no title on the title bar";

    expectTheSceneSpinning(program());
}

TEST_F(XWayland, KeysReachIt)
{
    expectKeysReachIt(program());
}

// The close button is the right-most of the title bar's buttons, and the
// dark cross on it the right-most black there.
std::optional<std::pair<int, int>> closeButton(const Picture &output, const Box &window)
{
    const Box bar = titleBar(window);
    for (int x = bar.right; x >= bar.left; --x) {
        for (int y = bar.top; y <= bar.bottom; ++y) {
            if (output.pixels[static_cast<size_t>(y * output.width + x)] == black) {
                return std::pair{x, y};
            }
        }
    }
    return std::nullopt;
}

TEST_F(XWayland, CloseButtonEndsIt)
{
    const auto button = closeButton(weston().grabOutput(), program().place());
    ASSERT_TRUE(button) << "no close button over the window";
    weston().pointTo(button->first, button->second);
    program().x().click(leftButton);
    EXPECT_EQ(exitOutcome(program().process(), exitLimit), "exit status 0");
}

TEST_F(XWayland, LostXWaylandEndsItWithStatusOneAndALine)
{
    const auto server = weston().xwayland();
    ASSERT_TRUE(server) << "no XWayland server runs under Weston";
    kill(*server, SIGKILL);

    EXPECT_EQ(exitOutcome(program().process(), goneLimit), "exit status 1");
    EXPECT_EQ(program().process().standardError(),
              "cubarium: lost the connection to the display\n");
}

} // namespace
