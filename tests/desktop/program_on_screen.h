// The real program running in a window of the test's own, and what a test waits for.
#ifndef CUBARIUM_TESTS_PROGRAM_ON_SCREEN_H
#define CUBARIUM_TESTS_PROGRAM_ON_SCREEN_H

#include "child_process.h"
#include "picture.h"
#include "shared_facts.h"
#include "x_session.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

inline const std::string caption = facts::caption;

// How long the program under test may take over each step. The limits are
// generous: the suite runs on busy machines with two cores and a software
// renderer.
struct Patience {
    std::chrono::milliseconds window{10000};
    std::chrono::milliseconds firstFrame{10000};
    std::chrono::milliseconds settle{8000};
};

// The program running in a window of its own on the current X display.
class ProgramOnScreen
{
public:
    ProgramOnScreen(const std::vector<std::string> &command, const Patience &patience,
                    const ChildProcess::EnvironmentChanges &environment = {});

    // Whether the window showed up in time and drew its first frame.
    bool ready() const { return window_.has_value() && firstFrame_.has_value(); }
    Window window() const { return *window_; }

    XSession &x() { return x_; }
    ChildProcess &process() { return process_; }

    Picture grab() { return x_.grab(*window_); }
    // The first picture that stays the same over half a second.
    std::optional<Picture> waitForStill();
    // Like waitForStill, but the still picture must differ from `from`.
    std::optional<Picture> nextStillPicture(const Picture &from);
    // The first picture, at least half a second on, in which the outline
    // has moved away from where it is in `from`.
    std::optional<Picture> waitForOutlineMove(const Picture &from, std::chrono::milliseconds limit);
    // The first picture unlike `from`, or nothing if none came in time.
    std::optional<Picture> waitForChange(const Picture &from, std::chrono::milliseconds limit);
    // Whether the picture becomes exactly `wanted` in time.
    bool waitForPicture(const Picture &wanted, std::chrono::milliseconds limit);
    // The first picture whose outline spans a box on screen that is wanted.
    // Only the outline is judged: on a loaded machine the software renderer
    // may draw the cubes of one and the same frame a little differently
    // from one draw to the next, so a zoomed picture may never hold still.
    std::optional<Picture> waitForOutlineBox(const std::function<bool(const Box &)> &wanted,
                                             std::chrono::milliseconds limit);

    // Pauses, reseeds and presses the left button without moving, so that
    // nothing moves on a freshly seeded, light world. The result is that
    // standing picture.
    std::optional<Picture> holdStillOnFreshWorld();

private:
    Patience patience_;
    ChildProcess process_;
    XSession x_;
    std::optional<Window> window_;
    std::optional<Picture> firstFrame_;

    std::optional<Picture> waitForFirstFrame();
    // The first picture that stays the same over half a second and, given
    // one, is unlike `unlike`.
    std::optional<Picture> stillPicture(const Picture *unlike);
    // Grabs a picture every few milliseconds until one is wanted or the time
    // runs out.
    std::optional<Picture> firstPicture(std::chrono::milliseconds limit,
                                        const std::function<bool(const Picture &)> &wanted);
};

// The exit status the program ended with within the limit, or a message.
std::string exitOutcome(ChildProcess &process, std::chrono::milliseconds limit);

// Paces the test itself: the span over which a picture must hold still, a
// change of second. Waits on the program poll with a deadline instead.
void sleepFor(std::chrono::milliseconds time);

// The waits of ProgramOnScreen, for any way of reading the window's pixels:
// the program's window may also be found inside a compositor's output.
using PictureSource = std::function<Picture()>;
// Grabs a picture every few milliseconds until one is wanted or the time
// runs out.
std::optional<Picture> firstPictureFrom(const PictureSource &grab, std::chrono::milliseconds limit,
                                        const std::function<bool(const Picture &)> &wanted);
// The first picture that stays the same over half a second and, given one,
// is unlike `unlike`.
std::optional<Picture> stillPictureFrom(const PictureSource &grab, std::chrono::milliseconds limit,
                                        const Picture *unlike);
// The first picture, at least half a second on, in which the outline has
// moved away from where it is in `from`.
std::optional<Picture> outlineMoveFrom(const PictureSource &grab, const Picture &from,
                                       std::chrono::milliseconds limit);
// Pauses, reseeds and presses the left button without moving, through `x`;
// the result is the standing picture.
std::optional<Picture> holdStillOnFreshWorldFrom(XSession &x, const PictureSource &grab,
                                                 std::chrono::milliseconds limit);

#endif
