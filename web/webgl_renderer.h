#ifndef CUBARIUM_WEB_WEBGL_RENDERER_H
#define CUBARIUM_WEB_WEBGL_RENDERER_H

#include "graphics_device.h"

// Draws the pipeline's batches with WebGL 1, through the page's current
// context: one buffer refilled for each draw, and one shader that applies the
// draw's matrix and the vertices' colours.
class WebGlDevice : public GraphicsDevice
{
public:
    // Needs the page's context current: made at the program's first GL
    // call, once its window is open.
    WebGlDevice();

    bool lost() override;
    void build() override;
    void restored() override;
    void clear(GLbitfield mask) override;
    void enable(GLenum capability) override;
    void blendFunc(GLenum source, GLenum destination) override;
    void draw(GLenum mode, const Vertex *vertices, std::size_t count,
              const Matrix &projectionTimesModelView) override;

private:
    GLint transformLocation;
};

#endif
