// A renderer double that records the batches the layer hands it.
#ifndef CUBARIUM_TESTS_RECORDING_RENDERER_H
#define CUBARIUM_TESTS_RECORDING_RENDERER_H

#include "renderer.h"

#include <string>
#include <vector>

// Stands in for WebGL behind the page's GL layer: keeps every draw with its
// vertices and matrix, and the order of draws and state changes.
class RecordingRenderer : public Renderer
{
public:
    struct Draw {
        GLenum mode;
        std::vector<Vertex> vertices;
        Matrix transform;
    };

    bool startFrame() override { return frameDrawable; }
    void clear(GLbitfield mask) override { calls.push_back("clear " + std::to_string(mask)); }
    void enable(GLenum capability) override
    {
        calls.push_back("enable " + std::to_string(capability));
    }
    void blendFunc(GLenum source, GLenum destination) override
    {
        calls.push_back("blendFunc " + std::to_string(source) + " " + std::to_string(destination));
    }
    void draw(GLenum mode, const Vertex *vertices, std::size_t count,
              const Matrix &projectionTimesModelView) override
    {
        draws.push_back({mode, {vertices, vertices + count}, projectionTimesModelView});
        calls.push_back(std::string(mode == GL_QUADS ? "quads " : "lines ") +
                        std::to_string(count));
    }
    void endFrame() override { calls.push_back("end"); }

    bool frameDrawable = true;
    std::vector<std::string> calls;
    std::vector<Draw> draws;
};

#endif
