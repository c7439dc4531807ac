// The program as a user meets it: a real window on an X server, read back
// pixel by pixel, driven by synthetic key presses and mouse events.
#include "program_on_screen.h"

#include <X11/keysym.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr unsigned leftButton = 1;
constexpr unsigned wheelUp = 4;
constexpr unsigned wheelDown = 5;

constexpr seconds exitLimit{2};
// The pace is 200 ms: the next generation is due at once, give or take a
// busy machine.
constexpr milliseconds resumeLimit{1500};
constexpr seconds changeLimit{5};

class Desktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program_.emplace(std::vector<std::string>{CUBARIUM_EXECUTABLE}, Patience{});
        ASSERT_TRUE(program_->ready())
            << "no window named \"" << caption << "\" drew a frame; the program ended with "
            << exitOutcome(program_->process(), milliseconds(0)) << " and wrote on stderr:\n"
            << program_->process().standardError();
    }

    ProgramOnScreen &program() { return *program_; }
    XSession &x() { return program_->x(); }

    void expectCleanExit(seconds limit)
    {
        EXPECT_EQ(exitOutcome(program().process(), limit), "exit status 0");
    }

private:
    std::optional<ProgramOnScreen> program_;
};

// Set-up has already waited, at most ten seconds, for a window with exactly
// the caption.
TEST_F(Desktop, WindowHasItsCaptionAndSize)
{
    const WindowSize size = x().size(program().window());
    EXPECT_EQ(size.width, 1024);
    EXPECT_EQ(size.height, 768);
}

TEST_F(Desktop, PictureShowsOutlineAndTranslucentCubesOnBlack)
{
    const auto picture = program().holdStillOnFreshWorld();
    ASSERT_TRUE(picture);

    EXPECT_GT(picture->shareOf(black), 0.5);
    EXPECT_GT(picture->shareOf(outlineGrey), 0.001);
    const CubeColours colours = cubeColours(*picture);
    EXPECT_GT(colours.oneLayer, 200);
    // Where many faces overlap they may add up to it, but that is rare.
    EXPECT_LT(colours.fullStrength, colours.tinted / 100);
    EXPECT_GE(colours.dominant[0] + colours.dominant[1] + colours.dominant[2], 2)
        << "cubes of a single colour";
}

TEST_F(Desktop, SceneSpinsOnItsOwn)
{
    EXPECT_TRUE(program().waitForOutlineMove(program().grab(), changeLimit));
}

TEST_F(Desktop, PauseAndHeldButtonFreezeThePicture)
{
    const auto still = program().holdStillOnFreshWorld();
    ASSERT_TRUE(still) << "the picture kept changing while paused and held";
    sleepFor(seconds(1));
    EXPECT_TRUE(program().grab() == *still);
}

TEST_F(Desktop, DragTurnsTheViewAndHomeLevelsItBack)
{
    const auto level = program().holdStillOnFreshWorld();
    ASSERT_TRUE(level);

    for (int step = 0; step < 4; ++step) {
        x().moveBy(30, 15);
    }
    x().sync();
    const auto turned = program().waitForOutlineMove(*level, changeLimit);
    ASSERT_TRUE(turned) << "the drag did not turn the view";

    x().tapKey(XK_Home);
    EXPECT_TRUE(program().waitForPicture(*level, changeLimit))
        << "Home did not bring back the level view";
}

TEST_F(Desktop, WheelZoomsInAndOut)
{
    const auto start = program().holdStillOnFreshWorld();
    ASSERT_TRUE(start);
    const auto startBox = start->boundsOf(outlineGrey);
    ASSERT_TRUE(startBox);

    // One notch takes the eye from 5 to 4 units: the box looks a good
    // fifth larger; two back, at 6 units, it looks smaller than at first.
    x().click(wheelUp);
    EXPECT_TRUE(program().waitForOutlineBox(
        [&](const Box &box) {
            return box.width() > startBox->width() * 11 / 10 &&
                   box.height() > startBox->height() * 11 / 10;
        },
        changeLimit))
        << "wheel up did not enlarge the box";
    x().click(wheelDown);
    x().click(wheelDown);
    EXPECT_TRUE(program().waitForOutlineBox(
        [&](const Box &box) {
            return box.width() < startBox->width() * 19 / 20 &&
                   box.height() < startBox->height() * 19 / 20;
        },
        changeLimit))
        << "two notches down did not shrink the box below its first size";
}

