// The page's matrices against the system's GLU. GLU builds its matrices and
// hands them to GL; here that GL is the stand-in below, which multiplies them
// onto a matrix of its own, as GL does onto the current one.
#include "case_name.h"
#include "fixed_pipeline.h"
#include "recording_renderer.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using Elements = std::array<double, 16>;

// Column-major, like GL's; an affine matrix far from the identity, so that a
// transform applied in the wrong order or replacing the matrix shows.
constexpr Elements start = {0.8,  0.1, -0.2, 0, 0.3, 0.9,  0.1, 0,
                            -0.1, 0.2, 1.1,  0, 0.5, -0.7, 2.0, 1};

// Shared by the tests that call GLU: each sets it to start first, since the GL functions at the
// end of the file only multiply onto it and never reset it.
Elements glCurrent;

// Computes a times b, so b reaches a vector before a does. Row r of column c sits at c * 4 + r:
// row 0 of the last column is element 12.
Elements product(const Elements &a, const Elements &b)
{
    // The braces zero the sums that the innermost loop adds to.
    Elements p{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            for (int k = 0; k < 4; ++k) {
                p[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
            }
        }
    }
    return p;
}

// Takes 16 column-major floats or doubles, widened to double before the product. The new matrix
// goes on the right, as GL multiplies.
template <class T> void multiplyCurrent(const T *m)
{
    Elements b;
    std::copy(m, m + 16, b.begin());
    glCurrent = product(glCurrent, b);
}

// The tolerance is absolute up to a magnitude of 1 and relative above it: 1e-6 for an expected
// 0.5, 2e-6 for an expected 2.0.
void expectSame(const Elements &actual, const Elements &expected)
{
    for (int i = 0; i < 16; ++i) {
        // GLU computes its viewing transform in single precision.
        EXPECT_NEAR(actual[i], expected[i], 1e-6 * std::max(1.0, std::fabs(expected[i])))
            << "element " << i << " (row " << i % 4 << ", column " << i / 4 << ")";
    }
}

// Gives start times transform as the pipeline computes it, the counterpart of glCurrent after a
// GLU call. Either matrix mode would serve, as only the product is compared.
Elements afterLayer(const Matrix &transform)
{
    RecordingRenderer renderer;
    FixedPipeline pipeline(renderer);
    pipeline.matrixMode(GL_PROJECTION);
    pipeline.loadIdentity();
    pipeline.multiply(Matrix{start});
    pipeline.multiply(transform);
    return pipeline.matrix(GL_PROJECTION).m;
}

struct PerspectiveCase {
    std::string name;
    double fovy, aspect, zNear, zFar;
};

void PrintTo(const PerspectiveCase &c, std::ostream *os)
{
    *os << c.name;
}

class Perspective : public testing::TestWithParam<PerspectiveCase>
{
};

// Where GLU rejects its arguments it multiplies nothing, so glCurrent stays at start and
// perspective() has to return the identity to match.
TEST_P(Perspective, MatchesGlu)
{
    const PerspectiveCase &c = GetParam();
    glCurrent = start;
    gluPerspective(c.fovy, c.aspect, c.zNear, c.zFar);
    expectSame(afterLayer(perspective(c.fovy, c.aspect, c.zNear, c.zFar)), glCurrent);
}

// The last three cases would each divide by zero: an aspect of 0, a depth of 5 - 5, and the sine
// of half a zero angle. A far plane before the near one is no such case, and still yields a
// matrix.
INSTANTIATE_TEST_SUITE_P(
    Layer, Perspective,
    testing::Values(PerspectiveCase{"program", 35.0, 1024.0 / 768.0, 1.0, 1000.0},
                    PerspectiveCase{"wideSquare", 90.0, 1.0, 0.1, 100.0},
                    PerspectiveCase{"narrowTall", 5.0, 0.5, 10.0, 20.0},
                    PerspectiveCase{"farBeforeNear", 60.0, 1.5, 100.0, 1.0},
                    PerspectiveCase{"zeroAspectLeavesMatrix", 35.0, 0.0, 1.0, 1000.0},
                    PerspectiveCase{"emptyDepthLeavesMatrix", 35.0, 1.5, 5.0, 5.0},
                    PerspectiveCase{"zeroFieldLeavesMatrix", 0.0, 1.5, 1.0, 1000.0}),
    CaseName());

struct LookAtCase {
    std::string name;
    double eye[3], center[3], up[3];
};

void PrintTo(const LookAtCase &c, std::ostream *os)
{
    *os << c.name;
}

