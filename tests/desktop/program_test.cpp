// The desktop fixture: the program started on screen for each case, and a drag that turns it.
#include "program_test.h"

#include "sdl_under_test.h"

// Starts a new program for each test, turns its view with a drag and judges pictures of its scene.
// SetUp has to succeed first: the other fixture methods dereference program_, so a program that
// never draws ends the test there, with its exit outcome and stderr in the message. dragAwayFrom
// relies on the button being held already. showsOutlineAndTranslucentCubes needs nothing but a
// picture and reports the first condition that fails.
void ProgramTest::SetUp()
{
    Patience patience;
    patience.window += sdlUnderTest().startAllowance;
    program_.emplace(sdlUnderTest().command, patience, programEnvironment());
    ASSERT_TRUE(program_->ready())
        << "no window named \"" << caption << "\" drew a frame; the program ended with "
        << exitOutcome(program_->process(), std::chrono::milliseconds(0))
        << " and wrote on stderr:\n"
        << program_->process().standardError();
}

std::optional<Picture> ProgramTest::dragAwayFrom(const Picture &start)
{
    // The four steps add up to 120 pixels right and 60 down.
    for (int step = 0; step < 4; ++step) {
        x().moveBy(30, 15);
    }
    // The server has handled the whole drag before the five seconds start.
    x().sync();
    return program().waitForOutlineMove(start, std::chrono::seconds(5));
}

::testing::AssertionResult showsOutlineAndTranslucentCubes(const Picture &picture)
{
    if (picture.shareOf(black) <= facts::sceneBlackShare) {
        return ::testing::AssertionFailure() << "less than half of the picture is black";
    }
    if (!showsAFrame(picture)) {
        return ::testing::AssertionFailure() << "no outline";
    }
    const CubeColours colours = cubeColours(picture);
    if (colours.oneLayer <= facts::oneLayerPixels) {
        return ::testing::AssertionFailure()
               << "only " << colours.oneLayer << " pixels seen through one translucent face";
    }
    // Where many faces overlap they may add up to full strength, but that is
    // rare.
    if (colours.fullStrength >= colours.tinted / 100) {
        // With 5000 tinted pixels, 50 at full strength fail and 49 pass.
        return ::testing::AssertionFailure() << colours.fullStrength << " of " << colours.tinted
                                             << " tinted pixels at full strength: opaque faces";
    }
    if (colours.dominant[0] + colours.dominant[1] + colours.dominant[2] < 2) {
        return ::testing::AssertionFailure() << "cubes of a single colour";
    }
    return ::testing::AssertionSuccess();
}
