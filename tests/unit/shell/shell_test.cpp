// The program's entry, run in a child process against a scripted clock and
// event queue, with recording stand-ins for SDL, GL, the domain and the
// camera: what the shell makes them do, in the order that can be seen, and
// the GL state under which it has the scene drawn.
#include "call_log.h"
#include "case_name.h"
#include "events.h"
#include "gl_double.h"
#include "recording_objects.h"
#include "shell_harness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

const std::string clockReading = "SDL_GetTicks()";
const std::string clearBoth = "glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT)";
const std::string swap = "SDL_GL_SwapBuffers()";
const std::string underState = " under ";

// Joins call lists in the order they are expected. The first list is taken by value, so the shared
// constants used as operands stay unchanged.
Calls operator+(Calls first, const Calls &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The calls of `calls` that are among `kept`, in their order.
Calls only(const Calls &calls, const Calls &kept)
{
    Calls found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found), [&](const auto &c) {
        return std::find(kept.begin(), kept.end(), c) != kept.end();
    });
    return found;
}

// What every frame is drawn under: the projection, the depth test and the
// blending that start-up sets, and the camera's view and then the spin.
DrawingState sceneAt(double angle)
{
    DrawingState scene;
    scene.projection = perspective(35.0, 1024.0 / 768.0, 1.0, 1000.0);
    scene.modelView = cameraView() * rotation(angle, 0.0, 0.0, 1.0);
    scene.enabled = {GL_DEPTH_TEST, GL_BLEND};
    scene.blendSource = GL_SRC_ALPHA;
    scene.blendDestination = GL_ONE_MINUS_SRC_ALPHA;
    return scene;
}

// A frame: both buffers cleared, the box and then the cubes drawn under the
// scene's state, and the whole presented.
Calls frame(double angle)
{
    const std::string under = underState + describe(sceneAt(angle));
    return {clearBoth, "domain.drawDomain()" + under, "domain.fillWithCubes()" + under, swap};
}

// A call without the GL state it was drawn under.
std::string withoutState(const std::string &c)
{
    return c.substr(0, c.find(underState));
}

// A pass's timed calls in a word or two: "slept N", "drawn" or
// "drawn+generation", whatever the spin; calls that fit none of these shapes
// come back whole.
std::string outcomeOf(const Pass &pass)
{
    const Calls &t = pass.timed;
    if (t.size() == 2 && t[0] == clockReading && t[1].compare(0, 10, "SDL_Delay(") == 0) {
        return "slept " + t[1].substr(10, t[1].size() - 11);
    }
    Calls shape;
    std::transform(t.begin(), t.end(), std::back_inserter(shape), withoutState);
    const Calls drawnFrame = {clearBoth, "domain.drawDomain()", "domain.fillWithCubes()", swap};
    if (shape == Calls{clockReading} + drawnFrame) {
        return "drawn";
    }
    if (shape == Calls{clockReading, "domain.simuleNext()"} + drawnFrame) {
        return "drawn+generation";
    }
    std::string text;
    for (const std::string &c : t) {
        text += c + "; ";
    }
    return text;
}

// Gives one entry per pass, so a comparison also checks how many passes the run made.
std::vector<std::string> outcomesOf(const ShellRun &run)
{
    std::vector<std::string> outcomes;
    for (const Pass &pass : passesOf(run)) {
        outcomes.push_back(outcomeOf(pass));
    }
    return outcomes;
}

// The GL state of every drawing of the box and of the cubes, in every frame
// drawn, the first one of start-up included.
Calls scenesOf(const ShellRun &run)
{
    Calls scenes;
    for (const std::string &c : run.calls) {
        const size_t at = c.find(underState);
        if (at != std::string::npos) {
            scenes.push_back(c.substr(at + underState.size()));
        }
    }
    return scenes;
}

Calls scenesAt(const std::vector<double> &angles)
{
    Calls scenes;
    for (const double angle : angles) {
        scenes.push_back(describe(sceneAt(angle)));
        scenes.push_back(describe(sceneAt(angle)));
    }
    return scenes;
}

