// The GL 1.1 and GLU calls the program makes, as the page provides them: each
// goes to the page's one pipeline. Defined here, they take the place of the
// runtime's own GL names of the same calls.
#include "page_pipeline.h"

#include <GL/gl.h>
#include <GL/glu.h>

void glMatrixMode(GLenum mode)
{
    pagePipeline().matrixMode(mode);
}

void glLoadIdentity()
{
    pagePipeline().loadIdentity();
}

void glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z)
{
    pagePipeline().multiply(rotation(angle, x, y, z));
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    pagePipeline().multiply(perspective(fovy, aspect, zNear, zFar));
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ)
{
    pagePipeline().multiply(lookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ));
}

void glColor3ub(GLubyte red, GLubyte green, GLubyte blue)
{
    pagePipeline().colour(red, green, blue, 255);
}

void glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha)
{
    pagePipeline().colour(red, green, blue, alpha);
}

void glBegin(GLenum mode)
{
    pagePipeline().begin(mode);
}

void glVertex3d(GLdouble x, GLdouble y, GLdouble z)
{
    pagePipeline().vertex(x, y, z);
}

void glEnd()
{
    pagePipeline().end();
}

void glClear(GLbitfield mask)
{
    pagePipeline().clear(mask);
}

void glEnable(GLenum capability)
{
    pagePipeline().enable(capability);
}

void glBlendFunc(GLenum source, GLenum destination)
{
    pagePipeline().blendFunc(source, destination);
}

void glFlush()
{
    pagePipeline().flush();
}
