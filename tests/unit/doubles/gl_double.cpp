// Stands in for the GL and GLU libraries: each entry point the program uses
// changes the state a GL context keeps, primitives are recorded with the
// state they are drawn under, and nothing is rasterised.
#include "gl_double.h"

#include "call_log.h"

#include <GL/glu.h>
#include <cmath>

namespace {

// The context shared by the GL entry points below and handed out by glState(). Its drawing part is
// copied into each primitive, while matrixMode and colour only steer later calls.
GlState state;
std::vector<Primitive> primitives;
// The primitive being built between glBegin and glEnd; it joins primitives only at glEnd, so
// drawn() does not show an unfinished one.
Primitive begun;
bool inPrimitive = false;

Verbatim glName(GLenum value)
{
    switch (value) {
    case GL_LINE_LOOP:
        return {"GL_LINE_LOOP"};
    case GL_QUADS:
        return {"GL_QUADS"};
    case GL_DEPTH_TEST:
        return {"GL_DEPTH_TEST"};
    case GL_BLEND:
        return {"GL_BLEND"};
    case GL_ZERO:
        return {"GL_ZERO"};
    case GL_ONE:
        return {"GL_ONE"};
    case GL_SRC_ALPHA:
        return {"GL_SRC_ALPHA"};
    case GL_ONE_MINUS_SRC_ALPHA:
        return {"GL_ONE_MINUS_SRC_ALPHA"};
    default:
        // A value without a name here is printed in decimal: GL_TRIANGLES comes out as "4".
        return {std::to_string(value)};
    }
}

double radians(double degrees)
{
    // The arc cosine of -1 is pi, so 180 degrees gives pi.
    return degrees * (std::acos(-1.0) / 180.0);
}

// A matrix written row by row, as the books print them.
Matrix fromRows(const std::array<double, 16> &rows)
{
    Matrix m{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Transposes into GL's column order. The entry at row 0, column 3, an x translation,
            // is read from rows[3] and stored in m[12].
            m[column * 4 + row] = rows[row * 4 + column];
        }
    }
    return m;
}

struct Vector {
    double x, y, z;
};

Vector normalised(const Vector &v)
{
    // The vector must not be zero, because its length is the divisor.
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}

Vector cross(const Vector &a, const Vector &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The matrix that matrix calls change now: the texture matrix, which the
// program never touches, is kept apart and never read.
Matrix &currentMatrix()
{
    static Matrix texture = identity();
    switch (state.matrixMode) {
    case GL_PROJECTION:
        return state.drawing.projection;
    case GL_MODELVIEW:
        return state.drawing.modelView;
    default:
        return texture;
    }
}

// GL ignores the state-changing calls made between glBegin and glEnd.
void multiplyCurrent(const Matrix &m)
{
    if (!inPrimitive) {
        // The new matrix goes on the right, as in GL, so the transformation given last is the
        // first to act on a vertex.
        currentMatrix() = currentMatrix() * m;
    }
}

} // namespace

Matrix identity()
{
    return fromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

Matrix operator*(const Matrix &left, const Matrix &right)
{
    Matrix product{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                // Row r, column c of a matrix lies at c * 4 + r, so k runs along a row of left and
                // down a column of right.
                sum += left[k * 4 + row] * right[column * 4 + k];
            }
            product[column * 4 + row] = sum;
        }
    }
    return product;
}

Matrix rotation(double angle, double x, double y, double z)
{
    // The formula below holds only for a unit axis, so the caller may pass one of any length but
    // zero. Turning by 90 about z gives c = 0 and s = 1 up to rounding, which takes the x axis to
    // the y axis.
    const Vector a = normalised({x, y, z});
    const double c = std::cos(radians(angle));
    const double s = std::sin(radians(angle));
    const double t = 1 - c;
    return fromRows({a.x * a.x * t + c, a.x * a.y * t - a.z * s, a.x * a.z * t + a.y * s, 0,
                     a.y * a.x * t + a.z * s, a.y * a.y * t + c, a.y * a.z * t - a.x * s, 0,
                     a.x * a.z * t - a.y * s, a.y * a.z * t + a.x * s, a.z * a.z * t + c, 0, 0, 0,
                     0, 1});
}

