// The domain's drawing, judged by what the GL double has it draw: each
// primitive, its vertices with their colours, and the state it is drawn
// under.
#include "gl_double.h"
#include "open_domain.h"

#include <GL/gl.h>
#include <algorithm>
#include <array>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The domain draws under whatever its caller made current: here a view of
// the fixture's own, and a colour that the drawing must replace before its
// first vertex.
class Drawing : public testing::Test
{
protected:
    void SetUp() override
    {
        domain->clear();
        resetGl();
        glMatrixMode(GL_MODELVIEW);
        glRotated(20, 1, 0, 0);
        glColor4ub(1, 2, 3, 4);
        caller = glState().drawing;
    }

    std::unique_ptr<OpenDomain> domain = std::make_unique<OpenDomain>();
    DrawingState caller;
};

using Corner = std::array<double, 3>;
using Loop = std::vector<Corner>;

// A line loop draws the same lines from any of its corners and in either
// direction: its corners from the least one, in the lesser direction.
Loop canonical(Loop corners)
{
    Loop least = corners;
    for (int direction = 0; direction < 2; ++direction) {
        for (size_t turn = 0; turn < corners.size(); ++turn) {
            std::rotate(corners.begin(), corners.begin() + 1, corners.end());
            least = std::min(least, corners);
        }
        std::reverse(corners.begin(), corners.end());
    }
    return least;
}

// The outline as the lines it shows: which loops, in whatever order.
std::vector<Loop> linesShown(const std::vector<Loop> &loops)
{
    std::vector<Loop> shown;
    std::transform(loops.begin(), loops.end(), std::back_inserter(shown), canonical);
    std::sort(shown.begin(), shown.end());
    return shown;
}

// The box from -1 to 1 on every axis, one closed loop on each face (so each
// edge is drawn twice), every corner grey, under the caller's state.
TEST_F(Drawing, OutlineIsAGreyLoopOnEachFaceOfTheBox)
{
    const std::vector<Loop> faces = {
        {{1, 1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}},     // y = +1
        {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},     // x = +1
        {{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}}, // y = -1
        {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}, // x = -1
        {{1, 1, -1}, {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}}, // z = -1
        {{1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}},     // z = +1
    };

    domain->drawDomain();

    std::vector<Loop> loops;
    for (const Primitive &loop : drawn()) {
        EXPECT_EQ(loop.mode, static_cast<GLenum>(GL_LINE_LOOP));
        EXPECT_EQ(loop.state, caller);
        Loop corners;
        for (const Vertex &v : loop.vertices) {
            EXPECT_EQ(v.colour, (Colour{45, 45, 45, 255})) << v;
            corners.push_back({v.x, v.y, v.z});
        }
        loops.push_back(corners);
    }
    EXPECT_EQ(linesShown(loops), linesShown(faces));
}

// One cube face as the drawing table gives it: its colour, its four vertices
// as low (L) or high (H) per axis, and which of them is white (each face
// holds one of the cube's two white corners, the lowest and the highest).
struct Face {
    GLubyte r, g, b;
    const char *vertices[4];
    int white;
};

constexpr Face cubeFaces[6] = {
    {255, 0, 0, {"LLL", "HLL", "HLH", "LLH"}, 0},   // -Y, red
    {0, 255, 0, {"LHL", "HHL", "HHH", "LHH"}, 2},   // +Y, green
    {0, 0, 255, {"HLL", "LLL", "LHL", "HHL"}, 1},   // -Z, blue
    {255, 255, 0, {"LHL", "LHH", "LLH", "LLL"}, 3}, // -X, yellow
    {255, 0, 255, {"HLL", "HLH", "HHH", "HHL"}, 2}, // +X, magenta
    {0, 255, 255, {"HLH", "LLH", "LHH", "HHH"}, 3}, // +Z, cyan
};

// The two coordinates of a cell's cube on one axis, evaluated the way the
// cube geometry is defined: the base point n / d - (1 - eS), then
// low = (base - eS) + pM and high = base - pM.
struct Span {
    double low, high;
};

