// What the GL double keeps: GL's state, and each primitive drawn under it.
#ifndef CUBARIUM_TESTS_GL_DOUBLE_H
#define CUBARIUM_TESTS_GL_DOUBLE_H

#include <GL/gl.h>
#include <array>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// The GL double keeps the state that the program's GL and GLU calls change,
// as a GL implementation would, and records each primitive (glBegin to
// glEnd) with its vertices and the state it was drawn under; of the calls
// themselves only glClear goes to the call log. So tests judge what is drawn
// and how, not the calls that got there.

// A 4 x 4 matrix as GL keeps it, column by column.
using Matrix = std::array<double, 16>;

Matrix identity();
Matrix operator*(const Matrix &left, const Matrix &right);
// The matrices that glRotated, gluPerspective and gluLookAt multiply the
// current matrix by.
Matrix rotation(double angle, double x, double y, double z);
Matrix perspective(double fovy, double aspect, double zNear, double zFar);
Matrix lookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ,
              double upX, double upY, double upZ);

struct Colour {
    GLubyte r, g, b, a;
};

struct Vertex {
    double x, y, z;
    Colour colour;
};

// What decides how a primitive is drawn, besides its vertices.
struct DrawingState {
    Matrix projection = identity();
    Matrix modelView = identity();
    std::set<GLenum> enabled;
    GLenum blendSource = GL_ONE;
    GLenum blendDestination = GL_ZERO;
};

struct Primitive {
    GLenum mode;
    std::vector<Vertex> vertices;
    DrawingState state;
};

// GL's state as a context starts with it.
struct GlState {
    GLenum matrixMode = GL_MODELVIEW;
    DrawingState drawing;
    Colour colour{255, 255, 255, 255};
};

const GlState &glState();
// The primitives ended since the last resetGl, in drawing order.
const std::vector<Primitive> &drawn();
// A fresh context: GL's initial state, and nothing drawn.
void resetGl();

bool operator==(const Colour &a, const Colour &b);
bool operator==(const Vertex &a, const Vertex &b);
bool operator==(const DrawingState &a, const DrawingState &b);
bool operator==(const Primitive &a, const Primitive &b);

// One line each, with every number exact, for logs and test messages.
std::string describe(const Matrix &m);
std::string describe(const DrawingState &state);
std::ostream &operator<<(std::ostream &out, const Colour &c);
std::ostream &operator<<(std::ostream &out, const Vertex &v);
std::ostream &operator<<(std::ostream &out, const DrawingState &state);
std::ostream &operator<<(std::ostream &out, const Primitive &p);

#endif