Matrix perspective(double fovy, double aspect, double zNear, double zFar)
{
    // The cotangent of half the vertical angle: 90 degrees gives 1. With zNear = 1 and zFar = 3,
    // depth is -2 and the third row ends in -2, -3; after division by w = -z, z = -1 maps to -1
    // and z = -3 to 1.
    const double f = 1 / std::tan(radians(fovy) / 2);
    const double depth = zNear - zFar;
    return fromRows({f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (zFar + zNear) / depth,
                     2 * zFar * zNear / depth, 0, 0, -1, 0});
}

Matrix lookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ,
              double upX, double upY, double upZ)
{
    const Vector f = normalised({centerX - eyeX, centerY - eyeY, centerZ - eyeZ});
    // The cross product of two unit vectors is shorter than 1 unless they are perpendicular, hence
    // the second normalising. The up vector must not be parallel to the line of sight, or the
    // product is zero.
    const Vector s = normalised(cross(f, normalised({upX, upY, upZ})));
    // Already of unit length, since s and f are perpendicular unit vectors.
    const Vector u = cross(s, f);
    const Matrix turn =
        fromRows({s.x, s.y, s.z, 0, u.x, u.y, u.z, 0, -f.x, -f.y, -f.z, 0, 0, 0, 0, 1});
    const Matrix shift = fromRows({1, 0, 0, -eyeX, 0, 1, 0, -eyeY, 0, 0, 1, -eyeZ, 0, 0, 0, 1});
    // The shift acts first and brings the eye to the origin; the turn then points the line of
    // sight down the negative z axis.
    return turn * shift;
}

const GlState &glState()
{
    // A reference to the live state: a test that wants to compare against it later has to take a
    // copy.
    return state;
}

const std::vector<Primitive> &drawn()
{
    return primitives;
}

void resetGl()
{
    // Covers the state of this double only; the call log has its own clearRecorded().
    state = GlState{};
    primitives.clear();
    inPrimitive = false;
}

