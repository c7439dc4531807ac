// Which draws of a frame must upload their vertices again: only those whose
// vertices differ, bit for bit, from what their place in the last frame held.
#include "drawn_batches.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

const std::vector<Vertex> cube{{0, 0, 0, 255, 0, 0, 100},
                               {1, 0, 0, 255, 0, 0, 100},
                               {1, 1, 0, 255, 255, 255, 100},
                               {0, 1, 0, 255, 0, 0, 100}};
const std::vector<Vertex> outline{{-1, -1, -1, 45, 45, 45, 255}, {1, -1, -1, 45, 45, 45, 255}};

DrawnBatches::Place take(DrawnBatches &drawn, const std::vector<Vertex> &vertices)
{
    return drawn.take(GL_QUADS, vertices.data(), vertices.size(), Matrix::identity());
}

bool changed(DrawnBatches &drawn, const std::vector<Vertex> &vertices)
{
    return take(drawn, vertices).changed;
}

// Two frames of the outline and the cubes, the second one's cubes as given.
bool secondFrameChangesTheCubes(const std::vector<Vertex> &cubes)
{
    DrawnBatches drawn;
    drawn.startFrame();
    changed(drawn, outline);
    changed(drawn, cube);
    drawn.startFrame();
    EXPECT_FALSE(changed(drawn, outline)) << "the outline, the same in both frames";
    return changed(drawn, cubes);
}

TEST(DrawnBatches, OnlyADifferenceUploadsAgain)
{
    std::vector<Vertex> moved = cube;
    moved[3].y = 1.0000001F;
    std::vector<Vertex> fainter = cube;
    fainter[0].a = 99;
    std::vector<Vertex> fewer(cube.begin(), cube.end() - 1);
    std::vector<Vertex> negativeZero = cube;
    negativeZero[0].x = -0.0F;

    EXPECT_FALSE(secondFrameChangesTheCubes(cube));
    EXPECT_TRUE(secondFrameChangesTheCubes(moved));
    EXPECT_TRUE(secondFrameChangesTheCubes(fainter));
    EXPECT_TRUE(secondFrameChangesTheCubes(fewer));
    EXPECT_TRUE(secondFrameChangesTheCubes(negativeZero)) << "the same value, other bits";
    EXPECT_TRUE(secondFrameChangesTheCubes(outline)) << "another place's vertices";
}

TEST(DrawnBatches, PlacesAreCountedFromEachFrameStartAndForgottenAfterALoss)
{
    DrawnBatches drawn;
    drawn.startFrame();
    EXPECT_TRUE(changed(drawn, cube)) << "nothing held yet";
    EXPECT_EQ(take(drawn, cube).index, 1U);
    drawn.startFrame();
    EXPECT_EQ(take(drawn, cube).index, 0U);
    drawn.forget();
    drawn.startFrame();
    EXPECT_TRUE(changed(drawn, cube)) << "after a loss";
}

} // namespace