// The angles after frames that each come `elapsed` ms after the one before,
// none of them held: the first frame's 0 and then 0.02 degrees per ms.
std::vector<double> freeSpin(const std::vector<Uint32> &elapsed)
{
    std::vector<double> angles{0.0};
    for (const Uint32 ms : elapsed) {
        // The elapsed times are those between drawn frames; a pass that sleeps adds no entry of
        // its own. For 200 and 30 the angles are 0, 4 and 4.6.
        angles.push_back(angles.back() + 0.02 * static_cast<double>(ms));
    }
    return angles;
}

// For runs that should still be looping when the scripted clock runs out. A different ending fails
// the test and shows the child's error output, but the run is still returned, so the caller's own
// checks report too.
ShellRun runToScriptEnd(const ShellScript &script)
{
    const ShellRun run = runShell(script);
    EXPECT_EQ(run.ending, scriptEnded()) << run.err;
    return run;
}

// Advances count from one clock reading to the next, not from the start: 200 and 30 give readings
// of 1000, 1000, 1200 and 1230.
ShellScript passes(Uint32 pace, const std::vector<Uint32> &advances)
{
    ShellScript script;
    script.pace(pace).startAt(1000);
    for (const Uint32 ms : advances) {
        script.pass(ms);
    }
    return script;
}

// Pinned are the orders that show: SDL is up before anything else and names
// the window before it opens; the connection is watched once the window is
// open; the objects exist and the world is seeded before the first frame,
// which is drawn before the clock starts; events wait for the first pass.
TEST(ShellStartUp, OpensTheWindowDrawsAFirstFrameAndReadsNoEventBeforeTheFirstPass)
{
    const ShellRun run = runToScriptEnd(ShellScript()
                                            .arguments({"cubarium", "--fullscreen", "extra"})
                                            .queue(keyDown(SDLK_SPACE))
                                            .startAt(1000)
                                            .pass(10));

    const Calls startUp = startUpOf(run);
    const std::string init = "SDL_Init(SDL_INIT_VIDEO)";
    const std::string caption = "SDL_WM_SetCaption(\"Cubarium v2 - By Vurn\",NULL)";
    const std::string window = "SDL_SetVideoMode(1024,768,32,SDL_OPENGL)";
    const std::string watch = "XSetIOErrorHandler(handler)";
    ASSERT_FALSE(startUp.empty());
    EXPECT_EQ(startUp.front(), init);
    EXPECT_EQ(only(startUp, {init, caption, window, watch}), (Calls{init, caption, window, watch}));
    for (const Calls &made : {Calls{"TrackBallCamera()", clearBoth},
                              Calls{"GameOfLife()", "domain.initDomain()", clearBoth}}) {
        EXPECT_EQ(only(startUp, made), made);
    }
    const Calls firstFrame = frame(0) + Calls{clockReading, clockReading};
    ASSERT_GE(startUp.size(), firstFrame.size());
    EXPECT_EQ(Calls(startUp.end() - static_cast<long>(firstFrame.size()), startUp.end()),
              firstFrame);
    const std::vector<Pass> p = passesOf(run);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].dispatched, Calls{"domain.switchStatus()"});
    EXPECT_EQ(p[0].timed, (Calls{clockReading, "SDL_Delay(20)"}));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST(ShellLoop, DrawnPassStepsTheWorldThenDrawsItSpun)
{
    const ShellRun run = runToScriptEnd(passes(200, {200, 30}));

    const std::vector<double> angles = freeSpin({200, 30});
    const std::vector<Pass> p = passesOf(run);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].timed, (Calls{clockReading, "domain.simuleNext()"} + frame(angles[1])));
    EXPECT_EQ(p[1].timed, (Calls{clockReading} + frame(angles[2])));
}

// Each advance makes one pass, and the outcomes name the result of each in the words of outcomeOf,
// so both lists have the same length.
struct TimingCase {
    const char *name;
    Uint32 pace;
    std::vector<Uint32> advances;
    std::vector<std::string> outcomes;
};

