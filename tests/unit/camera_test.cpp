// The trackball camera, observed the way the program sees it: through the
// view that look() leaves in GL's model-view matrix and through isHold().
#include "TrackBallCamera.h"
#include "call_log.h"
#include "case_name.h"
#include "events.h"
#include "gl_double.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The eye at `distance` on +X looking at the centre with Z up, over the
// scene turned by angleY about Y and then by angleZ about Z.
struct View {
    // The angles are in degrees, and a drag adds half a degree per pixel: motion(10, 0) gives
    // angleZ 5, motion(0, 20) gives angleY 10.
    double distance, angleY, angleZ;
};

Matrix expectedView(const View &v)
{
    // In GL's order the rightmost factor meets the scene first: the turn about Z, then the tilt
    // about Y, then the eye on +X. Swapping the rotations would change the result only when both
    // angles are non-zero.
    return lookAt(v.distance, 0, 0, 0, 0, 0, 0, 0, 1) * rotation(v.angleY, 0, 1, 0) *
           rotation(v.angleZ, 0, 0, 1);
}

// The model-view matrix that the camera's look leaves, from the identity.
Matrix viewOf(const TrackBallCamera &camera)
{
    // Starting over on every call keeps one look from piling up on the last, so a test can read
    // the same camera after each event.
    resetGl();
    camera.look();
    return glState().drawing.modelView;
}

void deliver(TrackBallCamera &camera, const SDL_Event &event)
{
    switch (event.type) {
    case SDL_MOUSEMOTION:
        camera.OnMouseMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        camera.OnMouseButton(event.button);
        break;
    // Whatever is not motion or a button is read as a key event, so a case may hold only those
    // three kinds.
    default:
        camera.OnKeyboard(event.key);
        break;
    }
}

TEST(Camera, NewCameraLooksFromFiveOnXWithZUpAndIsIdle)
{
    // Emptied before the camera exists, so that anything recorded next comes from its constructor.
    clearRecorded();
    TrackBallCamera camera;
    EXPECT_TRUE(recorded().empty()) << "the constructor calls nothing";

    EXPECT_EQ(viewOf(camera), expectedView({5, 0, 0}));
    EXPECT_EQ(viewOf(camera), expectedView({5, 0, 0})) << "look changes nothing";
    EXPECT_FALSE(camera.isHold());
}

// A run of events delivered to a new camera, and the view and drag state
// that it leaves.
struct EventCase {
    const char *name;
    std::vector<SDL_Event> events;
    View view;
    bool hold;
};

// Empty, as each case builds its own camera in the test body; the class ties the test to its table
// of cases.
class CameraEvents : public testing::TestWithParam<EventCase>
{
};

TEST_P(CameraEvents, LeaveTheViewAndDragState)
{
    const EventCase &c = GetParam();
    TrackBallCamera camera;
    for (const SDL_Event &event : c.events) {
        deliver(camera, event);
    }
    // Only the end state is compared, so a case that is about a step in between needs a later
    // event to expose it. In MotionPastTheLimitIsLost the elevation goes 85, 90, 80; a camera that
    // stored the excess would end at 85.
    EXPECT_EQ(viewOf(camera), expectedView(c.view));
    EXPECT_EQ(camera.isHold(), c.hold);
}

const SDL_Event press = buttonDown(SDL_BUTTON_LEFT);
const SDL_Event release = buttonUp(SDL_BUTTON_LEFT);

