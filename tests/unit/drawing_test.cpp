// The domain's drawing, checked against the exact stream of GL calls that it
// issues.
#include "call_log.h"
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

using Calls = std::vector<std::string>;

class Drawing : public testing::Test
{
protected:
    void SetUp() override
    {
        domain->clear();
        clearRecorded();
    }

    std::unique_ptr<OpenDomain> domain = std::make_unique<OpenDomain>();
};

size_t countStartingWith(const Calls &calls, const std::string &prefix)
{
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const auto &c) {
        return c.compare(0, prefix.size(), prefix) == 0;
    }));
}

// The whole stream, written out call by call: the box from -1 to 1 on every
// axis, face by face, with the grey set once, inside the first loop.
TEST_F(Drawing, OutlineIsSixGreyLoopsColouredBeforeTheFirstVertex)
{
    const Calls expected = {
        // y = +1
        "glBegin(GL_LINE_LOOP)",
        "glColor3ub(45,45,45)",
        "glVertex3d(1,1,1)",
        "glVertex3d(1,1,-1)",
        "glVertex3d(-1,1,-1)",
        "glVertex3d(-1,1,1)",
        "glEnd()",
        // x = +1
        "glBegin(GL_LINE_LOOP)",
        "glVertex3d(1,-1,1)",
        "glVertex3d(1,-1,-1)",
        "glVertex3d(1,1,-1)",
        "glVertex3d(1,1,1)",
        "glEnd()",
        // y = -1
        "glBegin(GL_LINE_LOOP)",
        "glVertex3d(-1,-1,1)",
        "glVertex3d(-1,-1,-1)",
        "glVertex3d(1,-1,-1)",
        "glVertex3d(1,-1,1)",
        "glEnd()",
        // x = -1
        "glBegin(GL_LINE_LOOP)",
        "glVertex3d(-1,1,1)",
        "glVertex3d(-1,1,-1)",
        "glVertex3d(-1,-1,-1)",
        "glVertex3d(-1,-1,1)",
        "glEnd()",
        // z = -1
        "glBegin(GL_LINE_LOOP)",
        "glVertex3d(1,1,-1)",
        "glVertex3d(1,-1,-1)",
        "glVertex3d(-1,-1,-1)",
        "glVertex3d(-1,1,-1)",
        "glEnd()",
        // z = +1
        "glBegin(GL_LINE_LOOP)",
        "glVertex3d(1,-1,1)",
        "glVertex3d(1,1,1)",
        "glVertex3d(-1,1,1)",
        "glVertex3d(-1,-1,1)",
        "glEnd()",
    };

    domain->drawDomain();

    EXPECT_EQ(recorded(), expected);
}

// One cube face as the drawing table gives it: its colour, its four vertices
// as low (L) or high (H) per axis, and which of them, if any, is white.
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

Calls expectedCube(int i, int j, int k)
{
    const Span spans[3] = {cubeSpan(i), cubeSpan(j), cubeSpan(k)};
    auto coordinate = [&](const char *vertex, int axis) {
        return vertex[axis] == 'H' ? spans[axis].high : spans[axis].low;
    };
    Calls calls;
    for (const Face &face : cubeFaces) {
        calls.push_back("glBegin(GL_QUADS)");
        std::string current;
        for (int v = 0; v < 4; ++v) {
            const std::string colour = v == face.white
                                           ? call("glColor4ub", 255, 255, 255, 100)
                                           : call("glColor4ub", face.r, face.g, face.b, 100);
            if (colour != current) {
                calls.push_back(colour);
                current = colour;
            }
            const char *vertex = face.vertices[v];
            calls.push_back(call("glVertex3d", coordinate(vertex, 0), coordinate(vertex, 1),
                                 coordinate(vertex, 2)));
        }
        calls.push_back("glEnd()");
    }
    return calls;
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

    const Calls &calls = recorded();
    EXPECT_EQ(calls, expectedCube(i, j, k));
    EXPECT_EQ(countStartingWith(calls, "glBegin(GL_QUADS)"), 6u);
    EXPECT_EQ(countStartingWith(calls, "glEnd()"), 6u);
    EXPECT_EQ(countStartingWith(calls, "glVertex3d("), 24u);
    EXPECT_EQ(countStartingWith(calls, "glColor4ub("), 15u);
    for (const std::string &c : calls) {
        if (c.compare(0, 11, "glColor4ub(") == 0) {
            EXPECT_EQ(c.substr(c.size() - 5), ",100)") << c;
        }
    }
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
    clearRecorded();

    walk->fillWithCubes();

    const std::vector<std::array<double, 3>> expected = {
        {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 29, 0}, {1, 0, 0}, {5, 3, 2}, {29, 29, 29}};
    EXPECT_EQ(walk->visited, expected);
    EXPECT_TRUE(recorded().empty());
}

TEST_F(Drawing, EmptyWorldDrawsNoCube)
{
    domain->fillWithCubes();

    EXPECT_TRUE(recorded().empty());
}

} // namespace