class Timing : public testing::TestWithParam<TimingCase>
{
};

TEST_P(Timing, PassesDrawSleepAndComputeAsDue)
{
    const TimingCase &c = GetParam();
    EXPECT_EQ(outcomesOf(runToScriptEnd(passes(c.pace, c.advances))), c.outcomes);
}

// Two intervals are at work: 30 ms since the last drawn frame, and the pace since the last due
// generation. In the floor case the passes come 10, 20, 29 and 30 ms after the start, so the
// sleeps shrink from 20 to 10 to 1. In the lateness case the generation at 250 restarts its
// interval: 180 ms later is too early, though the 50 ms of delay would have made up 230, and 210
// is due. In the waiting case 200 ms is reached just 1 ms after a frame, so the generation is held
// back until the frame at 229.
INSTANTIATE_TEST_SUITE_P(
    ShellLoop, Timing,
    testing::Values(
        TimingCase{"FrameAfter0msSleeps30", 200, {0}, {"slept 30"}},
        TimingCase{"FrameAfter29msSleeps1", 200, {29}, {"slept 1"}},
        TimingCase{"FrameAfter30msIsDrawn", 200, {30}, {"drawn"}},
        TimingCase{"FloorCountsFromTheLastDrawnFrame",
                   200,
                   {10, 10, 9, 1},
                   {"slept 20", "slept 10", "slept 1", "drawn"}},
        TimingCase{"ExactlyThePaceIsDue", 200, {170, 30}, {"drawn", "drawn+generation"}},
        TimingCase{"OneMillisecondShortIsNotDue",
                   200,
                   {169, 30, 30},
                   {"drawn", "drawn", "drawn+generation"}},
        TimingCase{"LatenessIsNotCarriedOver",
                   200,
                   {250, 180, 30},
                   {"drawn+generation", "drawn", "drawn+generation"}},
        TimingCase{"OneGenerationPerFrameAtMost", 200, {1000, 30}, {"drawn+generation", "drawn"}},
        TimingCase{"GenerationsWaitForADrawnPass",
                   200,
                   {199, 1, 28, 1},
                   {"drawn", "slept 29", "slept 1", "drawn+generation"}},
        TimingCase{"PaceOf100At30msFramesGivesOneIn120",
                   100,
                   {30, 30, 30, 30, 30, 30, 30, 30},
                   {"drawn", "drawn", "drawn", "drawn+generation", "drawn", "drawn", "drawn",
                    "drawn+generation"}}),
    CaseName());

TEST(ShellLoop, PauseSkipsGenerationsWhileFramesAndSpinGoOn)
{
    const ShellRun run = runToScriptEnd(ShellScript()
                                            .pace(200)
                                            .startAt(1000)
                                            .queue(keyDown(SDLK_SPACE))
                                            .pass(200)
                                            .pass(100)
                                            .queue(keyDown(SDLK_SPACE))
                                            .pass(50)
                                            .pass(50));

    // The paused pass at 1200 restarts the interval: 1300 is not due, and
    // after the resume the generation comes one pace after 1200.
    EXPECT_EQ(outcomesOf(run),
              (std::vector<std::string>{"drawn", "drawn", "drawn", "drawn+generation"}));
    const std::vector<Pass> p = passesOf(run);
    EXPECT_EQ(p[0].dispatched, Calls{"domain.switchStatus()"});
    EXPECT_EQ(p[2].dispatched, Calls{"domain.switchStatus()"});
    EXPECT_EQ(scenesOf(run), scenesAt(freeSpin({200, 100, 50, 50})));
}

TEST(ShellSpin, GrowsByTheElapsedTimeWithoutBound)
{
    const std::vector<Uint32> advances = {30, 45, 1000, 18000, 9000};

    const ShellRun run = runToScriptEnd(passes(200, advances));

    EXPECT_EQ(scenesOf(run), scenesAt(freeSpin(advances)));
}

