// Stands in for the GL and GLU libraries: each entry point the program uses
// records its call and draws nothing. Constants are recorded by name so that
// expected streams read like the code that issues them.
#include "call_log.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// Returns Verbatim so that the name enters the line without the quotes a C string would get. A
// constant not listed here appears as its decimal value, so it still shows up in a comparison; add
// a case to have it named.
Verbatim glName(GLenum value)
{
    switch (value) {
    case GL_LINE_LOOP:
        return {"GL_LINE_LOOP"};
    case GL_QUADS:
        return {"GL_QUADS"};
    case GL_PROJECTION:
        return {"GL_PROJECTION"};
    case GL_MODELVIEW:
        return {"GL_MODELVIEW"};
    case GL_DEPTH_TEST:
        return {"GL_DEPTH_TEST"};
    case GL_BLEND:
        return {"GL_BLEND"};
    case GL_SRC_ALPHA:
        return {"GL_SRC_ALPHA"};
    case GL_ONE_MINUS_SRC_ALPHA:
        return {"GL_ONE_MINUS_SRC_ALPHA"};
    default:
        return {std::to_string(value)};
    }
}

} // namespace

void GLAPIENTRY glBegin(GLenum mode)
{
    record(call("glBegin", glName(mode)));
}

void GLAPIENTRY glEnd()
{
    // With no arguments the line is just the name and empty parentheses.
    record(call("glEnd"));
}

void GLAPIENTRY glVertex3d(GLdouble x, GLdouble y, GLdouble z)
{
    record(call("glVertex3d", x, y, z));
}

void GLAPIENTRY glColor3ub(GLubyte red, GLubyte green, GLubyte blue)
{
    // GLubyte is an integral type, so each component is logged as a number and not as a character:
    // 45 appears as 45.
    record(call("glColor3ub", red, green, blue));
}

void GLAPIENTRY glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha)
{
    record(call("glColor4ub", red, green, blue, alpha));
}

void GLAPIENTRY glMatrixMode(GLenum mode)
{
    record(call("glMatrixMode", glName(mode)));
}

void GLAPIENTRY glLoadIdentity()
{
    record(call("glLoadIdentity"));
}

void GLAPIENTRY glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z)
{
    record(call("glRotated", angle, x, y, z));
}

void GLAPIENTRY glClear(GLbitfield mask)
{
    // Names follow the order of this list, not the order in the caller's expression, so clearing
    // both buffers reads GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT either way.
    record(call("glClear", maskNames(mask, {{GL_COLOR_BUFFER_BIT, "GL_COLOR_BUFFER_BIT"},
                                            {GL_DEPTH_BUFFER_BIT, "GL_DEPTH_BUFFER_BIT"}})));
}

void GLAPIENTRY glEnable(GLenum capability)
{
    record(call("glEnable", glName(capability)));
}

void GLAPIENTRY glBlendFunc(GLenum source, GLenum destination)
{
    record(call("glBlendFunc", glName(source), glName(destination)));
}

void GLAPIENTRY glFlush()
{
    record(call("glFlush"));
}

void GLAPIENTRY gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    // The values are logged as passed, with no check that they form a usable projection.
    record(call("gluPerspective", fovy, aspect, zNear, zFar));
}

void GLAPIENTRY gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX,
                          GLdouble centerY, GLdouble centerZ, GLdouble upX, GLdouble upY,
                          GLdouble upZ)
{
    // Eye, centre and up vector are logged as nine separate numbers, in parameter order.
    record(call("gluLookAt", eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ));
}
