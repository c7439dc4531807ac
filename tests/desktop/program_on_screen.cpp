// The real program in a window on the test's X server, driven through XTest.
#include "program_on_screen.h"

#include "exit_status.h"
#include "sdl_under_test.h"

#include <X11/keysym.h>
#include <algorithm>
#include <functional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Two pictures this far apart must be equal for the window to count as still.
constexpr milliseconds stillSpan{500};
constexpr milliseconds pollStep{50};

// Scales a time by the slowdown of the SDL under test. Limits and the still span go through it
// alike, so a slower run gets longer for both.
milliseconds stretched(milliseconds time)
{
    return time * sdlUnderTest().slowdown;
}

} // namespace

void sleepFor(milliseconds time)
{
    std::this_thread::sleep_for(time);
}

ProgramOnScreen::ProgramOnScreen(const std::vector<std::string> &command, const Patience &patience,
                                 const ChildProcess::EnvironmentChanges &environment)
    : patience_(patience), process_(command, environment)
{
    // One deadline covers every search for the window, so windows that keep being replaced cannot
    // restart the wait. Each first frame has its own limit besides.
    const auto windowDeadline = Clock::now() + patience_.window;
    while (!firstFrame_) {
        // Held at zero, since the wait for a first frame may have used up the window's time before
        // the window vanished.
        const auto left =
            std::max(milliseconds(0),
                     std::chrono::duration_cast<milliseconds>(windowDeadline - Clock::now()));
        window_ = x_.findWindow(caption, left);
        if (!window_) {
            // Leaving here or below keeps firstFrame_ empty, which marks a start that failed. With
            // a window_ set, the window was found but drew no frame in time.
            return;
        }
        try {
            x_.enter(*window_);
            firstFrame_ = waitForFirstFrame();
            if (!firstFrame_) {
                return;
            }
        } catch (const WindowGone &) {
            // SDL may replace the window it opened first while it sets up GL.
            window_.reset();
        }
    }
}

std::optional<Picture> ProgramOnScreen::waitForFirstFrame()
{
    // Until the program draws, the window holds whatever the server left
    // there; the outline is the sign of a drawn frame.
    return firstPicture(patience_.firstFrame, showsAFrame);
}

std::optional<Picture> ProgramOnScreen::waitForStill()
{
    return stillPicture(nullptr);
}

// Waits for a picture that is both still and different from the given one, so a window that has
// not reacted yet is not taken for the result.
std::optional<Picture> ProgramOnScreen::nextStillPicture(const Picture &from)
{
    return stillPicture(&from);
}

std::optional<Picture> ProgramOnScreen::stillPicture(const Picture *unlike)
{
    return stillPictureFrom([this] { return grab(); }, patience_.settle, unlike);
}

std::optional<Picture> ProgramOnScreen::waitForOutlineMove(const Picture &from, milliseconds limit)
{
    return outlineMoveFrom([this] { return grab(); }, from, limit);
}

std::optional<Picture> ProgramOnScreen::waitForChange(const Picture &from, milliseconds limit)
{
    return firstPicture(limit, [&from](const Picture &now) { return now != from; });
}

bool ProgramOnScreen::waitForPicture(const Picture &wanted, milliseconds limit)
{
    return firstPicture(limit, [&wanted](const Picture &now) { return now == wanted; }).has_value();
}

std::optional<Picture>
ProgramOnScreen::waitForOutlineBox(const std::function<bool(const Box &)> &wanted,
                                   milliseconds limit)
{
    return firstPicture(limit, [&wanted](const Picture &now) {
        // A picture without any outline grey has no box and never matches, whatever the condition
        // asks.
        const auto box = now.boundsOf(outlineGrey);
        return box && wanted(*box);
    });
}

std::optional<Picture>
ProgramOnScreen::firstPicture(milliseconds limit,
                              const std::function<bool(const Picture &)> &wanted)
{
    return firstPictureFrom([this] { return grab(); }, limit, wanted);
}

std::optional<Picture> ProgramOnScreen::holdStillOnFreshWorld()
{
    return holdStillOnFreshWorldFrom(
        x_, [this] { return grab(); }, patience_.settle);
}

std::string exitOutcome(ChildProcess &process, milliseconds limit)
{
    const auto status = process.waitFor(limit);
    return status ? describeExit(*status) : "still running";
}

// Grabs pictures until one is wanted or the stretched limit has passed.
std::optional<Picture> firstPictureFrom(const PictureSource &grab, milliseconds limit,
                                        const std::function<bool(const Picture &)> &wanted)
{
    const auto deadline = Clock::now() + stretched(limit);
    for (;;) {
        Picture now = grab();
        if (wanted(now)) {
            return now;
        }
        // Checked only after a picture has been judged, so even a limit of zero looks at one, and
        // a last picture grabbed just past the deadline can still succeed.
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        sleepFor(pollStep);
    }
}

std::optional<Picture> stillPictureFrom(const PictureSource &grab, milliseconds limit,
                                        const Picture *unlike)
{
    const auto deadline = Clock::now() + stretched(limit);
    // Checked only before a round, so a round begun just in time may end a whole still span after
    // the deadline. A limit of zero takes no picture at all.
    while (Clock::now() < deadline) {
        const Picture before = grab();
        sleepFor(stretched(stillSpan));
        const Picture after = grab();
        // A still picture equal to the unwanted one does not end the wait; another pair is grabbed
        // until the deadline. Without an unwanted picture, any still one will do.
        if (before == after && (unlike == nullptr || after != *unlike)) {
            return after;
        }
    }
    return std::nullopt;
}

std::optional<Picture> outlineMoveFrom(const PictureSource &grab, const Picture &from,
                                       milliseconds limit)
{
    // A turn of a few degrees moves hundreds of outline pixels; a handful
    // could be noise at the edges of cubes.
    constexpr int clearMove = 100;
    // Gives the outline time to move before the first comparison. The limit starts only after this
    // span, so the longest wait is the two together.
    sleepFor(stretched(stillSpan));
    // A grab with a different number of pixels scores zero moves, so a resized window does not
    // pass for a turning outline.
    return firstPictureFrom(
        grab, limit, [&from](const Picture &now) { return outlineMoves(from, now) >= clearMove; });
}

std::optional<Picture> holdStillOnFreshWorldFrom(XSession &x, const PictureSource &grab,
                                                 milliseconds limit)
{
    x.tapKey(XK_space);
    x.tapKey(XK_Return);
    // The button is not released here, so it is still held when the picture is returned, and also
    // when none settled in time. Letting go is left to the caller.
    x.button(1, true);
    x.sync();
    return stillPictureFrom(grab, limit, nullptr);
}
