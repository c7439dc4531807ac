// The five GL calls the domain draws with, as functions that only count their calls.
#include "null_gl.h"

#include <GL/gl.h>

namespace {

GlCallCounts counts;

} // namespace

GlCallCounts glCallCounts()
{
    return counts;
}

void resetGlCallCounts()
{
    counts = GlCallCounts{};
}

extern "C" {

void APIENTRY glBegin(GLenum)
{
    ++counts.begins;
}

void APIENTRY glEnd()
{
    ++counts.ends;
}

void APIENTRY glVertex3d(GLdouble, GLdouble, GLdouble)
{
    ++counts.vertices;
}

void APIENTRY glColor3ub(GLubyte, GLubyte, GLubyte)
{
    ++counts.colours;
}

void APIENTRY glColor4ub(GLubyte, GLubyte, GLubyte, GLubyte)
{
    ++counts.colours;
}
}