// Each expected view follows from the events by hand. ClampedMotionStillTurnsFully reaches 85
// degrees, then motion(10, 20) stops the elevation at 90 while the azimuth still gains its full 5.
// HomeLevelsTheViewAndKeepsTheZoom reaches angles 20 and 10, moves out from 5 to 6, and Home then
// clears the angles alone. HomeDuringDragKeepsDrag ends with a motion to prove that the drag goes
// on from level: (2, 4) gives 2 and 1.
INSTANTIATE_TEST_SUITE_P(
    Camera, CameraEvents,
    testing::Values(
        EventCase{"PressStartsDrag", {press}, {5, 0, 0}, true},
        EventCase{"ReleaseEndsDrag", {press, release}, {5, 0, 0}, false},
        EventCase{"ReleaseWithoutPressDoesNothing", {release, motion(10, 10)}, {5, 0, 0}, false},
        EventCase{"SecondPressKeepsDrag", {press, press, motion(10, 0)}, {5, 0, 5}, true},
        EventCase{"OneReleaseEndsDoublePressedDrag", {press, press, release}, {5, 0, 0}, false},
        EventCase{"MotionWithoutDragDoesNothing", {motion(1000, -1000)}, {5, 0, 0}, false},
        EventCase{"MotionAfterReleaseDoesNothing",
                  {press, motion(4, 6), release, motion(100, 100)},
                  {5, 3, 2},
                  false},
        EventCase{"DragRightTurnsAboutZ", {press, motion(10, 0)}, {5, 0, 5}, true},
        EventCase{"DragLeftTurnsBack", {press, motion(-10, 0)}, {5, 0, -5}, true},
        EventCase{"DragDownRaisesTheEye", {press, motion(0, 20)}, {5, 10, 0}, true},
        EventCase{
            "AzimuthIsNeverWrapped", {press, motion(2000, 0), motion(2000, 0)}, {5, 0, 2000}, true},
        EventCase{"ElevationStopsAt90", {press, motion(0, 170), motion(0, 20)}, {5, 90, 0}, true},
        EventCase{"MotionPastTheLimitIsLost",
                  {press, motion(0, 170), motion(0, 20), motion(0, -20)},
                  {5, 80, 0},
                  true},
        EventCase{"NoMotionAt90Stays90", {press, motion(0, 180), motion(0, 0)}, {5, 90, 0}, true},
        EventCase{
            "ElevationStopsAtMinus90", {press, motion(0, -180), motion(0, -1)}, {5, -90, 0}, true},
        EventCase{"ClampedMotionStillTurnsFully",
                  {press, motion(0, 170), motion(10, 20)},
                  {5, 90, 5},
                  true},
        EventCase{"WheelUpZoomsIn", {buttonDown(SDL_BUTTON_WHEELUP)}, {4, 0, 0}, false},
        EventCase{"WheelDownZoomsOut", {buttonDown(SDL_BUTTON_WHEELDOWN)}, {6, 0, 0}, false},
        EventCase{"WheelReleasesDoNothing",
                  {buttonUp(SDL_BUTTON_WHEELUP), buttonUp(SDL_BUTTON_WHEELDOWN)},
                  {5, 0, 0},
                  false},
        EventCase{"OtherButtonsNeitherDragNorZoom",
                  {buttonDown(SDL_BUTTON_MIDDLE), buttonUp(SDL_BUTTON_MIDDLE),
                   buttonDown(SDL_BUTTON_RIGHT), buttonUp(SDL_BUTTON_RIGHT), buttonDown(6),
                   buttonUp(6), buttonDown(255), motion(10, 10)},
                  {5, 0, 0},
                  false},
        EventCase{"OtherButtonsDoNotEndDrag",
                  {press, buttonDown(SDL_BUTTON_MIDDLE), buttonUp(SDL_BUTTON_MIDDLE),
                   buttonDown(SDL_BUTTON_RIGHT), buttonUp(SDL_BUTTON_RIGHT), motion(10, 0)},
                  {5, 0, 5},
                  true},
        EventCase{
            "ZoomDuringDragKeepsDrag",
            {press, buttonDown(SDL_BUTTON_WHEELUP), buttonUp(SDL_BUTTON_WHEELUP), motion(10, 0)},
            {4, 0, 5},
            true},
        EventCase{
            "HomeLevelsTheViewAndKeepsTheZoom",
            {press, motion(20, 40), release, buttonDown(SDL_BUTTON_WHEELDOWN), keyDown(SDLK_HOME)},
            {6, 0, 0},
            false},
        EventCase{"HomeDuringDragKeepsDrag",
                  {press, motion(20, 40), keyDown(SDLK_HOME), motion(2, 4)},
                  {5, 2, 1},
                  true},
        EventCase{
            "HomeReleaseDoesNothing", {press, motion(20, 40), keyUp(SDLK_HOME)}, {5, 20, 10}, true},
        EventCase{"OtherKeysDoNothing",
                  {press, motion(20, 40), keyDown(SDLK_a), keyDown(SDLK_KP_ENTER),
                   keyDown(SDLK_END), keyDown(SDLK_RETURN)},
                  {5, 20, 10},
                  true}),
    CaseName());

TEST(Camera, ZoomStopsAtOneTenthAndHasNoUpperLimit)
{
    TrackBallCamera camera;
    // From 5, the fifth notch would reach 0 and stops at 0.1; the sixth starts at the floor and
    // must stay there.
    for (const double expected : {4.0, 3.0, 2.0, 1.0, 0.1, 0.1}) {
        camera.OnMouseButton(buttonDown(SDL_BUTTON_WHEELUP).button);
        EXPECT_EQ(viewOf(camera), expectedView({expected, 0, 0}));
    }
    // The way out starts from exactly 0.1, so the notches refused at the floor have left nothing
    // to make up for.
    for (const double expected : {1.1, 2.1, 3.1, 4.1}) {
        camera.OnMouseButton(buttonDown(SDL_BUTTON_WHEELDOWN).button);
        EXPECT_EQ(viewOf(camera), expectedView({expected, 0, 0}));
    }
    // Summed notch by notch like the camera's distance, because a thousand rounded additions need
    // not equal 4.1 + 1000 worked out at once.
    double far = 4.1;
    for (int notch = 0; notch < 1000; ++notch) {
        camera.OnMouseButton(buttonDown(SDL_BUTTON_WHEELDOWN).button);
        far += 1.0;
    }
    EXPECT_EQ(viewOf(camera), expectedView({far, 0, 0}));
}

// Whole wheel steps from the default distance only ever land on 0 below the
// floor; a camera placed elsewhere shows that the floor is 0.1, not 0.
class CameraAt : public TrackBallCamera
{
public:
    // Assigned in the body because a base class member cannot stand in this initializer list; it
    // replaces the distance the base constructor set.
    explicit CameraAt(double distance) { _distance = distance; }
};

TEST(Camera, ZoomStepEndingBetweenZeroAndTheFloorStopsAtTheFloor)
{
    // One notch in from 1.05 leaves about 0.05, which is above 0 but below the floor; a limit that
    // only caught zero or less would let it through.
    CameraAt camera(1.05);
    camera.OnMouseButton(buttonDown(SDL_BUTTON_WHEELUP).button);
    EXPECT_EQ(viewOf(camera), expectedView({0.1, 0, 0}));
}

TEST(Camera, DestructorRedrawsTheCursorOnce)
{
    // Created with new so that the test decides when the destructor runs.
    auto *camera = new TrackBallCamera;
    camera->OnMouseButton(press.button);
    // Drops whatever the constructor and the press recorded, leaving only the destructor's calls
    // to compare. The camera is destroyed in the middle of a drag.
    clearRecorded();

    delete camera;

    EXPECT_EQ(recorded(), Calls{"SDL_SetCursor(NULL)"});
}

} // namespace
