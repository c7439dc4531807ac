// What the pipeline draws through: the one interface between GL's state and what draws it.
#ifndef CUBARIUM_WEB_RENDERER_H
#define CUBARIUM_WEB_RENDERER_H

#include "matrix.h"

#include <GL/gl.h>
#include <cstddef>

// One vertex as the renderer receives it: the position as given (the
// transform is the renderer's, one matrix per draw) and the colour current
// when the vertex was given.
struct Vertex {
    float x, y, z;
    GLubyte r, g, b, a;
};

// What the pipeline hands its drawing on to: WebGL in the page
// (WebGlRenderer), a recorder in the tests. mode is GL_QUADS (four corners a
// quad, in the order given) or GL_LINES.
class Renderer
{
public:
    virtual ~Renderer() = default;
    // Whether the frame that starts now can be drawn: when it cannot, the
    // pipeline drops its primitives until the next frame.
    virtual bool startFrame() = 0;
    virtual void clear(GLbitfield mask) = 0;
    virtual void enable(GLenum capability) = 0;
    virtual void blendFunc(GLenum source, GLenum destination) = 0;
    virtual void draw(GLenum mode, const Vertex *vertices, std::size_t count,
                      const Matrix &projectionTimesModelView) = 0;
    // The frame is whole: the page shows it once the loop hands control to
    // the browser.
    virtual void endFrame() = 0;
};

#endif
