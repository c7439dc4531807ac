// The page's GL 1.1 calls, as the program makes them, into the batches that
// the layer hands to WebGL (here a recorder): quads by their four corners,
// line loops as closed runs of segments, every vertex in the colour current
// when it was given, and the batches in the order the calls came.
#include "case_name.h"
#include "open_domain.h"
#include "page_pipeline.h"
#include "recording_renderer.h"

#include <GL/gl.h>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What the GL calls under test draw into: the running test's pipeline.
FixedPipeline *pipelineUnderTest = nullptr;

using Colour = std::array<int, 4>;

Colour colourOf(const Vertex &v)
{
    return {v.r, v.g, v.b, v.a};
}

class Layer : public testing::Test
{
protected:
    void SetUp() override
    {
        renderer = std::make_unique<RecordingRenderer>();
        pipeline = std::make_unique<FixedPipeline>(*renderer);
        pipelineUnderTest = pipeline.get();
        pagePipelineMade = pipelineUnderTest;
    }
    void TearDown() override
    {
        pipelineUnderTest = nullptr;
        pagePipelineMade = nullptr;
    }

    const std::vector<RecordingRenderer::Draw> &draws() const { return renderer->draws; }
    const std::vector<std::string> &calls() const { return renderer->calls; }

    std::unique_ptr<RecordingRenderer> renderer;
    std::unique_ptr<FixedPipeline> pipeline;
};

// Vertex i of a primitive is given at x = i, so the batch tells which it is.
void primitive(GLenum mode, int count)
{
    glBegin(mode);
    for (int i = 0; i < count; ++i) {
        glVertex3d(i, 0, 0);
    }
    glEnd();
}

struct PrimitiveCase {
    std::string name;
    GLenum mode;
    int count;
    GLenum batchMode;
    std::vector<int> batch;
};

void PrintTo(const PrimitiveCase &c, std::ostream *os)
{
    *os << c.name;
}

class Primitives : public Layer, public testing::WithParamInterface<PrimitiveCase>
{
};

TEST_P(Primitives, BecomeTheBatchesVertices)
{
    const PrimitiveCase &c = GetParam();
    primitive(c.mode, c.count);
    glFlush();
    if (c.batch.empty()) {
        EXPECT_TRUE(draws().empty());
        return;
    }
    ASSERT_EQ(draws().size(), 1U);
    EXPECT_EQ(draws()[0].mode, c.batchMode);
    std::vector<int> given;
    for (const Vertex &v : draws()[0].vertices) {
        given.push_back(static_cast<int>(v.x));
    }
    EXPECT_EQ(given, c.batch);
}

INSTANTIATE_TEST_SUITE_P(
    Layer, Primitives,
    testing::Values(
        PrimitiveCase{"quad", GL_QUADS, 4, GL_QUADS, {0, 1, 2, 3}},
        PrimitiveCase{"twoQuadsAndALeftOver", GL_QUADS, 9, GL_QUADS, {0, 1, 2, 3, 4, 5, 6, 7}},
        PrimitiveCase{"unfinishedQuad", GL_QUADS, 3, GL_QUADS, {}},
        PrimitiveCase{"loopOfFour", GL_LINE_LOOP, 4, GL_LINES, {0, 1, 1, 2, 2, 3, 3, 0}},
        PrimitiveCase{"loopOfTwo", GL_LINE_LOOP, 2, GL_LINES, {0, 1, 1, 0}},
        PrimitiveCase{"loopOfOne", GL_LINE_LOOP, 1, GL_LINES, {}}),
    CaseName());

TEST_F(Layer, CurrentColourIsCarriedAcrossVerticesPrimitivesAndFlushes)
{
    glColor4ub(10, 20, 30, 100);
    glBegin(GL_QUADS);
    glVertex3d(0, 0, 0);
    glVertex3d(1, 0, 0);
    glColor3ub(40, 50, 60);
    glVertex3d(2, 0, 0);
    glVertex3d(3, 0, 0);
    glEnd();
    primitive(GL_QUADS, 4);
    glFlush();
    primitive(GL_LINE_LOOP, 2);
    glFlush();

    const Colour first{10, 20, 30, 100};
    const Colour second{40, 50, 60, 255};
    ASSERT_EQ(draws().size(), 2U);
    ASSERT_EQ(draws()[0].vertices.size(), 8U);
    const std::vector<Colour> firstQuad = {first, first, second, second};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(colourOf(draws()[0].vertices[i]), firstQuad[i]) << "vertex " << i;
        EXPECT_EQ(colourOf(draws()[0].vertices[4 + i]), second) << "second quad, vertex " << i;
    }
    for (const Vertex &v : draws()[1].vertices) {
        EXPECT_EQ(colourOf(v), second) << "after the flush";
    }
}