TEST(ShellSpin, StandsStillWhileHeldAndGoesOnWithoutAJump)
{
    const ShellRun run = runToScriptEnd(ShellScript()
                                            .startAt(1000)
                                            .pass(30)
                                            .queue(buttonDown(SDL_BUTTON_LEFT))
                                            .pass(30)
                                            .pass(500)
                                            .queue(buttonUp(SDL_BUTTON_LEFT))
                                            .pass(40));

    const double beforeHold = 0.02 * 30.0;
    EXPECT_EQ(scenesOf(run),
              scenesAt({0.0, beforeHold, beforeHold, beforeHold, beforeHold + 0.02 * 40.0}));
}

// The clock starts 16 ms before it wraps; unsigned differences keep the frame
// floor, the pace and the spin right across the wrap.
TEST(ShellLoop, ClockWrapAroundKeepsBothIntervalsAndTheSpin)
{
    const ShellRun run = runToScriptEnd(
        ShellScript().pace(200).startAt(0xFFFFFFF0u).pass(20).pass(10).pass(170).pass(30));

    EXPECT_EQ(outcomesOf(run),
              (std::vector<std::string>{"slept 10", "drawn", "drawn+generation", "drawn"}));
    EXPECT_EQ(scenesOf(run), scenesAt(freeSpin({30, 170, 30})));
}

// The dispatched calls are the complete list for the pass; an empty one means that the event must
// be ignored.
struct DispatchCase {
    const char *name;
    SDL_Event event;
    Calls dispatched;
};

class Dispatch : public testing::TestWithParam<DispatchCase>
{
};

TEST_P(Dispatch, RoutesTheEvent)
{
    const DispatchCase &c = GetParam();
    // The pass comes 10 ms after the start, below the 30 ms of a frame, so no drawing mixes with
    // the calls under test.
    const ShellRun run = runToScriptEnd(ShellScript().startAt(1000).queue(c.event).pass(10));

    const std::vector<Pass> p = passesOf(run);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].dispatched, c.dispatched);
    // Whatever the event was, the pass still sleeps out its remaining 20 ms: input does not bring
    // a frame forward.
    EXPECT_EQ(p[0].timed, (Calls{clockReading, "SDL_Delay(20)"}));
}

// Key presses alone are expected at the camera; the release cases below have empty lists.
Calls toCameraKeyboard(SDLKey sym)
{
    return {call("camera.OnKeyboard", SDL_KEYDOWN, sym)};
}