Span cubeSpan(int n)
{
    const double eS = 0.05;
    const double pM = 0.01;
    const double d = static_cast<double>(30 / 2);
    const double base = n / d - (1 - eS);
    return {(base - eS) + pM, base - pM};
}

// The cube of a cell: its six faces in their drawing order, each corner in
// its face's colour or white, alpha 100, under the caller's state.
std::vector<Primitive> expectedCube(int i, int j, int k, const DrawingState &caller)
{
    const Span spans[3] = {cubeSpan(i), cubeSpan(j), cubeSpan(k)};
    auto coordinate = [&](const char *vertex, int axis) {
        return vertex[axis] == 'H' ? spans[axis].high : spans[axis].low;
    };
    std::vector<Primitive> quads;
    for (const Face &face : cubeFaces) {
        Primitive quad{GL_QUADS, {}, caller};
        for (int v = 0; v < 4; ++v) {
            const Colour colour =
                v == face.white ? Colour{255, 255, 255, 100} : Colour{face.r, face.g, face.b, 100};
            const char *vertex = face.vertices[v];
            quad.vertices.push_back(
                {coordinate(vertex, 0), coordinate(vertex, 1), coordinate(vertex, 2), colour});
        }
        quads.push_back(quad);
    }
    return quads;
}

TEST(CubeGeometry, SpansLieWhereTheBoxPutsThem)
{
    const struct {
        int n;
        double low, high;
    } cases[] = {{0, -0.99, -0.96}, {15, 0.01, 0.04}, {29, 0.943333333333, 0.973333333333}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_NEAR(cubeSpan(c.n).low, c.low, 1e-9);
        EXPECT_NEAR(cubeSpan(c.n).high, c.high, 1e-9);
    }
}

class Cube : public Drawing, public testing::WithParamInterface<std::array<int, 3>>
{
};

TEST_P(Cube, FacesCornersAndColoursAreExact)
{
    const auto [i, j, k] = GetParam();

    domain->drawMeACube(i, j, k);

    EXPECT_EQ(drawn(), expectedCube(i, j, k, caller));
}

INSTANTIATE_TEST_SUITE_P(Drawing, Cube,
                         testing::Values(std::array<int, 3>{0, 0, 0},
                                         std::array<int, 3>{15, 15, 15},
                                         std::array<int, 3>{29, 29, 29},
                                         std::array<int, 3>{3, 17, 26}),
                         [](const testing::TestParamInfo<std::array<int, 3>> &info) {
                             return "Cell_" + std::to_string(info.param[0]) + "_" +
                                    std::to_string(info.param[1]) + "_" +
                                    std::to_string(info.param[2]);
                         });

// Records the cells that the walk hands to drawMeACube instead of drawing.
class CubeWalk : public OpenDomain
{
public:
    void drawMeACube(double posX, double posY, double posZ) const override
    {
        visited.push_back({posX, posY, posZ});
    }

    mutable std::vector<std::array<double, 3>> visited;
};

TEST(CubeWalkOrder, VisitsEveryNonZeroCellByRawIndexWithKFastest)
{
    auto walk = std::make_unique<CubeWalk>();
    walk->clear();
    walk->world[29][29][29] = 1;
    walk->world[1][0][0] = 2;
    walk->world[0][29][0] = -1;
    walk->world[0][0][1] = 7;
    walk->world[5][3][2] = INT_MIN;
    walk->world[0][1][0] = 1;
    walk->world[0][0][0] = 1;
    resetGl();

    walk->fillWithCubes();

    const std::vector<std::array<double, 3>> expected = {
        {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 29, 0}, {1, 0, 0}, {5, 3, 2}, {29, 29, 29}};
    EXPECT_EQ(walk->visited, expected);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(Drawing, EmptyWorldDrawsNoCube)
{
    domain->fillWithCubes();

    EXPECT_TRUE(drawn().empty());
}

} // namespace