TEST_F(Layer, BatchesKeepTheOrderOfPrimitivesStateChangesAndMatrices)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    primitive(GL_LINE_LOOP, 2);
    primitive(GL_QUADS, 4);
    primitive(GL_QUADS, 4);
    primitive(GL_LINE_LOOP, 2);
    glRotated(90, 0, 0, 1);
    primitive(GL_LINE_LOOP, 2);
    glEnable(GL_BLEND);
    glFlush();

    const std::vector<std::string> expected = {
        "clear " + std::to_string(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT),
        "lines 4",
        "quads 8",
        "lines 4",
        "lines 4",
        "enable " + std::to_string(GL_BLEND)};
    EXPECT_EQ(calls(), expected);
    ASSERT_EQ(draws().size(), 4U);
    EXPECT_EQ(draws()[1].vertices[4].x, 0.0F) << "the second quad follows the first";
    EXPECT_EQ(draws()[2].transform.m, Matrix::identity().m);
    EXPECT_NE(draws()[3].transform.m, Matrix::identity().m) << "drawn after the rotation";
}

// The projection applies after the model-view, and each transform applies
// before those already current (GL's post-multiplication).
TEST_F(Layer, DrawsWithProjectionTimesModelView)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glRotated(90, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(90, 1, 0, 0);
    glRotated(90, 0, 1, 0);
    primitive(GL_LINE_LOOP, 2);
    glFlush();

    ASSERT_EQ(draws().size(), 1U);
    const Matrix &t = draws()[0].transform;
    // (1, 0, 0) turns to (0, 0, -1) about y, to (0, 1, 0) about x, and to
    // (-1, 0, 0) about z.
    const double expected[3] = {-1, 0, 0};
    for (int row = 0; row < 3; ++row) {
        EXPECT_NEAR(t.at(row, 0), expected[row], 1e-12) << "row " << row;
    }
}

// The program's own outline and cubes through the layer: the grey set once
// colours all six loops, and each cube face shades to white exactly at the
// cube's lowest and highest corners, although its colour is set only where
// it changes.
TEST_F(Layer, ProgramsOutlineAndCubesKeepTheirColours)
{
    auto domain = std::make_unique<OpenDomain>();
    domain->clear();
    domain->world[0][0][0] = 1;
    domain->world[29][29][29] = 1;
    glColor4ub(1, 2, 3, 4);
    domain->drawDomain();
    domain->fillWithCubes();
    glFlush();

    ASSERT_EQ(draws().size(), 2U);
    ASSERT_EQ(draws()[0].mode, static_cast<GLenum>(GL_LINES));
    ASSERT_EQ(draws()[0].vertices.size(), 6U * 8U);
    for (const Vertex &v : draws()[0].vertices) {
        EXPECT_EQ(colourOf(v), (Colour{45, 45, 45, 255}));
    }

    const std::vector<Vertex> &cubes = draws()[1].vertices;
    ASSERT_EQ(draws()[1].mode, static_cast<GLenum>(GL_QUADS));
    ASSERT_EQ(cubes.size(), 2U * 6U * 4U);
    const Colour faces[6] = {{255, 0, 0, 100},   {0, 255, 0, 100},   {0, 0, 255, 100},
                             {255, 255, 0, 100}, {255, 0, 255, 100}, {0, 255, 255, 100}};
    const Colour white{255, 255, 255, 100};
    for (int cube = 0; cube < 2; ++cube) {
        const Vertex *first = &cubes[static_cast<std::size_t>(cube) * 24];
        float low[3] = {first->x, first->y, first->z};
        float high[3] = {first->x, first->y, first->z};
        for (int i = 0; i < 24; ++i) {
            const float p[3] = {first[i].x, first[i].y, first[i].z};
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], p[axis]);
                high[axis] = std::max(high[axis], p[axis]);
            }
        }
        EXPECT_EQ(low[0] < 0, cube == 0) << "cells are drawn in the order of the world";
        for (int face = 0; face < 6; ++face) {
            for (int i = 0; i < 4; ++i) {
                const Vertex &v = first[face * 4 + i];
                const bool atLow = v.x == low[0] && v.y == low[1] && v.z == low[2];
                const bool atHigh = v.x == high[0] && v.y == high[1] && v.z == high[2];
                EXPECT_EQ(colourOf(v), atLow || atHigh ? white : faces[face])
                    << "cube " << cube << ", face " << face << ", vertex " << i;
            }
        }
    }
}

} // namespace

FixedPipeline *pagePipelineMade = nullptr;

FixedPipeline &makePagePipeline()
{
    return *pipelineUnderTest;
}