INSTANTIATE_TEST_SUITE_P(
    Shell, Dispatch,
    testing::Values(
        DispatchCase{"ReturnReseeds", keyDown(SDLK_RETURN), {"domain.initDomain()"}},
        DispatchCase{
            "ShiftReturnReseeds", keyDown(SDLK_RETURN, KMOD_LSHIFT), {"domain.initDomain()"}},
        DispatchCase{"SpaceSwitchesPause", keyDown(SDLK_SPACE), {"domain.switchStatus()"}},
        DispatchCase{"UpQuickens", keyDown(SDLK_UP), {"domain.decLifeTime()"}},
        DispatchCase{"DownSlows", keyDown(SDLK_DOWN), {"domain.incLifeTime()"}},
        DispatchCase{"HomeGoesToCamera", keyDown(SDLK_HOME), toCameraKeyboard(SDLK_HOME)},
        DispatchCase{"KeypadEnterGoesToCamera", keyDown(SDLK_KP_ENTER),
                     toCameraKeyboard(SDLK_KP_ENTER)},
        DispatchCase{"LetterGoesToCamera", keyDown(SDLK_a), toCameraKeyboard(SDLK_a)},
        DispatchCase{"LeftArrowGoesToCamera", keyDown(SDLK_LEFT), toCameraKeyboard(SDLK_LEFT)},
        // Closing the window on Alt+F4 is the window manager's part on Linux.
        DispatchCase{"AltF4GoesToCamera", keyDown(SDLK_F4, KMOD_LALT), toCameraKeyboard(SDLK_F4)},
        DispatchCase{"MotionGoesToCamera", motion(3, -4), {"camera.OnMouseMotion(3,-4)"}},
        DispatchCase{"ButtonPressGoesToCamera",
                     buttonDown(SDL_BUTTON_LEFT),
                     {call("camera.OnMouseButton", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)}},
        DispatchCase{"ButtonReleaseGoesToCamera",
                     buttonUp(SDL_BUTTON_RIGHT),
                     {call("camera.OnMouseButton", SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT)}},
        DispatchCase{"WheelGoesToCamera",
                     buttonDown(SDL_BUTTON_WHEELDOWN),
                     {call("camera.OnMouseButton", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELDOWN)}},
        DispatchCase{"ReturnReleaseIsIgnored", keyUp(SDLK_RETURN), {}},
        DispatchCase{"EscapeReleaseIsIgnored", keyUp(SDLK_ESCAPE), {}},
        DispatchCase{"LetterReleaseIsIgnored", keyUp(SDLK_a), {}},
        DispatchCase{"FocusChangeIsIgnored", eventOfType(SDL_ACTIVEEVENT), {}},
        DispatchCase{"JoystickAxisIsIgnored", eventOfType(SDL_JOYAXISMOTION), {}},
        DispatchCase{"JoystickBallIsIgnored", eventOfType(SDL_JOYBALLMOTION), {}},
        DispatchCase{"JoystickHatIsIgnored", eventOfType(SDL_JOYHATMOTION), {}},
        DispatchCase{"JoystickPressIsIgnored", eventOfType(SDL_JOYBUTTONDOWN), {}},
        DispatchCase{"JoystickReleaseIsIgnored", eventOfType(SDL_JOYBUTTONUP), {}},
        DispatchCase{"WindowManagerEventIsIgnored", eventOfType(SDL_SYSWMEVENT), {}},
        DispatchCase{"ResizeIsIgnored", eventOfType(SDL_VIDEORESIZE), {}},
        DispatchCase{"ExposeIsIgnored", eventOfType(SDL_VIDEOEXPOSE), {}},
        DispatchCase{"UserEventIsIgnored", eventOfType(SDL_USEREVENT), {}},
        DispatchCase{"LastUserEventIsIgnored", eventOfType(SDL_NUMEVENTS - 1), {}}),
    CaseName());

// Handling one event per pass would let input lag behind the frames; the queue has to be emptied
// before each clock reading.
TEST(Shell, QueuedBurstIsHandledWholeBeforeTheClockReading)
{
    ShellScript script;
    script.startAt(1000);
    // Each motion carries different numbers, so a lost, repeated or reordered event shows up in
    // the comparison.
    for (Sint16 n = 1; n <= 5; ++n) {
        script.queue(motion(n, -n));
    }
    // The last motion is queued behind the first pass's reading, so it belongs to the second pass
    // and must not join the burst.
    script.pass(30).queue(motion(9, 9)).pass(30);

    const ShellRun run = runToScriptEnd(script);

    const std::vector<Pass> p = passesOf(run);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].dispatched, (Calls{"camera.OnMouseMotion(1,-1)", "camera.OnMouseMotion(2,-2)",
                                      "camera.OnMouseMotion(3,-3)", "camera.OnMouseMotion(4,-4)",
                                      "camera.OnMouseMotion(5,-5)"}));
    EXPECT_EQ(p[0].timed.front(), clockReading);
    EXPECT_EQ(p[1].dispatched, Calls{"camera.OnMouseMotion(9,9)"});
}

// An event that must end the program in an orderly way.
struct ExitCase {
    const char *name;
    SDL_Event event;
};

class Exit : public testing::TestWithParam<ExitCase>
{
};

