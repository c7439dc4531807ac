// The program as a user meets it: a real window on an X server, read back
// pixel by pixel, driven by synthetic key presses and mouse events.
#include "pace_judge.h"
#include "program_test.h"
#include "sdl_under_test.h"

#include <X11/keysym.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;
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

class Desktop : public ProgramTest
{
protected:
    void expectCleanExit(seconds limit)
    {
        EXPECT_EQ(exitOutcome(program().process(), limit + sdlUnderTest().exitAllowance),
                  "exit status 0");
    }
};

// Set-up has already waited, at most ten seconds, for a window with exactly
// the caption.
TEST_F(Desktop, WindowHasItsCaptionAndSize)
{
    const WindowSize size = x().size(program().window());
    EXPECT_EQ(size.width, facts::windowWidth);
    EXPECT_EQ(size.height, facts::windowHeight);
}

TEST_F(Desktop, PictureShowsOutlineAndTranslucentCubesOnBlack)
{
    const auto picture = program().holdStillOnFreshWorld();
    ASSERT_TRUE(picture);

    EXPECT_TRUE(showsOutlineAndTranslucentCubes(*picture));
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

    const auto turned = dragAwayFrom(*level);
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

// A fresh seed has about 385 live cells, far apart: hundreds of separate
// cubes on the screen, some overlapping. One generation later most have died,
// as lone cells do, and a grown world runs together into few large shapes.
constexpr int freshSeedShapes = 200;

TEST_F(Desktop, ReturnReseedsThePausedWorld)
{
    const auto first = program().holdStillOnFreshWorld();
    ASSERT_TRUE(first);
    // The seed is the time in whole seconds: a reseed within the same
    // second would draw the same pattern again.
    sleepFor(milliseconds(1100));

    x().tapKey(XK_Return);
    const auto reseeded = program().nextStillPicture(*first);
    ASSERT_TRUE(reseeded) << "no new pattern, or the new one evolved while paused";
    EXPECT_GE(drawnShapes(*reseeded), freshSeedShapes) << "not a fresh seed's scattered cubes";
}

// Pauses the running world and sows a new seed; the result is its standing
// picture.
std::optional<Picture> pauseOnFreshSeed(ProgramOnScreen &program)
{
    program.x().tapKey(XK_space);
    const Picture stopped = program.grab();
    program.x().tapKey(XK_Return);
    return program.nextStillPicture(stopped);
}

// SDL takes a key's release and its next press within a few milliseconds for
// the keyboard's own repeat, and drops both: taps of one key go out apart.
void tapOver(XSession &x, unsigned long keysym, int taps)
{
    for (int tap = 0; tap < taps; ++tap) {
        x.tapKey(keysym);
        sleepFor(milliseconds(50));
    }
}

// The cases that judge the program's pace frame by frame, on its own clock,
// from the frames it logs (frame_log.cpp, preloaded), by the rule the page
// is judged by too (tests/web/harness/pace.js).
class Pace : public Desktop
{
protected:
    ChildProcess::EnvironmentChanges programEnvironment() override
    {
        const char *preloaded = std::getenv("LD_PRELOAD");
        std::string preload = FrameLog::preload();
        if (preloaded != nullptr && *preloaded != '\0') {
            preload += std::string(":") + preloaded;
        }
        return {{"LD_PRELOAD", preload}, {"CUBARIUM_FRAME_LOG", log_.path()}};
    }

    // The place in the log of the first frame whose loop pass read every
    // input sent so far: the server has handed it to the program once sync
    // returns, and the pass after the frame then being drawn drains it all.
    std::size_t afterInput()
    {
        x().sync();
        const std::size_t drawing = log_.frames().size();
        const auto deadline = Clock::now() + seconds(10);
        while (log_.frames().size() < drawing + 2 && Clock::now() < deadline) {
            sleepFor(milliseconds(20));
        }
        return drawing + 1;
    }

    // Judges the running world at `pace` from the input sent so far until
    // `wanted` intervals between generations have been judged, and frames
    // have told the pace from its neighbours; each time the world stands
    // still, a quarter of seeds do within three generations, on a new seed.
    // Leaves the world running.
    ::testing::AssertionResult generationsAtPace(int pace, int wanted, seconds limit)
    {
        std::vector<std::vector<LoggedFrame>> runs(1);
        std::size_t start = afterInput();
        const auto deadline = Clock::now() + limit;
        for (;;) {
            sleepFor(milliseconds(500));
            const std::vector<LoggedFrame> frames = log_.frames();
            if (frames.size() > start) {
                runs.back().assign(frames.begin() + static_cast<std::ptrdiff_t>(start),
                                   frames.end());
            }
            const PaceVerdict verdict = judgePace(pace, wanted, runs);
            if (!verdict.fault.empty()) {
                return ::testing::AssertionFailure() << "at " << pace << " ms: " << verdict.fault;
            }
            if (verdict.enough) {
                return ::testing::AssertionSuccess();
            }
            if (Clock::now() >= deadline) {
                return ::testing::AssertionFailure()
                       << "at " << pace << " ms, after " << limit.count()
                       << " s: " << verdict.intervals << " of " << wanted
                       << " intervals judged (a world that stands still), " << verdict.notSlower
                       << " frames that told the pace from a slower one, " << verdict.notFaster
                       << " from a faster one (frames too far apart)";
            }
            if (verdict.over) {
                // The seed is the time in whole seconds: the last one may
                // have been drawn less than a second ago.
                sleepFor(milliseconds(1100));
                if (!pauseOnFreshSeed(program())) {
                    return ::testing::AssertionFailure() << "no fresh seed";
                }
                x().tapKey(XK_space);
                start = afterInput();
                runs.emplace_back();
            }
        }
    }

private:
    FrameLog log_;
};

// The pace steps by 100 ms between 100 and 1000 ms, from 200 ms; Up also
// resumes a paused world, and so does Down, but at 1000 ms, where it pauses.
TEST_F(Pace, UpAndDownSetThePaceAndDownAtTheSlowestPauses)
{
    ASSERT_TRUE(program().holdStillOnFreshWorld());

    x().tapKey(XK_space);
    EXPECT_TRUE(generationsAtPace(facts::defaultPaceMs, 8, seconds(15)));

    // As light a world again.
    ASSERT_TRUE(pauseOnFreshSeed(program()));
    x().tapKey(XK_Up);
    EXPECT_TRUE(generationsAtPace(facts::defaultPaceMs - facts::paceStepMs, 8, seconds(15)));

    ASSERT_TRUE(pauseOnFreshSeed(program()));
    const int stepsToSlowest =
        (facts::slowestPaceMs - facts::defaultPaceMs + facts::paceStepMs) / facts::paceStepMs;
    tapOver(x(), XK_Down, stepsToSlowest);
    EXPECT_TRUE(generationsAtPace(facts::slowestPaceMs, 3, seconds(25)));

    // A generation has just come: the next is a second away.
    x().tapKey(XK_Down);
    const Picture paused = program().grab();
    EXPECT_FALSE(program().waitForChange(paused, milliseconds(3500)))
        << "Down at 1000 ms did not pause";
    // Only a paused world resumes on Space, and a fresh seed always changes
    // in its first generation.
    x().tapKey(XK_Return);
    const auto reseeded = program().nextStillPicture(paused);
    ASSERT_TRUE(reseeded);
    x().tapKey(XK_space);
    EXPECT_TRUE(program().waitForChange(*reseeded, milliseconds(2500)))
        << "Space did not resume the world Down had paused";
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

// On Windows, Alt+F4 closes the window (the Windows program alone: on Linux
// that is the window manager's part).
TEST_F(Desktop, AltF4EndsTheProgram)
{
    x().key(XK_Alt_L, true);
    x().tapKey(XK_F4);
    x().key(XK_Alt_L, false);
    x().sync();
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
            x.pointTo(window, pick(facts::windowWidth), pick(facts::windowHeight));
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
// and the zoom at 5.1 (from its nearest stop, five notches back). The press
// makes the server send a release whatever state the storm left the button
// in. The batch is well below the 128 events SDL 1.2 keeps in its queue.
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

// Whether the outline is whole in a window of this height and seen from the
// level: then the box reaches as far above the middle as below it, however
// far the spin has turned it.
bool levelAndWhole(const Box &box, int height)
{
    const int above = box.top;
    const int below = height - 1 - box.bottom;
    return above > 0 && below > 0 && std::abs(above - below) <= 3;
}

// Settles the view until it shows the settled state: level, and turning on
// its own. While the program still drains the storm, SDL drops whatever does
// not fit in its queue, the settling batch or part of it among them, and the
// storm's own drags turn the view too; sent again, the batch leaves the same
// state.
bool settleUntilSpinning(ProgramOnScreen &program, seconds limit)
{
    const int height = program.x().size(program.window()).height;
    const auto level = [height](const Box &box) { return levelAndWhole(box, height); };
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        settleAfterStorm(program.x());
        const auto settled = program.waitForOutlineBox(level, seconds(3));
        if (!settled) {
            continue;
        }
        const auto turned = program.waitForOutlineMove(*settled, seconds(1));
        const auto box = turned ? turned->boundsOf(outlineGrey) : std::nullopt;
        if (box && level(*box)) {
            return true;
        }
    }
    return false;
}

TEST_F(Desktop, SurvivesAnInputStorm)
{
    sendStorm(x(), program().window(), 5000);
    ASSERT_TRUE(settleUntilSpinning(program(), seconds(20))) << "the scene stopped after the storm";
    EXPECT_TRUE(program().waitForOutlineMove(program().grab(), changeLimit)) << "the spin stopped";

    x().tapKey(XK_Escape);
    expectCleanExit(exitLimit);
}

} // namespace
