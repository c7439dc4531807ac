// The fixture of the desktop tests that need the program on screen.
#ifndef CUBARIUM_TESTS_PROGRAM_TEST_H
#define CUBARIUM_TESTS_PROGRAM_TEST_H

#include "program_on_screen.h"

#include <gtest/gtest.h>
#include <optional>

// A test that starts with the program in a window of its own on the test's X
// server, its first frame drawn.
class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override;
    // What the program's environment has besides the test's own.
    virtual ChildProcess::EnvironmentChanges programEnvironment() { return {}; }

    ProgramOnScreen &program() { return *program_; }
    XSession &x() { return program_->x(); }

    // Drags with the button held down (as holdStillOnFreshWorld leaves it)
    // and waits for the turned view: the first picture whose outline has
    // moved away from where it is in `start`.
    std::optional<Picture> dragAwayFrom(const Picture &start);

private:
    std::optional<ProgramOnScreen> program_;
};

// Whether a still picture of a light world shows the scene as the program
// draws it: the grey outline and translucent cubes of several colours, on
// black.
::testing::AssertionResult showsOutlineAndTranslucentCubes(const Picture &picture);

#endif