// The exit comes in the middle of a pass's events: what was dispatched before
// it stands, then the shutdown runs, and nothing else of that pass.
TEST_P(Exit, EndsWithStatusZeroAfterShuttingDownInOrder)
{
    // The first pass draws normally. The second meets a motion, the exit event and a Return; a
    // reseeding call in the log would show that events were still handled after the exit. The
    // remaining readings stay unused.
    const ShellRun run = runShell(ShellScript()
                                      .startAt(1000)
                                      .pass(30)
                                      .queue(motion(1, 1))
                                      .queue(GetParam().event)
                                      .queue(keyDown(SDLK_RETURN))
                                      .pass(30)
                                      .pass(30));

    // Uses runShell directly, since a run that reached the end of its script would mean that the
    // exit event was missed.
    EXPECT_EQ(run.ending, "exit status 0") << run.err;
    const std::vector<Pass> p = passesOf(run);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(outcomeOf(p[0]), "drawn");
    // With no clock reading in this pass, passesOf files the shutdown calls under the dispatched
    // ones. The camera goes before the domain, and SDL is shut down last, after both.
    EXPECT_EQ(p[1].dispatched, (Calls{"camera.OnMouseMotion(1,1)", "~TrackBallCamera()",
                                      "~GameOfLife()", "SDL_Quit()"}));
    EXPECT_EQ(p[1].timed, Calls{});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Shell, Exit,
                         testing::Values(ExitCase{"Escape", keyDown(SDLK_ESCAPE)},
                                         ExitCase{"WindowClose", eventOfType(SDL_QUIT)}),
                         CaseName());

// The calls are the whole log of the run. The problem and the error are pieces of text that the
// error line must contain: what failed, and the detail SDL or the driver's name gives.
struct FailureCase {
    const char *name;
    ShellScript script;
    Calls calls;
    const char *problem;
    const char *error;
};

class StartUpFailure : public testing::TestWithParam<FailureCase>
{
};

// SDL is shut down before the line is written, since a text-mode driver
// holds the terminal until then; once SDL is up, the exit handler shuts it
// down once more, a call that then does nothing.
TEST_P(StartUpFailure, PrintsOneLineAndEndsWithStatusOne)
{
    const FailureCase &c = GetParam();

    const ShellRun run = runShell(c.script);

    EXPECT_EQ(run.ending, "exit status 1");
    // Equality also shows that nothing goes on after the failure: no window, no GL set-up, no
    // frame.
    EXPECT_EQ(run.calls, c.calls);
    EXPECT_EQ(run.out, "");
    // Has to stop the test, because back() on an empty string is undefined.
    ASSERT_FALSE(run.err.empty());
    // One newline in all, and it stands at the end, so the output is exactly one complete line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
    EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
}

// With no video there is one SDL_Quit; the later failures have two, the second from the exit
// handler. The offscreen and dummy drivers start without an error, so the shell has to refuse them
// by name, before it asks for a window; SDL_GetError is not called, and the quoted driver name
// serves as the detail.
INSTANTIATE_TEST_SUITE_P(
    ShellStartUp, StartUpFailure,
    testing::Values(FailureCase{"NoVideo",
                                ShellScript().failInit("no video device here").startAt(1000),
                                {"SDL_Init(SDL_INIT_VIDEO)", "SDL_GetError()", "SDL_Quit()"},
                                "video",
                                "no video device here"},
                    FailureCase{"NoWindow",
                                ShellScript().failWindow("no GL visual found").startAt(1000),
                                {"SDL_Init(SDL_INIT_VIDEO)", "SDL_VideoDriverName()",
                                 "SDL_WM_SetCaption(\"Cubarium v2 - By Vurn\",NULL)",
                                 "SDL_SetVideoMode(1024,768,32,SDL_OPENGL)", "SDL_GetError()",
                                 "SDL_Quit()", "SDL_Quit()"},
                                "window",
                                "no GL visual found"},
                    FailureCase{"OffscreenDriverShowsNothing",
                                ShellScript().videoDriver("offscreen").startAt(1000),
                                {"SDL_Init(SDL_INIT_VIDEO)", "SDL_VideoDriverName()", "SDL_Quit()",
                                 "SDL_Quit()"},
                                "no display",
                                "\"offscreen\""},
                    FailureCase{"DummyDriverShowsNothing",
                                ShellScript().videoDriver("dummy").startAt(1000),
                                {"SDL_Init(SDL_INIT_VIDEO)", "SDL_VideoDriverName()", "SDL_Quit()",
                                 "SDL_Quit()"},
                                "no display",
                                "\"dummy\""}),
    CaseName());