bool operator==(const Colour &a, const Colour &b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool operator==(const Vertex &a, const Vertex &b)
{
    // Coordinates are compared without tolerance, so expected values have to be computed by the
    // same arithmetic, in the same order, as the drawing's.
    return a.x == b.x && a.y == b.y && a.z == b.z && a.colour == b.colour;
}

bool operator==(const DrawingState &a, const DrawingState &b)
{
    return a.projection == b.projection && a.modelView == b.modelView && a.enabled == b.enabled &&
           a.blendSource == b.blendSource && a.blendDestination == b.blendDestination;
}

bool operator==(const Primitive &a, const Primitive &b)
{
    return a.mode == b.mode && a.vertices == b.vertices && a.state == b.state;
}

std::string describe(const Matrix &m)
{
    std::vector<std::string> numbers;
    for (const double value : m) {
        numbers.push_back(formatArg(value));
    }
    return joinCall("", numbers);
}

std::string describe(const DrawingState &s)
{
    std::string enabled;
    // The set iterates in ascending numeric order, so the text does not depend on the order of the
    // glEnable calls: depth test and blending always give "GL_DEPTH_TEST|GL_BLEND".
    for (const GLenum capability : s.enabled) {
        enabled += (enabled.empty() ? "" : "|") + formatArg(glName(capability));
    }
    return "projection" + describe(s.projection) + " modelview" + describe(s.modelView) +
           " enabled(" + enabled + ") " +
           call("blend", glName(s.blendSource), glName(s.blendDestination));
}

std::ostream &operator<<(std::ostream &out, const Colour &c)
{
    // Going through call() prints the components as numbers; streamed directly, a GLubyte of 45
    // would appear as the character '-'.
    return out << call("rgba", c.r, c.g, c.b, c.a);
}

std::ostream &operator<<(std::ostream &out, const Vertex &v)
{
    return out << call("vertex", v.x, v.y, v.z) << ' ' << v.colour;
}

std::ostream &operator<<(std::ostream &out, const DrawingState &s)
{
    return out << describe(s);
}

std::ostream &operator<<(std::ostream &out, const Primitive &p)
{
    out << formatArg(glName(p.mode)) << " of " << p.vertices.size() << " vertices:";
    for (const Vertex &v : p.vertices) {
        out << "\n  " << v;
    }
    return out << "\n  under " << p.state;
}

void GLAPIENTRY glBegin(GLenum mode)
{
    // The drawing state is copied here, so changes made after glEnd leave this primitive's record
    // as it was.
    begun = Primitive{mode, {}, state.drawing};
    inPrimitive = true;
}

void GLAPIENTRY glEnd()
{
    // A glEnd without a glBegin records nothing, while a pair with no vertices between them still
    // records an empty primitive.
    if (inPrimitive) {
        primitives.push_back(begun);
        inPrimitive = false;
    }
}

void GLAPIENTRY glVertex3d(GLdouble x, GLdouble y, GLdouble z)
{
    if (inPrimitive) {
        // Each vertex takes the colour current at this moment, so one primitive can carry several
        // colours, and a colour must be set before the vertex it is for.
        begun.vertices.push_back({x, y, z, state.colour});
    }
}

void GLAPIENTRY glColor3ub(GLubyte red, GLubyte green, GLubyte blue)
{
    // GL allows colour changes inside a primitive, so inPrimitive is not checked. The
    // three-component form sets alpha to full.
    state.colour = {red, green, blue, 255};
}

void GLAPIENTRY glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha)
{
    state.colour = {red, green, blue, alpha};
}

void GLAPIENTRY glMatrixMode(GLenum mode)
{
    if (!inPrimitive) {
        state.matrixMode = mode;
    }
}

void GLAPIENTRY glLoadIdentity()
{
    if (!inPrimitive) {
        currentMatrix() = identity();
    }
}

void GLAPIENTRY glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z)
{
    multiplyCurrent(rotation(angle, x, y, z));
}

// The clear is the one call the log keeps: when it comes, against the
// drawing and the swap, is what a frame shows.
void GLAPIENTRY glClear(GLbitfield mask)
{
    // Primitives recorded earlier survive a clear; only resetGl empties the list.
    record(call("glClear", maskNames(mask, {{GL_COLOR_BUFFER_BIT, "GL_COLOR_BUFFER_BIT"},
                                            {GL_DEPTH_BUFFER_BIT, "GL_DEPTH_BUFFER_BIT"}})));
}

void GLAPIENTRY glEnable(GLenum capability)
{
    if (!inPrimitive) {
        // Enabling a capability twice leaves one entry, and it stays until resetGl.
        state.drawing.enabled.insert(capability);
    }
}

void GLAPIENTRY glBlendFunc(GLenum source, GLenum destination)
{
    if (!inPrimitive) {
        state.drawing.blendSource = source;
        state.drawing.blendDestination = destination;
    }
}

// Everything is drawn at once; a swap presents it.
void GLAPIENTRY glFlush() {}

void GLAPIENTRY gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    // Multiplies whichever matrix is selected, so glMatrixMode(GL_PROJECTION) has to come first,
    // and glLoadIdentity too unless the product with the old matrix is wanted.
    multiplyCurrent(perspective(fovy, aspect, zNear, zFar));
}

void GLAPIENTRY gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX,
                          GLdouble centerY, GLdouble centerZ, GLdouble upX, GLdouble upY,
                          GLdouble upZ)
{
    multiplyCurrent(lookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ));
}
