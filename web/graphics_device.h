#ifndef CUBARIUM_WEB_GRAPHICS_DEVICE_H
#define CUBARIUM_WEB_GRAPHICS_DEVICE_H

#include "fixed_pipeline.h"

// The GL context the layer draws with, as the renderer needs it: WebGL in the
// page, a double in the tests. The browser may take the context away at any
// time and give it back later, emptied of everything made in it.
class GraphicsDevice
{
public:
    virtual ~GraphicsDevice() = default;
    virtual bool lost() = 0;
    // Makes the shader program and the buffers the draws use.
    virtual void build() = 0;
    // Says that the context is back and drawing again.
    virtual void restored() = 0;

    virtual void clear(GLbitfield mask) = 0;
    virtual void enable(GLenum capability) = 0;
    virtual void blendFunc(GLenum source, GLenum destination) = 0;
    virtual void draw(GLenum mode, const Vertex *vertices, std::size_t count,
                      const Matrix &projectionTimesModelView) = 0;
};

// Draws through a device, keeps the state the program set, and when the
// context comes back after a loss makes the device's objects again and sets
// that state anew, so that the next frame looks as it would have. While the
// context is lost no frame is drawn.
class RestoringRenderer : public Renderer
{
public:
    explicit RestoringRenderer(GraphicsDevice &device);

    bool startFrame() override;
    void clear(GLbitfield mask) override;
    void enable(GLenum capability) override;
    void blendFunc(GLenum source, GLenum destination) override;
    void draw(GLenum mode, const Vertex *vertices, std::size_t count,
              const Matrix &projectionTimesModelView) override;

private:
    GraphicsDevice &device;
    bool wasLost;
    std::vector<GLenum> enabled;
    bool blendSet;
    GLenum blendSource;
    GLenum blendDestination;
};

#endif