// The flag tells whether start-up must install the handler for a broken X connection.
struct DriverCase {
    const char *name;
    const char *driver;
    bool watchesTheConnection;
};

class VideoDriver : public testing::TestWithParam<DriverCase>
{
};

// Only the x11 driver talks to an X server whose connection can break; on
// any other, Xlib may not even be loaded.
TEST_P(VideoDriver, RunsAndWatchesTheXConnectionOnlyOnX11)
{
    const DriverCase &c = GetParam();

    // One pass of 30 ms is enough to show that the driver is accepted and the loop gets as far as
    // drawing.
    const ShellRun run = runToScriptEnd(ShellScript().videoDriver(c.driver).startAt(1000).pass(30));

    const Calls startUp = startUpOf(run);
    // Counts the handler instead of searching for it, so installing it twice fails as well.
    EXPECT_EQ(std::count(startUp.begin(), startUp.end(), "XSetIOErrorHandler(handler)"),
              c.watchesTheConnection ? 1 : 0);
    EXPECT_EQ(outcomesOf(run), std::vector<std::string>{"drawn"});
    EXPECT_EQ(run.err, "");
}

// Unlike the drivers refused in StartUpFailure, these all put a picture somewhere a user can see
// it, so the run must go ahead.
INSTANTIATE_TEST_SUITE_P(ShellStartUp, VideoDriver,
                         testing::Values(DriverCase{"XEleven", "x11", true},
                                         DriverCase{"Wayland", "wayland", false},
                                         DriverCase{"DirectRendering", "kmsdrm", false},
                                         DriverCase{"TextMode", "caca", false}),
                         CaseName());

// The script decides at which event poll the connection breaks.
struct LostCase {
    const char *name;
    ShellScript script;
};

class DisplayLost : public testing::TestWithParam<LostCase>
{
};

// The exit handlers would shut SDL down over the dead connection, which
// SDL 1.2 does not survive: none of them may run.
TEST_P(DisplayLost, EndsAtOnceWithStatusOneAndOneLine)
{
    const ShellRun run = runShell(GetParam().script);

    EXPECT_EQ(run.ending, "exit status 1");
    // The text is compared whole, so neither a second message nor one from Xlib may appear beside
    // it.
    EXPECT_EQ(run.err, "cubarium: lost the connection to the display\n");
    EXPECT_EQ(run.out, "");
    // All three belong to the orderly shutdown that the Exit tests require, so a single one in the
    // log means that the program left by the ordinary way out.
    for (const char *shutdown : {"~TrackBallCamera()", "~GameOfLife()", "SDL_Quit()"}) {
        EXPECT_EQ(std::count(run.calls.begin(), run.calls.end(), shutdown), 0) << shutdown;
    }
}

// The first connection breaks after the two readings of start-up, before any pass has drawn. The
// second breaks after three, so one pass has already run, with the domain paused and the button
// held: neither state may delay the ending. The passes scripted after the break are left over, and
// a run that used them would end with another status.
INSTANTIATE_TEST_SUITE_P(
    Shell, DisplayLost,
    testing::Values(LostCase{"InTheFirstPoll", ShellScript().startAt(1000).loseDisplay().pass(30)},
                    LostCase{"PausedWithTheButtonHeld", ShellScript()
                                                            .startAt(1000)
                                                            .queue(keyDown(SDLK_SPACE))
                                                            .queue(buttonDown(SDL_BUTTON_LEFT))
                                                            .pass(30)
                                                            .loseDisplay()
                                                            .pass(30)
                                                            .pass(30)}),
    CaseName());

} // namespace
