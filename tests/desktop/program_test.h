#pragma once

#include "program_on_screen.h"

#include <gtest/gtest.h>
#include <optional>

// A test that starts with the program in a window of its own on the test's X
// server, its first frame drawn.
class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override;

    ProgramOnScreen &program() { return *program_; }
    XSession &x() { return program_->x(); }

private:
    std::optional<ProgramOnScreen> program_;
};

// Whether a still picture of a light world shows the scene as the program
// draws it: the grey outline and translucent cubes of several colours, on
// black.
::testing::AssertionResult showsOutlineAndTranslucentCubes(const Picture &picture);