TEST_F(Desktop, SpaceResumesTheEvolution)
{
    const auto paused = program().holdStillOnFreshWorld();
    ASSERT_TRUE(paused);

    x().tapKey(XK_space);
    // A fresh seed always changes in its first generation: lone cells die.
    EXPECT_TRUE(program().waitForChange(*paused, resumeLimit));
}

TEST_F(Desktop, ReturnReseedsThePausedWorld)
{
    const auto first = program().holdStillOnFreshWorld();
    ASSERT_TRUE(first);
    // The seed is the time in whole seconds: a reseed within the same
    // second would draw the same pattern again.
    sleepFor(milliseconds(1100));

    x().tapKey(XK_Return);
    const auto reseeded = program().nextStillPicture(*first);
    EXPECT_TRUE(reseeded) << "no new pattern, or the new one evolved while paused";
}

TEST_F(Desktop, EscapeEndsTheProgram)
{
    x().tapKey(XK_Escape);
    expectCleanExit(exitLimit);
}

TEST_F(Desktop, CloseRequestEndsTheProgram)
{
    x().requestClose(program().window());
    expectCleanExit(exitLimit);
}

TEST_F(Desktop, NormalRunPrintsNothing)
{
    const auto level = program().holdStillOnFreshWorld();
    ASSERT_TRUE(level);
    x().moveBy(20, 10);
    x().click(wheelUp);
    for (const unsigned long keysym : {XK_Home, XK_Up, XK_Down, XK_space, XK_Return}) {
        x().tapKey(keysym);
    }
    x().button(leftButton, false);
    x().sync();
    ASSERT_TRUE(program().waitForOutlineMove(program().grab(), changeLimit));

    x().tapKey(XK_Escape);
    expectCleanExit(exitLimit);
    EXPECT_EQ(program().process().standardOutput(), "");
}

// A burst of input far denser than any hand could make, in a fixed
// pseudo-random order: moves, drags, wheel turns, presses and releases out of
// order, and every key the program handles but Escape. The wheel turns
// mostly towards the viewer, so that the zoom ends near its nearest stop.
void sendStorm(XSession &x, Window window, int events)
{
    const unsigned long keys[] = {XK_Return, XK_space, XK_Up,       XK_Down, XK_Home,
                                  XK_a,      XK_F1,    XK_KP_Enter, XK_Left, XK_Tab};
    std::mt19937 random(20240601);
    auto pick = [&random](int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(random);
    };
    for (int event = 0; event < events; ++event) {
        switch (pick(6)) {
        case 0:
        case 1:
            x.pointTo(window, pick(1024), pick(768));
            break;
        case 2:
            x.button(leftButton, pick(2) == 0);
            break;
        case 3: {
            const unsigned wheel = pick(10) == 0 ? wheelDown : wheelUp;
            x.button(wheel, true);
            x.button(wheel, false);
            break;
        }
        case 4:
            x.button(static_cast<unsigned>(2 + pick(2)), pick(2) == 0);
            break;
        default: {
            const unsigned long keysym = keys[pick(std::size(keys))];
            x.key(keysym, true);
            x.key(keysym, false);
            break;
        }
        }
    }
    x.button(2, false);
    x.button(3, false);
    x.sync();
}

// Brings the view back to a known state after the storm: not held, level,
// and the zoom at 5.1 (from its nearest stop, five notches back). SDL 1.2
// keeps at most 128 events in its queue and drops the rest, so this goes
// out in one batch well below that, once the storm has been drained.
void settleAfterStorm(XSession &x)
{
    x.button(leftButton, true);
    x.button(leftButton, false);
    for (int notch = 0; notch < 20; ++notch) {
        x.button(wheelUp, true);
        x.button(wheelUp, false);
    }
    for (int notch = 0; notch < 5; ++notch) {
        x.button(wheelDown, true);
        x.button(wheelDown, false);
    }
    x.tapKey(XK_Home);
}

TEST_F(Desktop, SurvivesAnInputStorm)
{
    sendStorm(x(), program().window(), 5000);
    // One pass of the program drains its whole queue; this is time for
    // that one pass, on a busy machine, with a heavy world. Nothing on the
    // screen tells when it is done: the state after the storm is unknown.
    sleepFor(milliseconds(1500));
    settleAfterStorm(x());

    const auto settled = program().waitForOutlineMove(program().grab(), changeLimit);
    ASSERT_TRUE(settled) << "the picture stopped after the storm";
    EXPECT_TRUE(program().waitForOutlineMove(*settled, changeLimit)) << "the spin stopped";

    x().tapKey(XK_Escape);
    expectCleanExit(exitLimit);
}

} // namespace