class LookAt : public testing::TestWithParam<LookAtCase>
{
};

// GLU applies the viewing transform in two calls, a rotation and then a translation by the negated
// eye, while lookAt() returns both as one matrix.
TEST_P(LookAt, MatchesGlu)
{
    const LookAtCase &c = GetParam();
    glCurrent = start;
    gluLookAt(c.eye[0], c.eye[1], c.eye[2], c.center[0], c.center[1], c.center[2], c.up[0], c.up[1],
              c.up[2]);
    expectSame(afterLayer(lookAt(c.eye[0], c.eye[1], c.eye[2], c.center[0], c.center[1],
                                 c.center[2], c.up[0], c.up[1], c.up[2])),
               glCurrent);
}

// In the last two cases a cross product or the view direction has zero length. GLU leaves such a
// vector at zero instead of dividing by its length, so the expected elements stay finite.
INSTANTIATE_TEST_SUITE_P(
    Layer, LookAt,
    testing::Values(LookAtCase{"program", {5, 0, 0}, {0, 0, 0}, {0, 0, 1}},
                    LookAtCase{"zoomedIn", {0.1, 0, 0}, {0, 0, 0}, {0, 0, 1}},
                    LookAtCase{"zoomedOut", {40, 0, 0}, {0, 0, 0}, {0, 0, 1}},
                    LookAtCase{"obliqueSkewedUp", {3, -4, 2}, {1, 1, 0}, {0, 2, 0.6}},
                    LookAtCase{"upAlongView", {0, 0, 5}, {0, 0, 0}, {0, 0, 1}},
                    LookAtCase{"eyeOnCenter", {1, 2, 3}, {1, 2, 3}, {0, 1, 0}}),
    CaseName());

// The angle is in degrees; turning from about axis must give to.
struct RotationCase {
    std::string name;
    double angle, axis[3], from[3], to[3];
};

void PrintTo(const RotationCase &c, std::ostream *os)
{
    *os << c.name;
}

class Rotation : public testing::TestWithParam<RotationCase>
{
};

// Checked against vectors worked out by hand, not GLU. The last row and column must be exactly the
// identity's, so that a rotation never translates.
TEST_P(Rotation, TurnsAVectorAsGlDoes)
{
    const RotationCase &c = GetParam();
    const Matrix r = rotation(c.angle, c.axis[0], c.axis[1], c.axis[2]);
    for (int row = 0; row < 3; ++row) {
        const double turned =
            r.at(row, 0) * c.from[0] + r.at(row, 1) * c.from[1] + r.at(row, 2) * c.from[2];
        // A quarter turn's cosine, computed from a rounded pi, may miss zero by a tiny amount,
        // hence the tolerance.
        EXPECT_NEAR(turned, c.to[row], 1e-12) << "coordinate " << row;
        EXPECT_EQ(r.at(row, 3), 0.0);
        EXPECT_EQ(r.at(3, row), 0.0);
    }
    EXPECT_EQ(r.at(3, 3), 1.0);
}

// A third of a turn about the diagonal carries x to y. Axes of length 7 and 3 show that the length
// must not scale the result, and a zero axis must not divide by zero.
INSTANTIATE_TEST_SUITE_P(
    Layer, Rotation,
    testing::Values(RotationCase{"quarterAboutZ", 90, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                    RotationCase{"quarterAboutY", 90, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
                    RotationCase{"quarterAboutX", 90, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                    RotationCase{"backwards", -90, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
                    RotationCase{"axisNotOfUnitLength", 90, {0, 0, 7}, {1, 0, 0}, {0, 1, 0}},
                    RotationCase{"thirdAboutDiagonal", 120, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
                    RotationCase{"vectorOnAxisStays", 33, {1, 2, 2}, {1, 2, 2}, {1, 2, 2}},
                    RotationCase{"zeroAxisIsIdentity", 45, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}}),
    CaseName());

} // namespace

// The GL calls that the system's GLU makes to apply its matrices.
void GLAPIENTRY glMultMatrixd(const GLdouble *m)
{
    multiplyCurrent(m);
}

void GLAPIENTRY glMultMatrixf(const GLfloat *m)
{
    multiplyCurrent(m);
}

void GLAPIENTRY glTranslated(GLdouble x, GLdouble y, GLdouble z)
{
    // Column-major, so the offsets fill elements 12 to 14, the top of the last column.
    const GLdouble t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    multiplyCurrent(t);
}

void GLAPIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    glTranslated(x, y, z);
}
